#pragma once
// The options page "除外フォルダ": the folders a new analysis skips, each
// with a check box that switches it off without removing it ([Exclude]
// FolderN: "1" or "0", then the path). Entries are added with the exclusion
// editor or by dropping folders or files from the file manager (a file stands
// for its folder), edited and deleted, and kept sorted in the locale's order;
// the same folder cannot be listed twice. Shown among the other pages and,
// alone, from the drive-selection dialog.
//
// Two paths are the same folder when they are equal without their trailing
// "/" (paths compare case-sensitively here). Dropping the root "/" adds
// nothing: it would exclude the whole analysis.
//
// Control ids (objectName "id<n>"): 1000 the list, 1049 "新規", 1051 "編集",
// 1050 "削除".
#include "options/PropertyPage.h"

#include <QHash>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CProExcludePage : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_LIST = 1000,
        IDC_ADD = 1049,
        IDC_DELETE = 1050,
        IDC_EDIT = 1051,
    };

    explicit CProExcludePage(CIniData* settings);

    bool OnApply() override;
    void OnReset() override;

    // The key that makes two paths the same folder.
    static QString FolderKey(const QString& path);
    // The list's order: the keys in the locale's order; -1, 0 or 1.
    static int CompareItems(const QString& key1, const QString& key2);

    // One row for path, checked when flag is '1'; false (and nothing added)
    // when its folder is listed already. The caller sorts afterwards.
    bool AddItem(const QString& path, QChar flag);
    void OnAdd();
    void OnEdit();
    void OnDelete();
    // What dropping names does.
    void OnDropFiles(const QStringList& names);

    QTreeWidget* List() const { return m_List; }

protected:
    void OnInitDialog() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SortItems();
    void UpdateControls(); // the idle update of 1050 and 1051
    QTreeWidgetItem* SelectedItem() const;

    QHash<QString, QString> m_Folders; // key -> the path as given
    QTreeWidget* m_List;
    QPushButton* m_Add;
    QPushButton* m_Edit;
    QPushButton* m_Delete;
    bool m_Filling = false; // the program changes rows: no check-box change to report
};
