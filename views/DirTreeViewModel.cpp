/*
 * Keeps the folder tree as a flat array of items linked by slot numbers, and answers Qt's model
 * calls from it. A handle or an index is first turned into a checked slot, and folder data is read
 * only through a live item. MakeChildren, RemoveItem, ReplaceItem and FreezeItem change rows
 * between Qt's begin and end calls, while Reset starts the array over. Three things have to agree
 * after each change: an item's row, its place in the parent's child list, and the handle stored in
 * the folder's m_TreeItem. Freed slots are used again, and the generation in the handle tells the
 * old item from the new.
 */
#include "views/DirTreeViewModel.h"

#include "framework/IconCache.h"
#include "framework/globalhelper_ui.h"
#include "model/ItemFolder.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/Collation.h"
#include "views/ListIcons.h"

#include <QFont>
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

// HandleOf puts the generation in the upper 32 bits. A 32-bit pointer would drop it, and SlotOf
// would then refuse every handle read back from a folder.
static_assert(sizeof(void*) >= sizeof(HTREEITEM), "m_TreeItem holds a whole handle");

namespace {

constexpr int kMaxLabel = 259;

} // namespace

CDirTreeModel::CDirTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

CDirTreeModel::~CDirTreeModel() = default;

// --- Handles ---

HTREEITEM CDirTreeModel::HandleOf(uint32_t slot, uint32_t generation) {
    // Slot 3 of generation 5 gives 5 * 2^32 + 3 = 21474836483. Generations are counted from 1, so
    // even slot 0 gives a nonzero handle and 0 can mean "no item".
    return (HTREEITEM(generation) << 32) | slot;
}

// The check that every method taking a handle goes through before it touches m_Items.
uint32_t CDirTreeModel::SlotOf(HTREEITEM item) const {
    const auto slot = uint32_t(item & 0xFFFFFFFFu);
    const auto generation = uint32_t(item >> 32);
    // The range test matters after a Reset, when the array may be shorter than the slot in an old
    // handle.
    if (item == 0 || slot >= m_Items.size())
        return kNone;
    const Item& it = m_Items[slot];
    // A freed item has generation 0, so the live flag is tested too: the generation alone would
    // accept a handle whose upper half is 0.
    return it.live && it.generation == generation ? slot : kNone;
}

bool CDirTreeModel::IsLive(HTREEITEM item) const {
    return SlotOf(item) != kNone;
}

// m_Top needs no live test: the top item is freed only through Reset, which sets m_Top anew.
HTREEITEM CDirTreeModel::GetTopItem() const {
    return m_Top == kNone ? 0 : HandleOf(m_Top, m_Items[m_Top].generation);
}

CItemFolder* CDirTreeModel::GetFolder(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    return slot == kNone ? nullptr : m_Items[slot].folder;
}

HTREEITEM CDirTreeModel::GetItem(const CItemFolder* folder) const {
    if (!folder)
        return 0;
    // This reads the folder itself, so the folder has to be alive, unlike the handle it holds.
    const auto item = HTREEITEM(reinterpret_cast<uintptr_t>(folder->m_TreeItem));
    const uint32_t slot = SlotOf(item);
    // A handle left from an earlier tree (the filter switched off and on) is
    // dead, or names another folder's item.
    return slot != kNone && m_Items[slot].folder == folder ? item : 0;
}

HTREEITEM CDirTreeModel::GetItem(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return 0;
    // An index carries the slot but no generation. It is good only until the rows next change, as
    // with any plain QModelIndex; code that has to remember an item keeps the handle instead.
    const auto slot = uint32_t(index.internalId());
    if (slot >= m_Items.size() || !m_Items[slot].live)
        return 0;
    return HandleOf(slot, m_Items[slot].generation);
}

CItemFolder* CDirTreeModel::GetFolder(const QModelIndex& index) const {
    return GetFolder(GetItem(index));
}

QModelIndex CDirTreeModel::IndexOfSlot(uint32_t slot) const {
    if (slot == kNone)
        return QModelIndex();
    // The row comes from the item, not from a search among its siblings, which is why Renumber has
    // to run after each insertion or removal in the middle.
    return createIndex(int(m_Items[slot].row), 0, quintptr(slot));
}

