#pragma once
// The address bar's entries on the compare side: the chain of pairs from the
// top pair down to the pair shown, each with its name, full path and folder
// icon (the source's, the saved folder's for a pair only the saved analysis
// has), indented by its place in the chain; and the pair a typed path names.
#include "views/AddressDlgBar.h"

#include <vector>

class CCompareItemFolder;

std::vector<CAddressEntry> CompareAddressEntries(CCompareItemFolder* pair);
// The pair below top (top included) whose full path is path, exactly or else
// ignoring case; 0 when none.
LPARAM FindComparePath(CCompareItemFolder* top, const QString& path);
