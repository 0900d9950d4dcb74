/*
 * Answers questions about the folder and file tree for display and lookup: finding nodes by path,
 * summing files, and turning sizes, shares, dates and attributes into texts. The queries read the
 * nodes directly and keep no state of their own; only the icon getters write, storing their result
 * in the folder. Percentages run through AnalysisBase, which picks the divisor from the basis or
 * leaves it to the caller, then through SharePercent and, for texts, PercentText. Folder totals
 * are read with relaxed atomic loads, so two totals read one after the other need not belong to
 * the same moment while another thread updates them.
 */
#include "TreeQueries.h"

#include "ItemFile.h"
#include "ItemFolder.h"
#include "ItemRoot.h"
#include "globalhelper.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

uint64_t SizeOf(const CItemFolder& folder) {
    return folder.m_Size.load(std::memory_order_relaxed);
}

// Climbs to the folder that has no parent. A null folder comes back as null, which the caller has
// to handle.
const CItemFolder* TopFolderOf(const CItemFolder* folder) {
    while (folder && folder->m_Parent)
        folder = folder->m_Parent;
    return folder;
}

// The drive bases and the top folder; false for any other basis.
bool AnalysisBase(const CItemFolder* folder, int basis, uint64_t& base) {
    // A known basis returns true even when no root or top folder is found. The base is then 0 and
    // replaces the caller's own fallback.
    switch (basis) {
    case PERDISP_DRIVE_CAPACITY:
        base = folder && folder->m_Root ? folder->m_Root->m_DiskTotal : 0;
        return true;
    case PERDISP_DRIVE_USED:
        base = folder && folder->m_Root ? folder->m_Root->m_DiskUsed : 0;
        return true;
    case PERDISP_ANALYZED_SIZE: {
        const CItemFolder* top = TopFolderOf(folder);
        base = top ? SizeOf(*top) : 0;
        return true;
    }
    default:
        // The base is not written here, so a caller that passes an unset variable must assign it
        // before use.
        return false;
    }
}

QString PercentText(double share) {
    return FormatShare(share) + QLatin1String(" %");
}

// The range test relies on the time kinds being consecutive numbers from last write to last
// access. Only a kind within it reaches GetTime.
COleDateTime TimeOfKind(const CItemFile& file, int kind, bool& known) {
    known = kind >= model::TIMEKIND_LAST_WRITE && kind <= model::TIMEKIND_LAST_ACCESS;
    return known ? file.GetTime(kind) : COleDateTime();
}

QString PeriodText(const CItemFile& file, int kind, const char* format) {
    bool known;
    const COleDateTime t = TimeOfKind(file, kind, known);
    // An unknown kind gives an empty text, while a known kind with an unset date is left to
    // FormatDateTime.
    return known ? FormatDateTime(t, format) : QString();
}

// The letters of a file's attributes with their bits, in display order.
struct AttributeLetter {
    char letter;
    int bit;
};
// This order is shared by the attribute text and the difference text. A new entry also lengthens
// what WriteAttributeText can write, so its callers' buffers must have room for it.
constexpr AttributeLetter kAttributeLetters[] = {
    {'R', ITEMATTR_READONLY}, {'H', ITEMATTR_HIDDEN}, {'S', ITEMATTR_SYSTEM}, {'A', ITEMATTR_ARCHIVE}};

// Fills both icon fields in one go. In them -1 means "not asked yet" and -2 "asked, none found",
// so a failed lookup is not repeated. A null lookup also stores -2, after which a later call with
// a real lookup no longer asks.
void LookUpIcons(CItemFolder& folder, FolderIconLookup lookup) {
    int closed = -1, open = -1;
    if (lookup)
        lookup(GetIconLookupName(folder), &closed, &open);
    folder.m_IconIndex = closed == -1 ? -2 : closed;
    folder.m_OpenIconIndex = open == -1 ? -2 : open;
}

} // namespace