QModelIndex CDirTreeModel::GetIndex(HTREEITEM item) const {
    return IndexOfSlot(SlotOf(item));
}

HTREEITEM CDirTreeModel::GetParent(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone || m_Items[slot].parent == kNone)
        return 0;
    const uint32_t parent = m_Items[slot].parent;
    return HandleOf(parent, m_Items[parent].generation);
}

// The handles are a copy in display order, so a caller may remove or replace items while walking
// them. An empty result can also mean that the children are not made yet; AreChildrenMade tells
// the two apart.
std::vector<HTREEITEM> CDirTreeModel::GetChildren(HTREEITEM item) const {
    std::vector<HTREEITEM> out;
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return out;
    out.reserve(m_Items[slot].children.size());
    for (uint32_t c : m_Items[slot].children)
        out.push_back(HandleOf(c, m_Items[c].generation));
    return out;
}

bool CDirTreeModel::AreChildrenMade(HTREEITEM item) const {
    const uint32_t slot = SlotOf(item);
    return slot != kNone && m_Items[slot].childrenMade;
}

bool CDirTreeModel::IsBelow(HTREEITEM item, HTREEITEM ancestor) const {
    const uint32_t top = SlotOf(ancestor);
    uint32_t slot = SlotOf(item);
    if (top == kNone || slot == kNone)
        return false;
    // Starts at the parent, so an item is not below itself, and ends at the top item, whose parent
    // is kNone.
    for (slot = m_Items[slot].parent; slot != kNone; slot = m_Items[slot].parent)
        if (slot == top)
            return true;
    return false;
}

// --- Building and removing ---

uint32_t CDirTreeModel::NewItem(CItemFolder* folder, uint32_t parent, uint32_t row) {
    // Fills a slot but does not enter it in the parent's child list or tell the view; the caller
    // does both. It may grow m_Items, so a reference to an element taken before the call must not
    // be used after it.
    uint32_t slot;
    if (!m_Free.empty()) {
        slot = m_Free.back();
        m_Free.pop_back();
    } else {
        slot = uint32_t(m_Items.size());
        m_Items.emplace_back();
    }
    Item& it = m_Items[slot];
    it.folder = folder;
    it.parent = parent;
    it.row = row;
    // One generation per item ever made: a handle is never handed out twice,
    // also across resets, which start the slots over.
    it.generation = ++m_Generation;
    it.live = true;
    it.childrenMade = false;
    it.frozen = false;
    it.children.clear();
    // Lets GetItem find the item from its folder without a search. It overwrites the handle of any
    // earlier item for this folder.
    folder->m_TreeItem = reinterpret_cast<void*>(uintptr_t(HandleOf(slot, it.generation)));
    return slot;
}

void CDirTreeModel::FreeBranch(uint32_t slot) {
    // A list of pending slots takes the place of recursion, so a very deep folder tree cannot
    // exhaust the call stack. The branch stays in its parent's child list; the caller takes it
    // out.
    std::vector<uint32_t> pending{slot};
    while (!pending.empty()) {
        const uint32_t s = pending.back();
        pending.pop_back();
        Item& it = m_Items[s];
        // Has to come before the item is cleared, which empties its child list and would leave the
        // items below live but out of reach.
        pending.insert(pending.end(), it.children.begin(), it.children.end());
        // The folder may be freed right after this: it is never read again
        // through this item, and its m_TreeItem is checked before any use.
        it = Item();
        m_Free.push_back(s);
    }
}

// Restores row == position from the given place on. After row 2 of five is erased, the items that
// stood at 3 and 4 become 2 and 3; rows 0 and 1 need no change.
void CDirTreeModel::Renumber(uint32_t parent, size_t from) {
    const std::vector<uint32_t>& children = m_Items[parent].children;
    for (size_t r = from; r < children.size(); ++r)
        m_Items[children[r]].row = uint32_t(r);
}

void CDirTreeModel::Reset(CItemFolder* top) {
    beginResetModel();
    m_Items.clear();
    m_Items.shrink_to_fit();
    // The free list must go with the items: a slot number left in it would point past the end of
    // the emptied array when NewItem takes it.
    m_Free.clear();
    m_Free.shrink_to_fit();
    // m_Generation runs on, so handles from before the reset stay dead although slot 0 is in use
    // again. The bold set and the icon cache are kept too.
    m_Top = top ? NewItem(top, kNone, 0) : kNone;
    endResetModel();
}

