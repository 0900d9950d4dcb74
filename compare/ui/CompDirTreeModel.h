#pragma once
// The item model behind the compare folder tree (CCompDirTreeView): one item
// per folder pair whose parent has been expanded, and the top pair's. An item
// holds only its pair and its place; label, icons, colour and the child flag
// are read from the pair whenever the view asks, the colours from the
// settings at every paint.
//
// Items are made lazily, the children of an item the first time it is
// expanded, ordered by their labels without regard to case (the tree's own
// order: the pair's m_Folders, which the lists sort in place, is only read).
// Items are never removed one by one: Reset replaces them all.
//
// Handles (HTREEITEM) name items for the history and for the pairs'
// m_TreeItem: a slot and a generation, so a handle of an earlier tree never
// names a later item.
//
// UI thread only.
#include "views/HistoryOperation.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <cstdint>
#include <vector>

class CCompareItemFolder;
class CIniData;
class CItemFolder;

class CCompDirTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // settings: the compare colours are read from it (null: the defaults).
    explicit CCompDirTreeModel(const CIniData* settings, QObject* parent = nullptr);
    ~CCompDirTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole the label, DecorationRole the folder icons (the open one
    // as the selected form), ForegroundRole ColCompInc for a source-only
    // pair and ColCompDec for a target-only one, FontRole bold for a
    // bookmarked pair.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Replaces every item by the top pair's (none for null).
    void Reset(CCompareItemFolder* top);

    HTREEITEM GetTopItem() const;
    bool IsLive(HTREEITEM item) const;
    CCompareItemFolder* GetPair(HTREEITEM item) const; // null for a dead handle
    CCompareItemFolder* GetPair(const QModelIndex& index) const;
    // The pair's live item (its m_TreeItem, checked); 0 when it has none.
    HTREEITEM GetItem(const CCompareItemFolder* pair) const;
    HTREEITEM GetItem(const QModelIndex& index) const;
    QModelIndex GetIndex(HTREEITEM item) const;
    std::vector<HTREEITEM> GetChildren(HTREEITEM item) const;
    // Whether item lies below ancestor (not ancestor itself).
    bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const;

    // Makes the items of the pair's child pairs, once.
    void MakeChildren(HTREEITEM item);

    // The bold state of a bookmarked pair (its item repainted).
    void SetPairBold(const CCompareItemFolder* pair, bool bold);
    bool IsPairBold(const CCompareItemFolder* pair) const { return m_Bold.contains(pair); }
    // Forgets every bold mark without reading the pairs.
    void ClearBold();

    // The label: the pair's name (the source's, else the target's; the top
    // pair's is a full path), at most 259 UTF-16 units.
    static QString GetLabel(const CCompareItemFolder& pair);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Item {
        CCompareItemFolder* pair = nullptr;
        uint32_t parent = kNone;
        uint32_t row = 0;
        uint32_t generation = 0;
        bool childrenMade = false;
        std::vector<uint32_t> children;
    };

    static HTREEITEM HandleOf(uint32_t slot, uint32_t generation);
    uint32_t SlotOf(HTREEITEM item) const;
    uint32_t NewItem(CCompareItemFolder* pair, uint32_t parent, uint32_t row);
    QModelIndex IndexOfSlot(uint32_t slot) const;
    QIcon IconOf(const CCompareItemFolder& pair) const;

    const CIniData* m_Settings;
    std::vector<Item> m_Items;
    uint32_t m_Top = kNone;
    uint32_t m_Generation = 0;
    mutable QHash<quint64, QIcon> m_Icons;
    QSet<const CCompareItemFolder*> m_Bold; // only compared, never read through
};
