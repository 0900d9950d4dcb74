#pragma once
// A folder of the name-filter mirror: the main window shows the analysis as if
// it held only the files whose names match a pattern. Every real folder has one
// mirror folder in the same place; it lists and totals only its real folder's
// matching files (the real objects, shared, never freed here) and keeps the
// real folder count. Anything that acts on the real tree (re-analysis, delete)
// goes through GetRealFolder(); DeleteContents refuses to act on a mirror folder.
#include "ItemFolder.h"

class CFilterItemFolder : public CItemFolder {
public:
    CFilterItemFolder(CItemRoot* root, CItemFolder* realFolder);
    ~CFilterItemFolder() override;

    CItemFolder* GetRealFolder() override { return m_RealFolder; }

    CItemFolder* m_RealFolder = nullptr; // not owned
};

// Builds the mirror of the real top folder for patterns (";"-separated
// wildcards, case-insensitive): a new root with copies of the real analysis's
// version fields, drive values and date, whose top folder mirrors real's.
// Sets m_FilterParent of every matching file. The caller owns the result.
CItemRoot* BuildFilterMirror(const CItemRoot& real, const QString& patterns);
