#pragma once
// An edit field with a browse button ("...") at its right that fills the
// field with a folder (folder mode: the folder picker, opened at the folder in
// the field) or with a file (file mode: the open-file dialog, with a default
// extension and a filter). Cancelling either leaves the text as it was.
//
//   m_Folder = new CEditBrowse(this);
//   m_Folder->setObjectName("id1059");
//   m_Folder->EnableBrowseButton();          // shows "..."
//   m_Folder->m_BrowseTitle = LoadResString(240);
//
// The filter is in the form the callers keep in their strings: pairs of
// description and pattern separated by "|", ending with "||" ("Program File (*.exe)|*.exe|
// すべてのファイル (*.*)|*.*||"). Focus given to the control goes to its edit.
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class CEditBrowse : public QWidget {
    Q_OBJECT
public:
    explicit CEditBrowse(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_Edit; }
    QToolButton* browseButton() const { return m_Button; }

    // Shows (or hides) the browse button with its label.
    void EnableBrowseButton(bool enable = true, const QString& label = QStringLiteral("..."));

    // The Windows filter form as a Qt name filter list: "desc (patterns)"
    // joined by ";;", "*.*" read as every file.
    static QString QtNameFilters(const QString& filter);

    bool m_FolderMode = true;
    QString m_BrowseTitle;
    QString m_DefaultExt;
    QString m_Filter;

signals:
    void textChanged(const QString& text);

protected:
    // Runs the picker of the mode; the browse button calls it.
    virtual void OnBrowse();

private:
    QLineEdit* m_Edit;
    QToolButton* m_Button;
};
