/*
 * Supplies the compare tree with the order, text, icon and colour of its folder pairs.
 * OrderChildren ranks a parent's children by the same label that NodeData later displays, so the
 * order follows the visible text. NodeData reads the pair and the settings on each request and
 * keeps no result of its own.
 */
#include "compare/ui/CompDirTreeModel.h"

#include "compare/CompareItemFolder.h"
#include "framework/FileIcons.h"
#include "framework/PercentBarDelegate.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/Collation.h"
#include "views/LazyTreeModel_impl.h"

#include <QBrush>
#include <algorithm>
#include <numeric>

namespace {

constexpr int kDefaultIncrease = 0x0000FF; // [Option2] ColCompInc
constexpr int kDefaultDecrease = 0x808080; // [Option2] ColCompDec

} // namespace

// Instantiates the base's members for this node type here, which needs their definitions from
// LazyTreeModel_impl.h.
template class CLazyTreeModel<CCompareItemFolder>;

CCompDirTreeModel::CCompDirTreeModel(const CIniData* settings, QObject* parent)
    : CLazyTreeModel(Qt::ItemIsEnabled | Qt::ItemIsSelectable, parent), m_Settings(settings) {}

CCompDirTreeModel::~CCompDirTreeModel() = default;

// Returns positions in m_Folders and leaves that vector as it is: children "b", "A" give {1, 0}.
// The folder list sorts such a vector in place, after which positions obtained earlier no longer
// fit.
std::vector<uint32_t> CCompDirTreeModel::OrderChildren(const CCompareItemFolder& parent) const {
    const auto& pairs = parent.m_Folders;
    const size_t n = pairs.size();
    // Built once up front, so that comparisons don't rebuild labels.
    std::vector<QString> labels(n);
    for (size_t i = 0; i < n; ++i)
        labels[i] = GetLabel(*pairs[i]);
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const platform::CCollator& collator = platform::ThreadCollator();
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const QString& la = labels[a];
        const QString& lb = labels[b];
        if (const int c = collator.Compare(la.toCaseFolded(), lb.toCaseFolded()))
            return c < 0;
        // Labels differing only in case are ordered here; identical ones keep their vector order
        // through the stable sort.
        return model::CompareText(la, lb) < 0;
    });
    return order;
}

QString CCompDirTreeModel::GetLabel(const CCompareItemFolder& pair) {
    return CutLabel(pair.GetName());
}

QVariant CCompDirTreeModel::NodeData(CCompareItemFolder& pair, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return GetLabel(pair);
    case Qt::DecorationRole: {
        // The source folder's icons, the target's when there is no source or
        // its lookup failed.
        int closed = -2, open = -2;
        for (CItemFolder* side : {pair.m_Source, pair.m_Target}) {
            if (!side)
                continue;
            closed = GetIconIndex(*side, GetFolderIconIndexes);
            open = GetOpenIconIndex(*side, GetFolderIconIndexes);
            // Only the closed index decides, so both icons come from the same side.
            if (closed >= 0)
                break;
        }
        return FolderIcon(closed, open, false);
    }
    case Qt::ForegroundRole:
        // Only presence is marked: a changed pair looks like an unchanged one.
        if (!pair.m_Source)
            return QBrush(ColorFromRef(m_Settings ? m_Settings->m_ColCompDec : kDefaultDecrease));
        if (!pair.m_Target)
            return QBrush(ColorFromRef(m_Settings ? m_Settings->m_ColCompInc : kDefaultIncrease));
        // An empty value leaves the view's normal text colour.
        return QVariant();
    default:
        return QVariant();
    }
}
