/*
 * Climbs from the file's two parent links towards the folder instead of walking the subtree; a
 * null link matches nothing, since folder is a reference.
 */
#include "analysis/SubtreeFiles.h"

#include "model/FilterItemFolder.h"

namespace {

bool Reaches(const CItemFolder* from, const CItemFolder& folder, bool subDir) {
    if (!subDir)
        return from == &folder;
    for (const CItemFolder* f = from; f; f = f->m_Parent)
        if (f == &folder)
            return true;
    return false;
}

} // namespace

bool IsFileInWalk(const CItemFile& file, const CItemFolder& folder, bool subDir) {
    return Reaches(file.m_Parent, folder, subDir) || Reaches(file.m_FilterParent, folder, subDir);
}
