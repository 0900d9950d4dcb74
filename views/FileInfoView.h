#pragma once
// The file list of the main window (lower right pane): the files of the folder
// the tree or the folder list shows. For now it keeps only the folder it was
// given; its rows, columns, bars and commands come with the file list itself.
#include "framework/CmdTarget.h"

#include <QTreeView>

class CItemFolder;

class CFileInfoView : public QTreeView, public CCmdTarget {
    Q_OBJECT
public:
    explicit CFileInfoView(QWidget* parent = nullptr);
    ~CFileInfoView() override;

    void SetFolder(CItemFolder* folder);
    CItemFolder* GetFolder() const { return m_Folder; }
    // Forgets every row (before the files they show are freed).
    void DeleteAllItems();

private:
    CItemFolder* m_Folder = nullptr; // not owned
};
