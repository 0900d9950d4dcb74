/*
 * Edits one tool through three strings that the caller owns the meaning of: showing the dialog
 * copies them into the edits, and OK copies them back once title and path have passed the checks.
 * Dropped files change only the edits, so Cancel leaves the strings as they were.
 */
#include "options/ToolEditDlg.h"

#include "framework/DialogControls.h"
#include "framework/DropAction.h"
#include "framework/EditBrowse.h"
#include "framework/MessageBox.h"
#include "model/globalhelper.h"
#include "options/DroppedPaths.h"
#include "res/StringTable.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    IDS_ENTER_TITLE = 303,   // "タイトルを設定してください。"
    IDS_ENTER_COMMAND = 304, // "アプリケーションパスを設定してください。"
    IDS_ALL_FILES = 305,     // "すべてのファイル"
};

} // namespace

QString ToolTitleFromPath(const QString& path) {
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name. "/opt/a.tar.gz"
    // becomes "a.tar.gz", whose last dot at index 5 leaves "a.tar".
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

CToolEditDlg::CToolEditDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_TitleEdit(SetControlId(new QLineEdit(this), IDC_TITLE)),
      m_CommandEdit(SetControlId(new CEditBrowse(this), IDC_COMMAND)),
      m_OptionEdit(SetControlId(new QLineEdit(this), IDC_OPTION)) {
    setWindowTitle(QStringLiteral("外部ツール"));
    SetFixedDialogFrame(this);
    setAcceptDrops(true);
    // Programs carry no extension here: the picker offers every file.
    m_CommandEdit->EnableBrowseButton(true, QStringLiteral("..."));
    m_CommandEdit->m_FolderMode = false;
    m_CommandEdit->m_DefaultExt.clear();
    m_CommandEdit->m_Filter = LoadResString(IDS_ALL_FILES) + QStringLiteral(" (*.*)|*.*||");
    m_CommandEdit->lineEdit()->setMinimumWidth(320);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("タイトル"), m_TitleEdit);
    form->addRow(QStringLiteral("アプリケーションパス"), m_CommandEdit);
    form->addRow(QStringLiteral("オプション"), m_OptionEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(MakeOkCancel(this)));
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CToolEditDlg::showEvent(QShowEvent* event) {
    // Only a show made by the program loads the strings; a restore by the window system would
    // otherwise overwrite what has been typed.
    if (!event->spontaneous()) {
        m_TitleEdit->setText(m_Title);
        m_CommandEdit->setText(m_Command);
        m_OptionEdit->setText(m_Option);
        m_TitleEdit->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void CToolEditDlg::accept() {
    // The title is checked before the path, so with both blank only the title's message appears.
    const QString title = m_TitleEdit->text().trimmed();
    if (title.isEmpty()) {
        AfxMessageBox(IDS_ENTER_TITLE, MB_OK | MB_ICONEXCLAMATION, this);
        m_TitleEdit->clear();
        m_TitleEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString command = m_CommandEdit->text().trimmed();
    if (command.isEmpty()) {
        AfxMessageBox(IDS_ENTER_COMMAND, MB_OK | MB_ICONEXCLAMATION, this);
        m_CommandEdit->setText(QString());
        m_CommandEdit->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored only after both checks, so a refused OK changes none of the three strings.
    m_Title = title;
    m_Command = command;
    m_Option = m_OptionEdit->text();
    QDialog::accept();
}

void CToolEditDlg::OnDropFiles(const QStringList& names) {
    for (const QString& name : names) {
        // Reset for each name, so the answer for an earlier one cannot carry over. A name that is
        // reported as neither folder nor file is skipped too.
        int isFile = 0;
        if (FolderExists(name, &isFile) || !isFile)
            continue;
        m_CommandEdit->setText(name);
        // Tested without trimming: a title of blanks counts as typed and is kept here, though
        // accept refuses it.
        if (m_TitleEdit->text().isEmpty())
            m_TitleEdit->setText(ToolTitleFromPath(name));
        return;
    }
}

void CToolEditDlg::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without URLs is not accepted here, so plain text cannot be dropped as a path.
    if (event->mimeData()->hasUrls())
        AcceptDropAsCopy(event);
}

void CToolEditDlg::dropEvent(QDropEvent* event) {
    if (AcceptDropAsCopy(event))
        OnDropFiles(DroppedLocalPaths(event->mimeData()));
}
