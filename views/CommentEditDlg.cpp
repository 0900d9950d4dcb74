/*
 * Loads a comment into a one-line edit when the dialog is shown and, on OK, writes it back only if
 * it differs from the text it started from. showEvent() takes the starting text and accept()
 * compares against it, so the caller must set the public members before the dialog appears. An
 * entry in m_AnalyEntry takes precedence over m_RewriteComment.
 */
#include "views/CommentEditDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "model/HistoryFile.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr unsigned IDS_COMMENT_EDIT_FAILED = 300; // "コメント編集に失敗しました。"
constexpr int kTemplateWidth = 246;
} // namespace

CCommentEditDlg::CCommentEditDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Edit(SetControlId(new QLineEdit(this), IDC_COMMENT)) {
    setWindowTitle(QStringLiteral("コメント編集"));
    SetFixedDialogFrame(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Edit);
    layout->addSpacing(6);
    layout->addLayout(OkCancelRow(MakeOkCancel(this)));
    m_Edit->setMinimumWidth(DialogUnitsToPixels(this, kTemplateWidth, 0).width());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CCommentEditDlg::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, for instance when a minimised window is
    // restored; reloading then would throw away what the user has typed.
    if (!event->spontaneous()) {
        if (m_AnalyEntry)
            m_Comment = m_AnalyEntry->m_Comment;
        m_Original = m_Comment;
        m_Edit->setText(m_Comment);
        m_Edit->selectAll();
        m_Edit->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void CCommentEditDlg::accept() {
    m_Comment = m_Edit->text();
    const bool analysis = m_AnalyEntry && m_Comment != m_AnalyEntry->m_Comment;
    // With neither an entry nor a callback nothing is written, and OK just leaves the typed text
    // in m_Comment.
    const bool other = !m_AnalyEntry && m_RewriteComment && m_Comment != m_Original;
    if (analysis || other) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool written =
            analysis ? model::RewriteResultComment(*m_AnalyEntry, m_Comment) : m_RewriteComment(m_Comment);
        QApplication::restoreOverrideCursor();
        if (!written) {
            AfxMessageBox(IDS_COMMENT_EDIT_FAILED, MB_OK | MB_ICONSTOP, this);
            reject();
            return;
        }
    }
    QDialog::accept();
}