void CDirTreeModel::MakeChildren(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone || m_Items[slot].childrenMade || m_Items[slot].frozen)
        return;
    // Set even when there are no subfolders, so that canFetchMore does not offer the same folder
    // again.
    m_Items[slot].childrenMade = true;
    const std::vector<CItemFolder*>& folders = m_Items[slot].folder->m_Folders;
    // Qt does not accept an insertion of no rows, which 0 to n - 1 would be for n = 0.
    if (folders.empty())
        return;
    const std::vector<uint32_t> order = OrderByName(folders);
    const int n = int(folders.size());
    // Keeps the array from moving while the loop below makes the items.
    m_Items.reserve(m_Items.size() + size_t(n));
    std::vector<uint32_t> children;
    children.reserve(size_t(n));
    beginInsertRows(IndexOfSlot(slot), 0, n - 1);
    for (int r = 0; r < n; ++r)
        children.push_back(NewItem(folders[order[size_t(r)]], slot, uint32_t(r)));
    // The list is built aside and put in place whole, between the begin and end calls, so the row
    // count changes in one step from 0 to n.
    m_Items[slot].children = std::move(children);
    endInsertRows();
}

// Leaves childrenMade as it is; FreezeItem, which calls this, clears the flag itself.
void CDirTreeModel::RemoveChildren(uint32_t slot) {
    if (m_Items[slot].children.empty())
        return;
    beginRemoveRows(IndexOfSlot(slot), 0, int(m_Items[slot].children.size()) - 1);
    const std::vector<uint32_t> children = std::move(m_Items[slot].children);
    m_Items[slot].children.clear();
    for (uint32_t c : children)
        FreeBranch(c);
    endRemoveRows();
}

void CDirTreeModel::RemoveItem(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return;
    // The top item has no parent whose child list could be edited, so the whole model is reset.
    if (slot == m_Top) {
        Reset(nullptr);
        return;
    }
    // Parent and row are copied out first because FreeBranch clears the item that holds them.
    const uint32_t parent = m_Items[slot].parent;
    const uint32_t row = m_Items[slot].row;
    beginRemoveRows(IndexOfSlot(parent), int(row), int(row));
    FreeBranch(slot);
    std::vector<uint32_t>& siblings = m_Items[parent].children;
    siblings.erase(siblings.begin() + row);
    // After the erase the next sibling stands at this row, so the numbering starts there and not
    // one further on.
    Renumber(parent, row);
    endRemoveRows();
}

// Works as a removal followed by an insertion, so the view forgets what it kept for the old rows,
// such as their expansion. The folder must be alive, as NewItem writes its new handle into it.
HTREEITEM CDirTreeModel::ReplaceItem(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return 0;
    CItemFolder* folder = m_Items[slot].folder;
    if (slot == m_Top) {
        Reset(folder);
        return GetTopItem();
    }
    const uint32_t parent = m_Items[slot].parent;
    const uint32_t row = m_Items[slot].row;
    RemoveItem(item);
    // The name is unchanged, so the fresh item belongs where the old one stood.
    beginInsertRows(IndexOfSlot(parent), int(row), int(row));
    const uint32_t fresh = NewItem(folder, parent, row);
    std::vector<uint32_t>& siblings = m_Items[parent].children;
    siblings.insert(siblings.begin() + row, fresh);
    // The fresh item already has its row; only the siblings pushed down by it are numbered again.
    Renumber(parent, row + 1);
    endInsertRows();
    return HandleOf(fresh, m_Items[fresh].generation);
}

void CDirTreeModel::FreezeItem(HTREEITEM item) {
    const uint32_t slot = SlotOf(item);
    if (slot == kNone)
        return;
    // The rows go while the item still counts as unfrozen; then the flag makes hasChildren,
    // canFetchMore and MakeChildren stop before they look at m_Folders. No call turns the flag off
    // on a live item: ReplaceItem or Reset makes a new one.
    RemoveChildren(slot);
    m_Items[slot].childrenMade = false;
    m_Items[slot].frozen = true;
}

