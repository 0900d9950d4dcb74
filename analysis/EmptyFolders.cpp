#include "analysis/EmptyFolders.h"

#include "model/ItemFolder.h"

#include <atomic>

namespace {

bool IsEmpty(const CItemFolder& folder, bool noFileBelow) {
    if (noFileBelow)
        return folder.m_FileCount.load(std::memory_order_relaxed) == 0;
    return folder.m_Files.empty() && folder.m_Folders.empty();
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
        if (IsEmpty(*folder, noFileBelow)) {
            found.push_back(folder);
            continue;
        }
        for (auto it = folder->m_Folders.rbegin(); it != folder->m_Folders.rend(); ++it)
            stack.push_back(*it);
    }
    return found;
}
