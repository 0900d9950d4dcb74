#pragma once
// Sorting many files at once in the order of one of CItemFile's predicates,
// fast (model/KeyedSort.h): each file's key made once, the folder paths and
// owners ranked once, and the names collated only where the order needs them
// (a tie of the first key, or a name order), their ranks kept by the analysis
// for the next sort (model/NameRankCache.h). The result is the order the
// member predicate gives (ties, which only equal keys have, may come in any
// order).
#include <cstdint>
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
    // Size (on disk), then name, then folder: the size columns of lists of
    // files from many folders.
    SizeFolder,
    DiskSizeFolder,
};

// The member predicate of an order, for checks and small lists.
bool FileLess(EFileOrder order, const CItemFile* a, const CItemFile* b);

// Sorts ascending, or descending (the reverse of ascending).
void SortFiles(std::vector<CItemFile*>& files, EFileOrder order, bool descending = false);
// The same order as indexes into files (sorted[0] the first file's index);
// diskSizes, when given, stands for the files' sizes on disk, one per file
// (the capacity rows' own).
std::vector<uint32_t> SortedOrder(const std::vector<CItemFile*>& files, EFileOrder order, bool descending,
                                  const uint64_t* diskSizes = nullptr);
