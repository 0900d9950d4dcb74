#pragma once
// What the serial and the parallel walk share about reaching folders again
// and about cycles.
//
// A walk keeps the descriptors of only some of the folders it is inside of
// (the rest are given back to bound how many are open). To open a subfolder of
// a folder whose descriptor was given back, it opens the chain of folders from
// the nearest one that kept its descriptor, each step with O_PATH and checked
// against the device and inode the listing saw, so that a folder moved or
// replaced since it was listed is never mistaken for it.
//
// Cycles: a link or mount point that leads to a folder already on the current
// path is not entered. A re-analysis starts inside a tree, so the folders
// above its start folder count as on the path too (CAncestorIds).
#include "platform/DirectoryListing.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace scan {

// One folder of a chain, as its parent's listing saw it.
struct CChainStep {
    const char* name;
    bool link; // reached through a symbolic link: follow it
    uint64_t dev, ino;
};

// Opens the folder reached from the folder open as anchorFd through count
// steps; stepAt(i) gives step i, 0 being a subfolder of the anchor. Returns 0
// with out holding the last folder (O_PATH), or an errno value: ESTALE when a
// step is now another folder. count must be at least 1.
template <class StepAt>
int OpenCheckedChain(int anchorFd, size_t count, StepAt stepAt, platform::CFolderFd& out) {
    platform::CFolderFd chain;
    int fd = anchorFd;
    for (size_t i = 0; i < count; ++i) {
        const CChainStep step = stepAt(i);
        platform::CFolderFd next;
        if (const int err = next.OpenAt(fd, step.name, step.link, step.dev, step.ino))
            return err;
        chain = std::move(next);
        fd = chain.Fd();
    }
    out = std::move(chain);
    return 0;
}

// Device and inode of folders outside the walk that count as on its path.
class CAncestorIds {
public:
    void Set(std::vector<std::pair<uint64_t, uint64_t>> ids) { m_Ids = std::move(ids); }
    bool Contains(uint64_t dev, uint64_t ino) const {
        for (const auto& [d, i] : m_Ids)
            if (d == dev && i == ino)
                return true;
        return false;
    }

private:
    std::vector<std::pair<uint64_t, uint64_t>> m_Ids;
};

} // namespace scan