QString DriveNameIn(const std::vector<platform::CVolume>& volumes, const QString& path) {
    platform::CVolume volume;
    return platform::FindVolumeIn(volumes, path, volume) ? volume.mountPoint : QString();
}

// Lists the volumes anew on each call. For many paths, fetch the list once and use DriveNameIn.
QString GetDriveName(const CItemFolder& folder) {
    return DriveNameIn(platform::ListVolumes(), folder.GetFullPath());
}

CItemFolder* FindFolder(CItemFolder& folder, const QString& path) {
    const std::string target = platform::QStringToName(path);
    const std::string start = folder.GetFullPathBytes();
    // Compares bytes only, so a start of "/home" also lets "/homework" through; the separator test
    // in the loop drops it.
    if (target.compare(0, start.size(), start) != 0)
        return nullptr;
    // A folder can hold path in its subtree only when its own path is a prefix
    // of path at a "/": walk down those alone, in depth-first order, so that
    // the first match is the one a full search would find (a loaded tree may
    // repeat a name). Each entry: a folder and where its path ends in target.
    std::vector<std::pair<CItemFolder*, size_t>> pending{{&folder, start.size()}};
    // For "/home/ann" from the top folder "/", the first end is 1. The component "home" moves it
    // to 5, the "/" there is skipped, and "ann" moves it to 9, the length of the target, so that
    // folder is returned.
    while (!pending.empty()) {
        auto [current, end] = pending.back();
        pending.pop_back();
        if (end == target.size())
            return current;
        size_t begin = end;
        // As GetFullPathBytes joins: no "/" after an empty path or a root "/".
        if (begin > 0 && target[begin - 1] != '/') {
            // Reading target[begin] is within bounds, because a path that ends at the target's end
            // has already returned.
            if (target[begin] != '/')
                continue;
            ++begin;
        }
        const size_t slash = target.find('/', begin);
        const std::string_view component = std::string_view(target).substr(
            begin, slash == std::string::npos ? std::string::npos : slash - begin);
        if (component.empty())
            continue; // "a//b" or a trailing "/": no name is empty
        const size_t next = begin + component.size();
        // Pushed in reverse because the vector is used as a stack: the first matching child is
        // then popped first, and its whole branch is tried before a later child of the same name.
        for (auto it = current->m_Folders.rbegin(); it != current->m_Folders.rend(); ++it) {
            if ((*it)->GetNameBytes() == component)
                pending.emplace_back(*it, next);
        }
    }
    return nullptr;
}

// Null when either the folder or the file is missing. The name is converted to bytes once and
// compared exactly, so case matters, and the first match wins.
CItemFile* FindFile(CItemFolder& folder, const QString& folderPath, const QString& name) {
    CItemFolder* found = FindFolder(folder, folderPath);
    if (!found)
        return nullptr;
    const std::string bytes = platform::QStringToName(name);
    for (CItemFile* file : found->m_Files) {
        if (file->GetNameBytes() == bytes)
            return file;
    }
    return nullptr;
}

bool ExistsOnDisk(const CItemFolder& folder) {
    return FolderExists(folder.GetFullPath()) != 0;
}

QString FindExtension(const QString& name) {
    // A leading dot marks a hidden file here, not an extension (".bashrc"),
    // and a dot at the end starts none ("notes.").
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot gives -1, which the same test catches. The result keeps its dot and
    // only the last part counts: "a.tar.gz" gives ".GZ".
    return dot <= 0 || dot + 1 == name.size() ? QString() : name.mid(dot).toUpper();
}

QString GetExtension(const CItemFile& file) {
    return FindExtension(file.GetName());
}

// Counts the files directly in the folder, not those of its subfolders; 0 when it has none.
uint64_t GetFilesSize(const CItemFolder& folder) {
    uint64_t sum = 0;
    for (const CItemFile* file : folder.m_Files)
        sum += file->m_Size;
    return sum;
}

