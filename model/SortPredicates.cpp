// The sort predicates of folder and file nodes. Each compares one key and, on a
// tie, falls to its fixed tie-break; the comparisons are total preorders
// (SortKeys.h), so every predicate is a strict weak order.
#include "ItemFile.h"
#include "ItemFolder.h"
#include "SortKeys.h"
#include "TreeQueries.h"

using model::CompareDate;
using model::CompareNumber;
using model::CompareText;

namespace {

// "first key, then tie-break": a decided comparison wins, a tie asks the next.
template <class Next> bool LessThen(int c, Next next) {
    // The tie-break comes as a callable, not as a value, so its work, such as building two full
    // paths, is done only when the first key ties.
    return c != 0 ? c < 0 : next();
}

int ByName(const CItemFolder* a, const CItemFolder* b) {
    return CompareText(a->GetName(), b->GetName());
}
int ByPath(const CItemFolder* a, const CItemFolder* b) {
    return CompareText(a->GetFullPath(), b->GetFullPath());
}
int ByName(const CItemFile* a, const CItemFile* b) {
    return CompareText(a->GetName(), b->GetName());
}
int ByFolder(const CItemFile* a, const CItemFile* b) {
    // Different parents still go on to the text comparison, which gives 0 as well when both paths
    // read the same.
    if (a->m_Parent == b->m_Parent)
        return 0; // one folder: no need to build its path twice
    return CompareText(a->GetFolderPath(), b->GetFolderPath());
}

} // namespace

// The name is the only key, so two folders of the same name under different parents tie, and
// std::sort may leave them in either order. LessByPath is the one to use where that matters.
bool CItemFolder::LessByName(const CItemFolder* o) const {
    return ByName(this, o) < 0;
}
bool CItemFolder::LessByPath(const CItemFolder* o) const {
    return ByPath(this, o) < 0;
}
bool CItemFolder::LessByFilesSize(const CItemFolder* o) const {
    // The key is the sum over the files directly in the folder, not its m_Size. It is added up
    // anew on both sides of every comparison, so the cost of a sort grows with the number of files
    // too.
    return LessThen(CompareNumber(GetFilesSize(*this), GetFilesSize(*o)), [&] { return LessByPath(o); });
}
bool CItemFolder::LessByFilesDiskSize(const CItemFolder* o) const {
    return LessThen(CompareNumber(GetFilesDiskSize(*this), GetFilesDiskSize(*o)),
                    [&] { return LessByPath(o); });
}
bool CItemFolder::LessByLastWrite(const CItemFolder* o) const {
    // Ascending order puts folders without a valid date last. Two of them with the same status tie
    // on the date and go by name.
    return LessThen(CompareDate(GetLastWriteTime(), o->GetLastWriteTime()), [&] { return LessByName(o); });
}
bool CItemFolder::LessByLastWritePath(const CItemFolder* o) const {
    // Same key as LessByLastWrite, but the path breaks the tie, which also separates folders of
    // one name that lie in different places.
    return LessThen(CompareDate(GetLastWriteTime(), o->GetLastWriteTime()), [&] { return LessByPath(o); });
}
bool CItemFolder::LessByCreation(const CItemFolder* o) const {
    return LessThen(CompareDate(GetCreationTime(), o->GetCreationTime()), [&] { return LessByName(o); });
}
bool CItemFolder::LessByCreationPath(const CItemFolder* o) const {
    return LessThen(CompareDate(GetCreationTime(), o->GetCreationTime()), [&] { return LessByPath(o); });
}
bool CItemFolder::LessByAccess(const CItemFolder* o) const {
    return LessThen(CompareDate(GetLastAccessTime(), o->GetLastAccessTime()), [&] { return LessByName(o); });
}
bool CItemFolder::LessByAccessPath(const CItemFolder* o) const {
    return LessThen(CompareDate(GetLastAccessTime(), o->GetLastAccessTime()), [&] { return LessByPath(o); });
}
bool CItemFolder::LessByOwner(const CItemFolder* o) const {
    // Folders of one owner form a block that is in path order within itself.
    return LessThen(CompareText(GetOwner(), o->GetOwner()), [&] { return LessByPath(o); });
}

