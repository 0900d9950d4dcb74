/*
 * Takes a whole comparison apart in dependency order: the pair tree, the analyses it points into,
 * then the record.
 */
#include "CompareItemRoot.h"

#include "CompareItemFolder.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"

void DeleteComparison(CCompareItemRoot* root, bool withSource) {
    if (!root)
        return;
    // The pairs point into both analyses: they go first.
    delete root->m_RootFolder;
    root->m_RootFolder = nullptr;
    CItemRoot* target = root->m_Target ? root->m_Target->m_Root : nullptr;
    CItemRoot* source = withSource && root->m_Source ? root->m_Source->m_Root : nullptr;
    delete target;
    // Both folders may share one root, which must be deleted once.
    if (source != target)
        delete source;
    delete root;
}
