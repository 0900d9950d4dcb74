#pragma once
// Sorting many files at once in the order of one of CItemFile's predicates,
// fast: the texts (names, folder paths, owners) are ranked once by collation
// key, so the sort itself compares numbers. The result is the order the member
// predicate gives (ties, which only equal keys have, may come in any order).
#include <vector>

class CItemFile;

enum class EFileOrder {
    Name,
    Size,
    DiskSize,
    LastWrite,
    Creation,
    Access,
    Attribute,
    Owner,
    Folder,
    NameFolder,
    FolderName,
    LastWriteFolder,
    CreationFolder,
    AccessFolder,
    AttributeFolder,
    OwnerFolder,
};

// The member predicate of an order, for checks and small lists.
bool FileLess(EFileOrder order, const CItemFile* a, const CItemFile* b);

// Sorts ascending, or descending (the reverse of ascending).
void SortFiles(std::vector<CItemFile*>& files, EFileOrder order, bool descending = false);
