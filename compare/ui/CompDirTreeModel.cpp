#include "compare/ui/CompDirTreeModel.h"

#include "compare/CompareItemFolder.h"
#include "framework/IconCache.h"
#include "framework/PercentBarDelegate.h"
#include "framework/globalhelper_ui.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/Collation.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <numeric>

static_assert(sizeof(void*) >= sizeof(HTREEITEM), "m_TreeItem holds a whole handle");

namespace {

constexpr int kMaxLabel = 259;
constexpr int kDefaultIncrease = 0x0000FF; // [Option2] ColCompInc
constexpr int kDefaultDecrease = 0x808080; // [Option2] ColCompDec

} // namespace

CCompDirTreeModel::CCompDirTreeModel(const CIniData* settings, QObject* parent)
    : QAbstractItemModel(parent), m_Settings(settings) {}

CCompDirTreeModel::~CCompDirTreeModel() = default;

// --- Handles ---

HTREEITEM CCompDirTreeModel::HandleOf(uint32_t slot, uint32_t generation) {
    return (HTREEITEM(generation) << 32) | slot;
}

uint32_t CCompDirTreeModel::SlotOf(HTREEITEM item) const {
    const auto slot = uint32_t(item & 0xFFFFFFFFu);
    const auto generation = uint32_t(item >> 32);
    if (item == 0 || slot >= m_Items.size() || m_Items[slot].generation != generation)
        return kNone;
    return slot;
}

bool CCompDirTreeModel::IsLive(HTREEITEM item) const {
    return SlotOf(item) != kNone;
}

HTREEITEM CCompDirTreeModel::GetTopItem() const {
    return m_Top == kNone ? 0 : HandleOf(m_Top, m_Items[m_Top].generation);
}

CCompareItemFolder* CCompDirTreeModel::GetPair(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    return slot == kNone ? nullptr : m_Items[slot].pair;
}

CCompareItemFolder* CCompDirTreeModel::GetPair(const QModelIndex& index) const {
    return GetPair(GetItem(index));
}

HTREEITEM CCompDirTreeModel::GetItem(const CCompareItemFolder* pair) const {
    if (!pair)
        return 0;
    const auto item = HTREEITEM(reinterpret_cast<uintptr_t>(pair->m_TreeItem));
    const uint32_t slot = SlotOf(item);
    return slot != kNone && m_Items[slot].pair == pair ? item : 0;
}

HTREEITEM CCompDirTreeModel::GetItem(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return 0;
    const auto slot = uint32_t(index.internalId());
    return slot < m_Items.size() ? HandleOf(slot, m_Items[slot].generation) : 0;
}

QModelIndex CCompDirTreeModel::IndexOfSlot(uint32_t slot) const {
    return slot == kNone ? QModelIndex() : createIndex(int(m_Items[slot].row), 0, quintptr(slot));
}

QModelIndex CCompDirTreeModel::GetIndex(HTREEITEM item) const {
    return IndexOfSlot(SlotOf(item));
}

std::vector<HTREEITEM> CCompDirTreeModel::GetChildren(HTREEITEM item) const {
    std::vector<HTREEITEM> out;
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return out;
    for (uint32_t c : m_Items[slot].children)
        out.push_back(HandleOf(c, m_Items[c].generation));
    return out;
}

bool CCompDirTreeModel::IsBelow(HTREEITEM item, HTREEITEM ancestor) const {
    const uint32_t top = SlotOf(ancestor);
    uint32_t slot = SlotOf(item);
    if (top == kNone || slot == kNone)
        return false;
    for (slot = m_Items[slot].parent; slot != kNone; slot = m_Items[slot].parent)
        if (slot == top)
            return true;
    return false;
}

// --- Building ---

uint32_t CCompDirTreeModel::NewItem(CCompareItemFolder* pair, uint32_t parent, uint32_t row) {
    const auto slot = uint32_t(m_Items.size());
    Item& it = m_Items.emplace_back();
    it.pair = pair;
    it.parent = parent;
    it.row = row;
    // One generation per item ever made: a handle is never handed out twice.
    it.generation = ++m_Generation;
    pair->m_TreeItem = reinterpret_cast<void*>(uintptr_t(HandleOf(slot, it.generation)));
    return slot;
}

void CCompDirTreeModel::Reset(CCompareItemFolder* top) {
    beginResetModel();
    m_Items.clear();
    m_Items.shrink_to_fit();
    m_Top = top ? NewItem(top, kNone, 0) : kNone;
    endResetModel();
}

void CCompDirTreeModel::MakeChildren(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone || m_Items[slot].childrenMade)
        return;
    m_Items[slot].childrenMade = true;
    const auto& pairs = m_Items[slot].pair->m_Folders;
    const int n = int(pairs.size());
    if (n == 0)
        return;
    // By label without regard to case, as the tree control sorts its items;
    // labels alike but for case in the lists' name order.
    std::vector<QString> labels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        labels[size_t(i)] = GetLabel(*pairs[size_t(i)]);
    std::vector<uint32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0u);
    const platform::CCollator& collator = platform::ThreadCollator();
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const QString& la = labels[a];
        const QString& lb = labels[b];
        if (const int c = collator.Compare(la.toCaseFolded(), lb.toCaseFolded()))
            return c < 0;
        return model::CompareText(la, lb) < 0;
    });
    m_Items.reserve(m_Items.size() + size_t(n));
    std::vector<uint32_t> children;
    children.reserve(size_t(n));
    beginInsertRows(IndexOfSlot(slot), 0, n - 1);
    for (int r = 0; r < n; ++r)
        children.push_back(NewItem(pairs[order[size_t(r)]], slot, uint32_t(r)));
    m_Items[slot].children = std::move(children);
    endInsertRows();
}

