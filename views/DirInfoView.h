#pragma once
// The folder list of the main window (upper right pane): the subfolders of the
// folder the tree selects. For now it keeps only the folder it was given; its
// rows, columns, bars and commands come with the folder list itself.
#include "framework/CmdTarget.h"

#include <QTreeView>

class CItemFolder;

class CDirInfoView : public QTreeView, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDirInfoView(QWidget* parent = nullptr);
    ~CDirInfoView() override;

    void SetFolder(CItemFolder* folder);
    CItemFolder* GetFolder() const { return m_Folder; }
    void SelectFolder(CItemFolder* child);
    // The focused row's folder is about to be freed.
    void DeleteFocusedItem();
    // Forgets every row (before the folders they show are freed).
    void DeleteAllItems();

private:
    CItemFolder* m_Folder = nullptr; // not owned
};