uint64_t GetFilesDiskSize(const CItemFolder& folder) {
    uint64_t sum = 0;
    for (const CItemFile* file : folder.m_Files)
        sum += file->m_DiskSize;
    return sum;
}

// For any basis AnalysisBase does not know, the share is taken of the parent folder's size.
double GetPercent(const CItemFolder& folder, int basis) {
    uint64_t base;
    if (!AnalysisBase(&folder, basis, base))
        base = SizeOf(folder.m_Parent ? *folder.m_Parent : folder); // the top folder: its own base
    return SharePercent(SizeOf(folder), base);
}

// The fallback base is the folder's own size, so the result tells how much of the folder lies in
// its direct files.
double GetFilesPercent(const CItemFolder& folder, int basis) {
    uint64_t base;
    if (!AnalysisBase(&folder, basis, base))
        base = SizeOf(folder);
    return SharePercent(GetFilesSize(folder), base);
}

// The base passed in counts only when AnalysisBase does not know the basis; otherwise it is
// replaced, with 0 if the file has no parent.
double GetPercent(const CItemFile& file, int basis, uint64_t base) {
    uint64_t analysisBase;
    if (AnalysisBase(file.m_Parent, basis, analysisBase))
        base = analysisBase;
    return SharePercent(file.m_Size, base);
}

QString GetPercentText(const CItemFolder& folder, int basis) {
    return PercentText(GetPercent(folder, basis));
}

QString GetFilesPercentText(const CItemFolder& folder, int basis) {
    return PercentText(GetFilesPercent(folder, basis));
}

QString GetPercentText(const CItemFile& file, int basis, uint64_t base) {
    return PercentText(GetPercent(file, basis, base));
}

QString GetSizeText(const CItemFolder& folder, int unit, int separators) {
    return FormatSize(unit, separators, SizeOf(folder));
}

QString GetDiskSizeText(const CItemFolder& folder, int unit, int separators) {
    return FormatSize(unit, separators, folder.m_DiskSize.load(std::memory_order_relaxed));
}

QString GetLastWriteTimeText(const CItemFolder& folder) {
    return FormatDateTime(folder.GetLastWriteTime());
}
QString GetCreationTimeText(const CItemFolder& folder) {
    return FormatDateTime(folder.GetCreationTime());
}
QString GetLastAccessTimeText(const CItemFolder& folder) {
    return FormatDateTime(folder.GetLastAccessTime());
}
QString GetLastWriteTimeText(const CItemFile& file) {
    return FormatDateTime(file.GetLastWriteTime());
}
QString GetCreationTimeText(const CItemFile& file) {
    return FormatDateTime(file.GetCreationTime());
}
QString GetLastAccessTimeText(const CItemFile& file) {
    return FormatDateTime(file.GetLastAccessTime());
}

QString GetDayText(const CItemFile& file, int kind) {
    return PeriodText(file, kind, "%Y/%m/%d");
}
QString GetMonthText(const CItemFile& file, int kind) {
    return PeriodText(file, kind, "%Y/%m");
}
QString GetYearText(const CItemFile& file, int kind) {
    return PeriodText(file, kind, "%Y");
}

// Writes no terminating zero and returns the position after the last letter. The buffer needs room
// for five characters: the four letters of the table and "C".
char* WriteAttributeText(char* out, const CItemFile& file) {
    for (const AttributeLetter& a : kAttributeLetters) {
        if (file.m_Attributes & a.bit)
            *out++ = a.letter;
    }
    if (file.GetCompressed())
        *out++ = 'C';
    return out;
}

QString GetAttributeText(const CItemFile& file) {
    char letters[8];
    return QString::fromLatin1(letters, WriteAttributeText(letters, file) - letters);
}

