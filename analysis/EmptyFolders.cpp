#include "analysis/EmptyFolders.h"

#include "model/ItemFolder.h"

#include <atomic>
#include <unordered_set>

namespace {

// Rule off: a folder the walk listed whole and found with nothing in it. The
// counts speak for what the tree does not keep (a folder listed for the
// summary only holds its totals, not its files and subfolders).
bool IsEmptyLeaf(const CItemFolder& folder) {
    return folder.m_Files.empty() && folder.m_Folders.empty() &&
           folder.m_FileCount.load(std::memory_order_relaxed) == 0 &&
           folder.m_FolderCount.load(std::memory_order_relaxed) == 0 && folder.IsListed();
}

// Rule on, below top, which holds no file: the folders with no folder at or
// below them that the walk did not list whole (which may hold files no one
// saw); the highest of them stand for those below. A folder with such a
// folder below it is not known to be empty, but its other subfolders may be.
void AddWithoutFiles(CItemFolder* top, std::vector<CItemFolder*>& found) {
    std::vector<CItemFolder*> order; // pre-order: a folder before its subfolders
    for (std::vector<CItemFolder*> stack{top}; !stack.empty();) {
        CItemFolder* f = stack.back();
        stack.pop_back();
        order.push_back(f);
        stack.insert(stack.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    std::unordered_set<const CItemFolder*> unknown;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const CItemFolder* f = *it;
        if (!f->IsListed())
            unknown.insert(f);
        if (f != top && unknown.count(f))
            unknown.insert(f->m_Parent);
    }
    for (std::vector<CItemFolder*> stack{top}; !stack.empty();) {
        CItemFolder* f = stack.back();
        stack.pop_back();
        if (!unknown.count(f))
            found.push_back(f);
        else
            stack.insert(stack.end(), f->m_Folders.rbegin(), f->m_Folders.rend());
    }
}

} // namespace

std::vector<CItemFolder*> CollectEmptyFolders(CItemFolder& start, bool noFileBelow) {
    std::vector<CItemFolder*> found;
    // Depth first without recursion: a tree may be very deep. A listed folder
    // is not descended into.
    std::vector<CItemFolder*> stack{&start};
    while (!stack.empty()) {
        CItemFolder* folder = stack.back();
        stack.pop_back();
        if (noFileBelow && folder->m_FileCount.load(std::memory_order_relaxed) == 0) {
            AddWithoutFiles(folder, found);
            continue;
        }
        if (!noFileBelow && IsEmptyLeaf(*folder)) {
            found.push_back(folder);
            continue;
        }
        for (auto it = folder->m_Folders.rbegin(); it != folder->m_Folders.rend(); ++it)
            stack.push_back(*it);
    }
    return found;
}
