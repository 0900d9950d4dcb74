#pragma once
// The item model behind the folder tree (CDirTreeView): one item per folder of
// the analysis tree whose parent has been expanded, and the top folder's. An
// item holds only its folder pointer and its place; text, icons and the child
// flag are read from the folder whenever the view asks.
//
// Items are made lazily (views/LazyTreeModel.h): the children of an item are
// made the first time it is expanded (fetchMore), ordered by name without
// regard to case, by
// collation keys of the case-folded names (ties by the names' bytes). That
// order is the tree's own: the folder's m_Folders vector, which the lists sort
// in place, is only read.
//
// Handles (HTREEITEM) name items for the history and for the folders'
// m_TreeItem: a slot and a generation, so a handle of a deleted item never
// names a later item, and every handle is checked before use (GetItem of a
// folder checks that the handle is live and shows that very folder). Nothing
// here dereferences a folder of a deleted item.
//
// Bookmarked folders are shown in bold wherever their item is, also an item
// made after the bookmark was set: the bold state belongs to the folder, kept
// here by the bookmark set (views/Bookmark.h), which forgets a folder before
// it is freed.
//
// UI thread only.
#include "views/LazyTreeModel.h"

#include <cstdint>
#include <vector>

class CItemFolder;

extern template class CLazyTreeModel<CItemFolder>;

class CDirTreeModel : public CLazyTreeModel<CItemFolder> {
    Q_OBJECT
public:
    explicit CDirTreeModel(QObject* parent = nullptr);
    ~CDirTreeModel() override;

    CItemFolder* GetFolder(HTREEITEM item) const { return GetNode(item); } // null for a dead handle
    CItemFolder* GetFolder(const QModelIndex& index) const { return GetNode(index); }

    void SetFolderBold(const CItemFolder* folder, bool bold) { SetNodeBold(folder, bold); }
    bool IsFolderBold(const CItemFolder* folder) const { return IsNodeBold(folder); }

    // The label: the folder's name, at most 259 UTF-16 units (a surrogate pair
    // is never cut in two).
    static QString GetLabel(const CItemFolder& folder);
    // The grey count after the label for the setting FolderTreeInfo: "(%u)" of
    // the files (1) or folders (2) below, or the files (3) or subfolders (4)
    // directly in the folder; empty for any other value.
    QString GetCountText(const QModelIndex& index, int info) const;
    // The order in which the tree shows folders: indexes into folders. Case
    // is ignored (collation of the case-folded names); names alike but for
    // case follow the lists' name order (model::CompareText), then their bytes.
    static std::vector<uint32_t> OrderByName(const std::vector<CItemFolder*>& folders);

protected:
    std::vector<uint32_t> OrderChildren(const CItemFolder& folder) const override;
    // DisplayRole the label, DecorationRole the folder icons.
    QVariant NodeData(CItemFolder& folder, int role) const override;
};
