/*
 * Asks whether to analyse a drive and can switch that question off. The constructor builds the
 * controls with an empty message, because m_Drive is set only afterwards; showEvent fills in the
 * text and then fixes the size. accept() and reject() both store the check box before closing.
 */
#include "app/DriveConfirmDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr unsigned IDS_ASK_ANALYZE_DRIVE = 225; // "%s ドライブを解析しますか？"
}

CDriveConfirmDlg::CDriveConfirmDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()),
      m_DontAsk(new QCheckBox(QStringLiteral("次回からこの確認を表示しない。"), this)),
      m_Message(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Velmorak"));
    SetFixedDialogFrame(this);
    SetControlId(m_DontAsk, IDC_DONT_ASK);
    SetControlId(m_Message, IDC_MESSAGE);
    auto* icon = SetControlId(new QLabel(this), IDC_ICON);
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(extent));
    const COkCancel okCancel = MakeOkCancel(this);

    auto* question = new QHBoxLayout;
    question->addWidget(icon, 0, Qt::AlignTop);
    question->addWidget(m_Message, 1);
    // Centred under the question, as the template has them.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okCancel.ok);
    buttons->addWidget(okCancel.cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(buttons);
    layout->addWidget(m_DontAsk);
}

void CDriveConfirmDlg::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and need no new text or size.
    if (!event->spontaneous()) {
        // The text must be set before the size below is computed, or a long mount path would not
        // count in the size hint.
        m_Message->setText(LoadResString(IDS_ASK_ANALYZE_DRIVE).replace(QStringLiteral("%s"), m_Drive));
        // Not resizable; at least as large as the template, larger for a long mount path.
        setFixedSize(sizeHint().expandedTo(DialogUnitsToPixels(this, 159, 74)));
    }
    QDialog::showEvent(event);
}

void CDriveConfirmDlg::StoreDontAsk() {
    // Writes only 0: an unticked box leaves the setting as it was. Without m_IniData the tick is
    // ignored.
    if (m_DontAsk->isChecked() && m_IniData)
        m_IniData->m_Drive = 0;
}

void CDriveConfirmDlg::accept() {
    StoreDontAsk();
    QDialog::accept();
}

// Esc and the close box also end here, so a tick counts even when the analysis is refused.
void CDriveConfirmDlg::reject() {
    StoreDontAsk();
    QDialog::reject();
}
