#pragma once
// How the serial and the parallel walk reach a folder again.
//
// A walk keeps the descriptors of only some of the folders it is inside of
// (the rest are given back to bound how many are open). To open a subfolder of
// a folder whose descriptor was given back, it opens the chain of folders from
// the nearest one that kept its descriptor, each step with O_PATH and checked
// against the device and inode the listing saw, so that a folder moved or
// replaced since it was listed is never mistaken for it.
#include "platform/DirectoryListing.h"

#include <cstddef>
#include <cstdint>
#include <utility>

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

} // namespace scan
