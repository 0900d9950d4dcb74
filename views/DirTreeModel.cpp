/*
 * Supplies what the folder tree shows for each CItemFolder: the order of its children, its label,
 * its icons and its grey count. OrderChildren and NodeData override hooks of the CLazyTreeModel
 * base, while the view's delegate asks GetCountText for the count separately. The text, icons and
 * counts are read from the folder on each call, so nothing here needs updating when a folder
 * changes.
 */
#include "views/DirTreeModel.h"

#include "framework/FileIcons.h"
#include "model/ItemFolder.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/Collation.h"
#include "views/LazyTreeModel_impl.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

// Pairs with the extern template in the header, which keeps other units from instantiating these
// members implicitly.
template class CLazyTreeModel<CItemFolder>;

CDirTreeModel::CDirTreeModel(QObject* parent)
    : CLazyTreeModel(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled, parent) {}

CDirTreeModel::~CDirTreeModel() = default;

// --- Order, label, count ---

std::vector<uint32_t> CDirTreeModel::OrderByName(const std::vector<CItemFolder*>& folders) {
    // One key per name, so that the sort compares bytes, not the collator.
    const platform::CCollator& collator = platform::ThreadCollator();
    std::string keys;
    keys.reserve(folders.size() * 32);
    // Key i occupies the bytes from ends[i - 1], or 0 for the first, up to ends[i]. Keys of 5 and
    // 3 bytes give ends {5, 8}, so key(1) is substr(5, 3).
    std::vector<size_t> ends(folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        collator.AppendSortKey(folders[i]->GetName().toCaseFolded(), keys);
        ends[i] = keys.size();
    }
    // Taken only after the last append, since growing keys may move its buffer.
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
        // std::sort is not stable, so the index settles full ties and makes the result repeatable.
        return a < b;
    });
    return order;
}

// The indexes fit m_Folders only as it stands now; a later in-place sort of it makes them stale.
std::vector<uint32_t> CDirTreeModel::OrderChildren(const CItemFolder& folder) const {
    return OrderByName(folder.m_Folders);
}

QString CDirTreeModel::GetLabel(const CItemFolder& folder) {
    return CutLabel(folder.GetName());
}

QString CDirTreeModel::GetCountText(const QModelIndex& index, int info) const {
    const Item* it = ItemOf(GetItem(index));
    if (!it)
        return QString();
    const CItemFolder& f = *it->node;
    uint64_t n = 0;
    switch (info) {
    case 1:
        n = f.m_FileCount.load(std::memory_order_relaxed);
        break;
    case 2:
        n = uint32_t(f.m_FolderCount.load(std::memory_order_relaxed));
        break;
    case 3:
    case 4:
        // Only the direct counts need this check: cases 1 and 2 read atomics, so they still show
        // while the item is frozen.
        if (it->frozen)
            return QString(); // a worker is filling these vectors
        n = info == 3 ? f.m_Files.size() : f.m_Folders.size();
        break;
    default:
        return QString();
    }
    // A count of zero still shows, as "(0)".
    return QStringLiteral("(%1)").arg(n);
}

QVariant CDirTreeModel::NodeData(CItemFolder& folder, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return GetLabel(folder);
    case Qt::DecorationRole:
        // The mirror of a name filter has no link mark of its own.
        return FolderIcon(GetIconIndex(folder, GetFolderIconIndexes),
                          GetOpenIconIndex(folder, GetFolderIconIndexes),
                          folder.GetRealFolder()->IsReparse());
    default:
        return QVariant();
    }
}