// --- Bold (bookmarks) ---

void CDirTreeModel::SetFolderBold(const CItemFolder* folder, bool bold) {
    if (!folder || m_Bold.contains(folder) == bold)
        return;
    if (bold)
        m_Bold.insert(folder);
    else
        m_Bold.remove(folder);
    // A folder without an item is only remembered in the set; data() looks there when an item is
    // made for it later.
    if (const QModelIndex index = GetIndex(GetItem(folder)); index.isValid())
        emit dataChanged(index, index, {Qt::FontRole});
}

void CDirTreeModel::ClearBold() {
    if (m_Bold.isEmpty())
        return;
    // The folders may be freed already: their items are found by pointer
    // among the live items, whose folders are alive.
    const QSet<const CItemFolder*> bold = std::move(m_Bold);
    // Emptied before the signals below, because a view may ask data() for the font at once and has
    // to get the plain one.
    m_Bold.clear();
    for (uint32_t slot = 0; slot < m_Items.size(); ++slot)
        if (m_Items[slot].live && bold.contains(m_Items[slot].folder)) {
            const QModelIndex index = IndexOfSlot(slot);
            emit dataChanged(index, index, {Qt::FontRole});
        }
}

// --- Order, label, count ---

std::vector<uint32_t> CDirTreeModel::OrderByName(const std::vector<CItemFolder*>& folders) {
    // One key per name, so that the sort compares bytes, not the collator.
    const platform::CCollator& collator = platform::ThreadCollator();
    // All keys lie end to end in one string, and ends[i] is where key i stops. With keys of 5 and
    // 7 bytes ends is {5, 12}, and key(1) is the 7 bytes from offset 5.
    std::string keys;
    keys.reserve(folders.size() * 32);
    std::vector<size_t> ends(folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        collator.AppendSortKey(folders[i]->GetName().toCaseFolded(), keys);
        ends[i] = keys.size();
    }
    // Taken only after the last key is appended, since an append can move the string's memory.
    const std::string_view all(keys);
    auto key = [&](uint32_t i) {
        const size_t begin = i ? ends[i - 1] : 0;
        return all.substr(begin, ends[i] - begin);
    };
    std::vector<uint32_t> order(folders.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (const int c = key(a).compare(key(b)))
            return c < 0;
        // Names alike but for case: as the lists order them (small letters
        // first), so that "readme" and "README" stand alike in both.
        if (const int c = model::CompareText(folders[a]->GetName(), folders[b]->GetName()))
            return c < 0;
        if (const int c = folders[a]->GetNameBytes().compare(folders[b]->GetNameBytes()))
            return c < 0;
        // Makes the order total, so entries equal in every other respect keep their given order
        // although std::sort is not stable.
        return a < b;
    });
    return order;
}

QString CDirTreeModel::GetLabel(const CItemFolder& folder) {
    QString name = folder.GetName();
    // If a surrogate pair occupies units 258 and 259, the cut falls at 258 and drops the whole
    // pair; otherwise 259 units stay.
    if (name.size() > kMaxLabel)
        name.truncate(name.at(kMaxLabel - 1).isHighSurrogate() ? kMaxLabel - 1 : kMaxLabel);
    return name;
}

QString CDirTreeModel::GetCountText(const QModelIndex& index, int info) const {
    const uint32_t slot = SlotOf(GetItem(index));
    if (slot == kNone)
        return QString();
    const Item& it = m_Items[slot];
    const CItemFolder& f = *it.folder;
    uint64_t n = 0;
    switch (info) {
    case 1:
        // A relaxed load is enough, as the number is only shown and no other data is read on the
        // strength of it. Being atomic, these two totals can be read for a frozen item as well.
        n = f.m_FileCount.load(std::memory_order_relaxed);
        break;
    case 2:
        n = uint32_t(f.m_FolderCount.load(std::memory_order_relaxed));
        break;
    case 3:
    case 4:
        if (it.frozen)
            return QString(); // a worker is filling these vectors
        n = info == 3 ? f.m_Files.size() : f.m_Folders.size();
        break;
    default:
        return QString();
    }
    return QStringLiteral("(%1)").arg(n);
}

