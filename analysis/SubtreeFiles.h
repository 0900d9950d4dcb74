#pragma once
// The walk the analysis windows make over a folder's files: its own files in
// m_Files order, then, with its subfolders, those of each subfolder in
// m_Folders order, depth first (a subfolder's files before its own
// subfolders'), without recursion, since a tree may be very deep. And the
// question which of a list's files a delete in the main window concerns.
//
//   VisitSubtreeFiles(*folder, subDir, [&](CItemFile* f) { ...; return true; });
//
// No window and no shared state; reads the tree, which must not change meanwhile.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"

#include <cstdint>
#include <utility>
#include <vector>

// Files chosen from a folder's walk, in the walk's order, with their sizes.
struct CFileSelection {
    std::vector<CItemFile*> m_Files;
    uint64_t m_TotalSize = 0;
};

// visit(CItemFile*) returns false to stop; then no node is read any more and
// the result is false.
template <class Visit> bool VisitSubtreeFiles(const CItemFolder& top, bool subDir, Visit&& visit) {
    for (CItemFile* file : top.m_Files)
        if (!visit(file))
            return false;
    if (!subDir)
        return true;
    std::vector<std::pair<const CItemFolder*, size_t>> stack;
    stack.emplace_back(&top, 0);
    while (!stack.empty()) {
        auto& [folder, next] = stack.back();
        if (next >= folder->m_Folders.size()) {
            stack.pop_back();
            continue;
        }
        const CItemFolder* sub = folder->m_Folders[next++];
        for (CItemFile* file : sub->m_Files)
            if (!visit(file))
                return false;
        stack.emplace_back(sub, 0);
    }
    return true;
}

// Whether the walk of folder (with or without its subfolders) meets file:
// by its folder in the tree, or by its folder in a name filter's mirror,
// whose folders list the same file objects.
bool IsFileInWalk(const CItemFile& file, const CItemFolder& folder, bool subDir);
