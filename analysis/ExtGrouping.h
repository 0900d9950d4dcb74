#pragma once
// The size by extension: the files of a folder (or of its whole subtree)
// grouped by their extension key (GetExtension, model/TreeQueries.h: ".TXT",
// empty for a name without one), one row per key with the count and the sums
// of the sizes and sizes on disk; and the files of one key.
//
//   CExtGrouping g = GroupByExtension(*folder, subDir);
//   CFileSelection files = CollectExtFiles(*folder, subDir, row->m_Ext);
//
// One pass over the files with one lookup per file, by the name's bytes
// after its last dot, so that no text is made per file: a million files
// group in well under a second. The rows come in no particular order (the
// list sorts them); their type names are left empty for the window to ask
// the desktop.
//
// No window and no shared state; reads the tree, which must not change meanwhile.
#include "analysis/SubtreeFiles.h"
#include "model/ItemExt.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct CExtGrouping {
    std::vector<std::unique_ptr<CItemExt>> m_Rows;
    uint64_t m_TotalSize = 0; // the sizes of every file grouped
};

CExtGrouping GroupByExtension(const CItemFolder& folder, bool subDir);

// The files whose extension key equals key ignoring case, in the walk's
// order (SubtreeFiles.h): as many as the key's row counts, as large together.
CFileSelection CollectExtFiles(const CItemFolder& folder, bool subDir, const QString& key);
