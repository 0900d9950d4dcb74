#pragma once
// The item model behind the compare folder tree (CCompDirTreeView): one item
// per folder pair whose parent has been expanded, and the top pair's. An item
// holds only its pair and its place; label, icons, colour and the child flag
// are read from the pair whenever the view asks, the colours from the
// settings at every paint.
//
// Items are made lazily (views/LazyTreeModel.h), the children of an item the
// first time it is expanded, ordered by their labels without regard to case (the tree's own
// order: the pair's m_Folders, which the lists sort in place, is only read).
// Items are never removed one by one: Reset replaces them all.
//
// Handles (HTREEITEM) name items for the history and for the pairs'
// m_TreeItem: a slot and a generation, so a handle of an earlier tree never
// names a later item.
//
// UI thread only.
#include "views/LazyTreeModel.h"

#include <cstdint>
#include <vector>

class CCompareItemFolder;
class CIniData;

extern template class CLazyTreeModel<CCompareItemFolder>;

class CCompDirTreeModel : public CLazyTreeModel<CCompareItemFolder> {
    Q_OBJECT
public:
    // settings: the compare colours are read from it (null: the defaults).
    explicit CCompDirTreeModel(const CIniData* settings, QObject* parent = nullptr);
    ~CCompDirTreeModel() override;

    CCompareItemFolder* GetPair(HTREEITEM item) const { return GetNode(item); } // null for a dead handle
    CCompareItemFolder* GetPair(const QModelIndex& index) const { return GetNode(index); }

    // The bold state of a bookmarked pair (its item repainted).
    void SetPairBold(const CCompareItemFolder* pair, bool bold) { SetNodeBold(pair, bold); }
    bool IsPairBold(const CCompareItemFolder* pair) const { return IsNodeBold(pair); }

    // The label: the pair's name (the source's, else the target's; the top
    // pair's is a full path), at most 259 UTF-16 units.
    static QString GetLabel(const CCompareItemFolder& pair);

protected:
    // By label without regard to case, as the tree control sorts its items;
    // labels alike but for case in the lists' name order.
    std::vector<uint32_t> OrderChildren(const CCompareItemFolder& pair) const override;
    // DisplayRole the label, DecorationRole the folder icons (the open one
    // as the selected form), ForegroundRole ColCompInc for a source-only
    // pair and ColCompDec for a target-only one.
    QVariant NodeData(CCompareItemFolder& pair, int role) const override;

private:
    const CIniData* m_Settings;
};
