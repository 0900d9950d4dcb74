#pragma once
// "コメント編集": changes the comment of one saved analysis. The file is
// rewritten whole through a temporary file (model::RewriteResultComment), so a
// failed write leaves it as it was; the entry then holds what the file holds.
//
//   CCommentEditDlg dlg(parent);
//   dlg.m_AnalyEntry = entry;          // the catalogue's entry, not owned
//   if (dlg.exec() == QDialog::Accepted) ... entry->m_Comment is the new text
//
// Any other saved file (a saved comparison, which this layer does not know)
// comes as its comment and the call that rewrites it:
//
//   dlg.m_Comment = entry->m_Comment;
//   dlg.m_RewriteComment = [&](const QString& text) { ...; return written; };
//
// Accepted when nothing had to be written (the text is unchanged, compared
// exactly) or the write succeeded; Rejected when the user cancels, or after a
// failed write, which shows "コメント編集に失敗しました。" first.
//
// Control ids: 1083 the comment, 1 OK, 2 Cancel.
#include <QDialog>
#include <QString>
#include <functional>

struct CAnalyOpenData;
class QLineEdit;

class CCommentEditDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_COMMENT = 1083 };

    explicit CCommentEditDlg(QWidget* parent = nullptr);

    CAnalyOpenData* m_AnalyEntry = nullptr; // set before exec()
    // Without an analysis entry: rewrites the file with the new comment
    // (through a temporary file); false when it could not.
    std::function<bool(const QString& comment)> m_RewriteComment;
    QString m_Comment; // the edit's text: the entry's at start, the typed one after OK

    void accept() override; // OnOK

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog: the entry's comment into the edit

private:
    QLineEdit* m_Edit;
    QString m_Original; // the comment the edit started with
};