bool CItemFile::LessByName(const CItemFile* o) const {
    return ByName(this, o) < 0;
}
bool CItemFile::LessBySize(const CItemFile* o) const {
    // Two files of 10 bytes named "a" and "b" tie on the size, so LessByName decides. With equal
    // names as well the result is false both ways, as std::sort requires of equal elements.
    return LessThen(CompareNumber(m_Size, o->m_Size), [&] { return LessByName(o); });
}
bool CItemFile::LessByDiskSize(const CItemFile* o) const {
    return LessThen(CompareNumber(m_DiskSize, o->m_DiskSize), [&] { return LessByName(o); });
}
bool CItemFile::LessByLastWrite(const CItemFile* o) const {
    return LessThen(CompareDate(GetLastWriteTime(), o->GetLastWriteTime()), [&] { return LessByName(o); });
}
bool CItemFile::LessByCreation(const CItemFile* o) const {
    return LessThen(CompareDate(GetCreationTime(), o->GetCreationTime()), [&] { return LessByName(o); });
}
bool CItemFile::LessByAccess(const CItemFile* o) const {
    return LessThen(CompareDate(GetLastAccessTime(), o->GetLastAccessTime()), [&] { return LessByName(o); });
}
bool CItemFile::LessByAttribute(const CItemFile* o) const {
    // Compares the weighted number of the attributes, not the letters shown for them, so the order
    // is not the alphabetical one of the attribute texts.
    return LessThen(CompareNumber(GetAttributeSortKey(*this), GetAttributeSortKey(*o)),
                    [&] { return LessByName(o); });
}
bool CItemFile::LessByOwner(const CItemFile* o) const {
    return LessThen(CompareText(GetOwner(), o->GetOwner()), [&] { return LessByName(o); });
}
bool CItemFile::LessByFolder(const CItemFile* o) const {
    // Files of one folder all tie here. Only the callers that add a name comparison give them an
    // order among themselves.
    return ByFolder(this, o) < 0;
}
bool CItemFile::LessByNameFolder(const CItemFile* o) const {
    // The chain ends in LessByFolder, which looks at the path alone. It must not fall back to a
    // predicate that comes here again, or a full tie would recurse without end.
    return LessThen(ByName(this, o), [&] { return LessByFolder(o); });
}
bool CItemFile::LessByFolderName(const CItemFile* o) const {
    // The reverse key order of LessByNameFolder: files stay together by folder and are in name
    // order inside it.
    return LessThen(ByFolder(this, o), [&] { return LessByName(o); });
}
bool CItemFile::LessByLastWriteFolder(const CItemFile* o) const {
    // Three keys in effect: the date, then the name, then the folder path, which is built only
    // when the first two tie.
    return LessThen(CompareDate(GetLastWriteTime(), o->GetLastWriteTime()),
                    [&] { return LessByNameFolder(o); });
}
bool CItemFile::LessByCreationFolder(const CItemFile* o) const {
    return LessThen(CompareDate(GetCreationTime(), o->GetCreationTime()),
                    [&] { return LessByNameFolder(o); });
}
bool CItemFile::LessByAccessFolder(const CItemFile* o) const {
    return LessThen(CompareDate(GetLastAccessTime(), o->GetLastAccessTime()),
                    [&] { return LessByNameFolder(o); });
}
bool CItemFile::LessByAttributeFolder(const CItemFile* o) const {
    return LessThen(CompareNumber(GetAttributeSortKey(*this), GetAttributeSortKey(*o)),
                    [&] { return LessByNameFolder(o); });
}
bool CItemFile::LessByOwnerFolder(const CItemFile* o) const {
    // The inner LessThen spells out what LessByNameFolder does, so a change to that tie-break has
    // to be made here too to keep the predicates alike.
    return LessThen(CompareText(GetOwner(), o->GetOwner()),
                    [&] { return LessThen(ByName(this, o), [&] { return LessByFolder(o); }); });
}
