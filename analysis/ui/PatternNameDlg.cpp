/*
 * Asks for a pattern name and closes with Accepted only once m_Name holds at least one character.
 * The text is made fit for the settings file first and tested for emptiness afterwards.
 */
#include "analysis/ui/PatternNameDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr unsigned kIconSave = 389;
constexpr int kTemplateWidth = 187, kTemplateHeight = 59;
} // namespace

CPatternNameDlg::CPatternNameDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()),
      m_Edit(SetControlId(new QLineEdit(this), IDC_PATTERN_NAME)) {
    setWindowTitle(QStringLiteral("パターンの保存"));
    setWindowIcon(LoadIconRes(kIconSave));
    auto* label = new QLabel(QStringLiteral("パターン名を入力してください。"), this);
    label->setBuddy(m_Edit);
    const COkCancel buttons = MakeOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_Edit);
    layout->addStretch(1);
    layout->addLayout(OkCancelRow(buttons));
    setMinimumSize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight));
    m_Edit->setFocus(Qt::OtherFocusReason);
}

void CPatternNameDlg::accept() {
    // The settings file keeps a pattern on one line with its fields split by
    // TABs: a pasted TAB or line break would lose the pattern there.
    m_Name = m_Edit->text();
    // Characters are replaced one for one, so the length stays: "a", TAB, "b" becomes "a b", and a
    // lone TAB becomes one blank, which passes the test below.
    for (QChar& c : m_Name)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    if (m_Name.isEmpty()) {
        AfxMessageBox(QStringLiteral("パターン名を入力してください"), MB_OK | MB_ICONSTOP, this);
        m_Edit->setFocus(Qt::OtherFocusReason);
        // Returning without the base's accept keeps the dialog open, with the focus back in the
        // field.
        return;
    }
    QDialog::accept();
}
