/*
 * Climbs the parent links from a pair to build the address bar's entries, each carrying its pair
 * as an LPARAM, and finds the pair for a typed path.
 */
#include "compare/ui/CompareAddress.h"

#include "compare/CompareItemFolder.h"
#include "model/ItemFolder.h"
#include "views/ListIcons.h"

#include <algorithm>

std::vector<CAddressEntry> CompareAddressEntries(CCompareItemFolder* pair) {
    std::vector<CAddressEntry> chain;
    for (CCompareItemFolder* p = pair; p; p = p->m_Parent) {
        CItemFolder* side = p->m_Source ? p->m_Source : p->m_Target;
        chain.push_back(
            {p->GetName(), p->GetFullPath(), side ? GetFolderRowIcon(*side) : QIcon(), 0, ToLParam(p)});
    }
    // Collected from the bottom up; only after the reversal does the index equal the depth, 0 for
    // the top.
    std::reverse(chain.begin(), chain.end());
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i].depth = int(i);
    return chain;
}

LPARAM FindComparePath(CCompareItemFolder* top, const QString& path) {
    return top && !path.isEmpty() ? ToLParam(top->FindFolder(path)) : 0;
}
