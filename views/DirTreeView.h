#pragma once
// The folder tree of the main window (left pane). For now it keeps only the
// state the main frame relies on (the analysis shown and the selected folder)
// and shows the top folder as its one row; browsing, history, drag and the
// context menu come with the folder tree itself.
//
// Entry points the main frame calls:
//   SetRoot(root)           shows an analysis (null: none) and selects its top folder
//   SelectFolder(folder)    selects a folder of the shown analysis
//   GetSelectedFolder()     the selected folder, null when none
//   DeleteAllItems()        forgets the analysis shown (before it is freed)
//   DeleteSelectedItem()    the selected folder is about to be freed: its parent is selected
//   DeleteChildItem(folder) a child of the selected folder is about to be freed
//   RefreshSelectedItem()   the selected folder's contents were rebuilt
// Every change of the selection tells the frame with UWM_SHOW_FOLDER (wParam 0,
// lParam the folder), as a selection change of the tree does, so that the
// folder and file lists follow.
#include "framework/CmdTarget.h"

#include <QTreeView>

class CItemRoot;
class CItemFolder;
class QStandardItemModel;

class CDirTreeView : public QTreeView, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDirTreeView(QWidget* parent = nullptr);
    ~CDirTreeView() override;

    void SetRoot(CItemRoot* root);
    void SelectFolder(CItemFolder* folder);
    CItemFolder* GetSelectedFolder() const { return m_Selected; }
    CItemRoot* GetRoot() const { return m_Root; }
    void DeleteAllItems();
    void DeleteSelectedItem();
    void DeleteChildItem(CItemFolder* folder);
    void RefreshSelectedItem();

private:
    void Select(CItemFolder* folder);

    QStandardItemModel* m_Model;
    CItemRoot* m_Root = nullptr;       // not owned
    CItemFolder* m_Selected = nullptr; // not owned
};