// Signs are seen from file: "+" for what only it has, "-" for what only other has. A file with R
// and A against one with H and A gives "+R-H".
QString GetAttributeDiffText(const CItemFile& file, const CItemFile& other) {
    QString text;
    for (const AttributeLetter& a : kAttributeLetters) {
        const bool mine = (file.m_Attributes & a.bit) != 0;
        if (mine != ((other.m_Attributes & a.bit) != 0)) {
            text += QLatin1Char(mine ? '+' : '-');
            text += QLatin1Char(a.letter);
        }
    }
    // Reduced to yes or no first, so two different nonzero values do not count as a change.
    const bool compressed = file.GetCompressed() != 0, wasCompressed = other.GetCompressed() != 0;
    if (compressed && !wasCompressed)
        text += QLatin1String("+C");
    else if (wasCompressed && !compressed)
        text += QLatin1String("-C");
    return text.isEmpty() ? LoadResString(IDS_NO_CHANGE) : text;
}

// Each weight is larger than all lower ones together, so the highest differing attribute decides:
// system alone is 16, the other four at once 8 + 4 + 2 + 1 = 15. Different combinations never
// share a key.
int GetAttributeSortKey(const CItemFile& file) {
    const int a = file.m_Attributes;
    return ((a & ITEMATTR_SYSTEM) ? 16 : 0) + ((a & ITEMATTR_READONLY) ? 8 : 0) +
           ((a & ITEMATTR_HIDDEN) ? 4 : 0) + (file.GetCompressed() ? 2 : 0) +
           ((a & ITEMATTR_ARCHIVE) ? 1 : 0);
}

QString GetToolTipText(const CItemFolder& folder, int unit, int separators) {
    // All values go into one arg call, which replaces the markers in a single pass, so a "%"
    // inside an inserted text is not taken for a marker. The third value counts direct files; the
    // fourth is the folder's m_FileCount.
    return QStringLiteral("サイズ: %1\nディスク上サイズ: %2\nファイル数: %3\n全ファイル数: %4\n作成日時: %5")
        .arg(FormatSizeWithUnit(unit, separators, SizeOf(folder)),
             FormatSizeWithUnit(unit, separators, folder.m_DiskSize.load(std::memory_order_relaxed)),
             FormatCount(separators, int32_t(folder.m_Files.size())),
             FormatCountU(separators, folder.m_FileCount.load(std::memory_order_relaxed)),
             GetCreationTimeText(folder));
}

QString GetFilesToolTipText(const CItemFolder& folder, int unit, int separators) {
    return QStringLiteral("サイズ: %1\nディスク上サイズ: %2\nファイル数: %3")
        .arg(FormatSizeWithUnit(unit, separators, GetFilesSize(folder)),
             FormatSizeWithUnit(unit, separators, GetFilesDiskSize(folder)),
             FormatCount(separators, int32_t(folder.m_Files.size())));
}

QString GetToolTipText(const CItemFile& file, int unit, int separators) {
    return QStringLiteral("サイズ: %1\nディスク上サイズ: %2\n更新日時: %3")
        .arg(FormatSizeWithUnit(unit, separators, file.m_Size),
             FormatSizeWithUnit(unit, separators, file.m_DiskSize), GetLastWriteTimeText(file));
}

// Only a top folder gives its path; every other folder gives an empty name to the lookup.
QString GetIconLookupName(const CItemFolder& folder) {
    return folder.m_Parent ? QString() : folder.GetFullPath();
}

// The folder is not const because the first call stores the result in it.
int GetIconIndex(CItemFolder& folder, FolderIconLookup lookup) {
    if (folder.m_IconIndex == -1)
        LookUpIcons(folder, lookup);
    return folder.m_IconIndex;
}

// Whichever of the two getters runs first fills both fields, so the other one finds its value
// ready.
int GetOpenIconIndex(CItemFolder& folder, FolderIconLookup lookup) {
    if (folder.m_OpenIconIndex == -1)
        LookUpIcons(folder, lookup);
    return folder.m_OpenIconIndex;
}