QIcon CDirTreeModel::IconOf(CItemFolder& folder) const {
    const int closed = GetIconIndex(folder, GetFolderIconIndexes);
    const int open = GetOpenIconIndex(folder, GetFolderIconIndexes);
    // Nothing is put in the cache here, so the next call asks for the icon index again.
    if (closed < 0)
        return QIcon();
    // The mirror of a name filter has no link mark of its own.
    const bool link = folder.GetRealFolder()->IsReparse();
    // Bit 0 is the link mark, bits 1 to 32 hold open + 2, and closed starts at bit 33. Closed 5,
    // open 6 with a link gives 5 * 2^33 + 8 * 2 + 1; an open index of -1 is stored as 1.
    const quint64 key =
        (quint64(uint32_t(closed)) << 33) | (quint64(uint32_t(open + 2)) << 1) | (link ? 1 : 0);
    auto found = m_Icons.constFind(key);
    if (found != m_Icons.constEnd())
        return found.value();
    // The selected item shows the open folder, as the tree always did.
    const CIconCache& cache = CIconCache::Instance();
    const QIcon closedIcon = cache.Icon(closed);
    const QIcon openIcon = open >= 0 ? cache.Icon(open) : closedIcon;
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap normal = closedIcon.pixmap(size, size);
        QPixmap selected = openIcon.pixmap(size, size);
        if (link) {
            normal = WithLinkOverlay(normal);
            selected = WithLinkOverlay(selected);
        }
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(selected, QIcon::Selected);
    }
    m_Icons.insert(key, icon);
    return icon;
}

// --- QAbstractItemModel ---

QModelIndex CDirTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return QModelIndex();
    // The invalid index stands for the invisible root, which has the top folder as its one row.
    if (!parent.isValid())
        return row == 0 && m_Top != kNone ? IndexOfSlot(m_Top) : QModelIndex();
    const uint32_t slot = SlotOf(GetItem(parent));
    if (slot == kNone || size_t(row) >= m_Items[slot].children.size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_Items[slot].children[size_t(row)]));
}

QModelIndex CDirTreeModel::parent(const QModelIndex& child) const {
    const uint32_t slot = SlotOf(GetItem(child));
    // The top item's parent is kNone, which IndexOfSlot turns into the invalid index Qt expects
    // there.
    return slot == kNone ? QModelIndex() : IndexOfSlot(m_Items[slot].parent);
}

int CDirTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_Top != kNone ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const uint32_t slot = SlotOf(GetItem(parent));
    // Counts only items already made. A folder not yet expanded has 0 rows while hasChildren says
    // true, and canFetchMore tells the view that fetchMore will supply them.
    return slot == kNone ? 0 : int(m_Items[slot].children.size());
}

int CDirTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CDirTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_Top != kNone;
    if (parent.column() != 0)
        return false;
    const uint32_t slot = SlotOf(GetItem(parent));
    if (slot == kNone || m_Items[slot].frozen)
        return false;
    const Item& it = m_Items[slot];
    // Before the first expansion the folder's own list decides whether the expand mark is shown;
    // afterwards the items do, so the mark agrees with the rows.
    return it.childrenMade ? !it.children.empty() : !it.folder->m_Folders.empty();
}

bool CDirTreeModel::canFetchMore(const QModelIndex& parent) const {
    const uint32_t slot = SlotOf(GetItem(parent));
    if (slot == kNone)
        return false;
    const Item& it = m_Items[slot];
    return !it.childrenMade && !it.frozen && !it.folder->m_Folders.empty();
}

void CDirTreeModel::fetchMore(const QModelIndex& parent) {
    MakeChildren(GetItem(parent));
}

QVariant CDirTreeModel::data(const QModelIndex& index, int role) const {
    CItemFolder* folder = GetFolder(index);
    if (!folder)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return GetLabel(*folder);
    case Qt::DecorationRole:
        return IconOf(*folder);
    case Qt::FontRole:
        if (m_Bold.contains(folder)) {
            // Only the weight is set: the view's own font gives the rest.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags CDirTreeModel::flags(const QModelIndex& index) const {
    if (!GetItem(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
