#pragma once
// Cycles, as the serial and the parallel walk guard against them: a link or
// mount point that leads to a folder already on the current path is not
// entered. A re-analysis starts inside a tree, so the folders above its start
// folder count as on the path too; this set holds them.
#include <cstdint>
#include <utility>
#include <vector>

namespace scan {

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
