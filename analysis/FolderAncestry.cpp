/*
 * Climbs the m_Parent links from b looking for a, then from a looking for b; equal folders match
 * before any step up.
 */
#include "analysis/FolderAncestry.h"

#include "model/ItemFolder.h"

namespace {

bool IsSelfOrAncestor(const CItemFolder* ancestor, const CItemFolder* folder) {
    for (const CItemFolder* f = folder; f; f = f->m_Parent)
        if (f == ancestor)
            return true;
    return false;
}

} // namespace

bool IsOnOneFolderChain(const CItemFolder* a, const CItemFolder* b) {
    return a && b && (IsSelfOrAncestor(a, b) || IsSelfOrAncestor(b, a));
}