// --- Bold (bookmarks) ---

void CCompDirTreeModel::SetPairBold(const CCompareItemFolder* pair, bool bold) {
    if (!pair || m_Bold.contains(pair) == bold)
        return;
    if (bold)
        m_Bold.insert(pair);
    else
        m_Bold.remove(pair);
    if (const QModelIndex index = GetIndex(GetItem(pair)); index.isValid())
        emit dataChanged(index, index, {Qt::FontRole});
}

void CCompDirTreeModel::ClearBold() {
    if (m_Bold.isEmpty())
        return;
    const QSet<const CCompareItemFolder*> bold = std::move(m_Bold);
    m_Bold.clear();
    for (uint32_t slot = 0; slot < m_Items.size(); ++slot)
        if (bold.contains(m_Items[slot].pair)) {
            const QModelIndex index = IndexOfSlot(slot);
            emit dataChanged(index, index, {Qt::FontRole});
        }
}

// --- Label, icon ---

QString CCompDirTreeModel::GetLabel(const CCompareItemFolder& pair) {
    QString name = pair.GetName();
    if (name.size() > kMaxLabel)
        name.truncate(name.at(kMaxLabel - 1).isHighSurrogate() ? kMaxLabel - 1 : kMaxLabel);
    return name;
}

QIcon CCompDirTreeModel::IconOf(const CCompareItemFolder& pair) const {
    // The source folder's icons, the target's when there is no source or its
    // lookup failed.
    int closed = -2, open = -2;
    for (CItemFolder* side : {pair.m_Source, pair.m_Target}) {
        if (!side)
            continue;
        closed = GetIconIndex(*side, GetFolderIconIndexes);
        open = GetOpenIconIndex(*side, GetFolderIconIndexes);
        if (closed >= 0)
            break;
    }
    if (closed < 0)
        return QIcon();
    const quint64 key = (quint64(uint32_t(closed)) << 32) | uint32_t(open + 2);
    auto found = m_Icons.constFind(key);
    if (found != m_Icons.constEnd())
        return found.value();
    const CIconCache& cache = CIconCache::Instance();
    const QIcon closedIcon = cache.Icon(closed);
    const QIcon openIcon = open >= 0 ? cache.Icon(open) : closedIcon;
    QIcon icon;
    for (int size : {16, 24, 32}) {
        icon.addPixmap(closedIcon.pixmap(size, size), QIcon::Normal);
        icon.addPixmap(openIcon.pixmap(size, size), QIcon::Selected);
    }
    m_Icons.insert(key, icon);
    return icon;
}

// --- QAbstractItemModel ---

QModelIndex CCompDirTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 && m_Top != kNone ? IndexOfSlot(m_Top) : QModelIndex();
    const uint32_t slot = SlotOf(GetItem(parent));
    if (slot == kNone || size_t(row) >= m_Items[slot].children.size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_Items[slot].children[size_t(row)]));
}

QModelIndex CCompDirTreeModel::parent(const QModelIndex& child) const {
    const uint32_t slot = SlotOf(GetItem(child));
    return slot == kNone ? QModelIndex() : IndexOfSlot(m_Items[slot].parent);
}

int CCompDirTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_Top != kNone ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const uint32_t slot = SlotOf(GetItem(parent));
    return slot == kNone ? 0 : int(m_Items[slot].children.size());
}

int CCompDirTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CCompDirTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_Top != kNone;
    const uint32_t slot = SlotOf(GetItem(parent));
    if (slot == kNone || parent.column() != 0)
        return false;
    const Item& it = m_Items[slot];
    return it.childrenMade ? !it.children.empty() : !it.pair->m_Folders.empty();
}

bool CCompDirTreeModel::canFetchMore(const QModelIndex& parent) const {
    const uint32_t slot = SlotOf(GetItem(parent));
    return slot != kNone && !m_Items[slot].childrenMade && !m_Items[slot].pair->m_Folders.empty();
}

void CCompDirTreeModel::fetchMore(const QModelIndex& parent) {
    MakeChildren(GetItem(parent));
}

QVariant CCompDirTreeModel::data(const QModelIndex& index, int role) const {
    const CCompareItemFolder* pair = GetPair(index);
    if (!pair)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return GetLabel(*pair);
    case Qt::DecorationRole:
        return IconOf(*pair);
    case Qt::ForegroundRole:
        // Only presence is marked: a changed pair looks like an unchanged one.
        if (!pair->m_Source)
            return QBrush(ColorFromRef(m_Settings ? m_Settings->m_ColCompDec : kDefaultDecrease));
        if (!pair->m_Target)
            return QBrush(ColorFromRef(m_Settings ? m_Settings->m_ColCompInc : kDefaultIncrease));
        return QVariant();
    case Qt::FontRole:
        if (m_Bold.contains(pair)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags CCompDirTreeModel::flags(const QModelIndex& index) const {
    return GetItem(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
