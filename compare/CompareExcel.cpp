// The pair sheets of the spreadsheet export (compare/CompareExcel.h), as
// sources of CExcel's common sheet sequence with two rows per item.
#include "compare/CompareExcel.h"

#include "compare/CompareDiff.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "export/Excel.h"
#include "export/ExcelSheetColumns.h"
#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>
#include <optional>

namespace {

constexpr unsigned IDS_COMP_FOLDER_SHEET = 228; // "比較フォルダ"
constexpr unsigned IDS_COMP_FILE_SHEET = 229;   // "比較ファイル"

using excel::ColumnOf;
using excel::PercentText;
using namespace excel::cols;

// Columns by id of the compare folder layout (21) and the compare file layout (19).
constexpr std::array<CExcelColumn, 21> kFolderColumns = {
    kName,   kShare,  kAuto,   kAuto,  kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kBytes, kBytes, kBytes, kBytes,  kTime,   kTime,   kTime,
};
// The position is the column id: 0 name, 1 share, 2 to 13 the sizes, two per unit, then the
// remaining columns. It must stay in step with the ids that Text and Color test below, or a value
// gets another column's format.
constexpr std::array<CExcelColumn, 19> kFileColumns = {
    kName,   kShare,  kAuto,   kAuto,   kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kTime,  kName,  kTime,   kTime,   kName,
};

// The compare sheets' sizes: the fixed units with digit groups.
QString SizeText(int id, uint64_t size, uint64_t diskSize) {
    return excel::SizeText(id, size, diskSize, true);
}

// The colours of a pair's cell from the sides' values; Inc and Dec are the
// settings' colours.
struct CPairColors {
    // Both are setting colours: inc marks a source that is larger, later or alone, dec a target
    // that is.
    uint32_t inc, dec;

    // One side only: its colour; both: by the values' order.
    template <class T>
    std::optional<uint32_t> Of(bool hasSource, bool hasTarget, const T& source, const T& target) const {
        // Presence decides before the values do, so a source-only file of 0 bytes still gets the
        // inc colour. Callers may therefore pass any value for a missing side.
        if (hasSource != hasTarget)
            return hasSource ? inc : dec;
        // The flags are equal from here on, so no source means that neither side exists.
        if (!hasSource || source == target)
            return std::nullopt;
        return source > target ? inc : dec;
    }
    // Names: only by which side is there.
    std::optional<uint32_t> OfPresence(bool hasSource, bool hasTarget) const {
        // With both sides there, or neither, a name says nothing about a difference and stays
        // uncoloured.
        if (hasSource == hasTarget)
            return std::nullopt;
        return hasSource ? inc : dec;
    }
    // Dates: later is larger; the comparison's time equality (within half a
    // second, as the texts show no more) counts as equal, and a date that is
    // not valid on either side gives no colour.
    std::optional<uint32_t> OfTimes(bool hasSource, bool hasTarget, const COleDateTime& source,
                                    const COleDateTime& target) const {
        if (hasSource != hasTarget)
            return hasSource ? inc : dec;
        // The status tests come before the comparison, so that only the day values of valid dates
        // are ordered below. A missing source ends the test before either date is looked at.
        if (!hasSource || source.GetStatus() != COleDateTime::valid ||
            target.GetStatus() != COleDateTime::valid || compare::IsSameTime(source, target))
            return std::nullopt;
        // The continuous scale is needed for dates before the epoch: -1.75 is later than -1.25
        // although the stored number is smaller.
        return compare::ContinuousDays(source) > compare::ContinuousDays(target) ? inc : dec;
    }
};

using FolderTime = COleDateTime (CItemFolder::*)() const;
using FileTime = COleDateTime (CItemFile::*)() const;

// Sheet source with one item per child folder pair and a last one, "<Files>", for the files lying
// directly in the pair. SelectItem sets the sides, the name and the kind of item; Text and Color
// only read that state, so an item must be selected before they are called. Row 0 is the source,
// the other row the target.
class CCompFolderSheet : public CExcelSheetSource {
public:
    CCompFolderSheet(const CCompareItemFolder& pair, int basis, CPairColors colors)
        : m_Pair(pair), m_Basis(basis), m_Colors(colors) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kFolderColumns, id); }
    // The extra item is "<Files>", so a pair without child folders still gives one item. With
    // three child pairs, items 0 to 2 are the children and item 3 is "<Files>".
    size_t ItemCount() const override { return m_Pair.m_Folders.size() + 1; }
    int RowsPerItem() const override { return 2; }
    void SelectItem(size_t item) override {
        const bool files = item >= m_Pair.m_Folders.size();
        m_Files = files;
        // The "<Files>" item uses the sides of the pair itself; m_Files then limits what is read
        // from them to their own files, leaving out the subfolders.
        const CCompareItemFolder& shown = files ? m_Pair : *m_Pair.m_Folders[item];
        m_Source = shown.m_Source;
        m_Target = shown.m_Target;
        m_Name = files ? QStringLiteral("<Files>") : shown.GetFullPath();
    }

    QString Text(int id, int row) override {
        // Answered before the side is looked up, so both rows carry the name even when one side is
        // missing.
        if (id == EXP_NAME)
            return m_Name;
        const CItemFolder* side = row == 0 ? m_Source : m_Target;
        if (!side)
            return {};
        return m_Files ? FilesText(*side, id) : FolderText(*side, id);
    }

    std::optional<uint32_t> Color(int id) override {
        const bool s = m_Source != nullptr, t = m_Target != nullptr;
        // "<Files>" is a fixed label and not a folder's name, so it takes no presence colour.
        if (id == EXP_NAME)
            return m_Files ? std::nullopt : m_Colors.OfPresence(s, t);
        // Relies on the order of the ids: name, share, sizes and the file count come up to
        // EXP_CDIR_FILES, the totals, folder counts and dates after it. FilesText returns an empty
        // text for the same ids, so an empty cell is not coloured.
        if (m_Files && id > EXP_CDIR_FILES)
            return std::nullopt; // the "<Files>" pair has no value there
        if (id == EXP_PERCENT)
            return m_Colors.Of(s, t, Share(m_Source), Share(m_Target));
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return m_Colors.Of(s, t, Bytes(m_Source, id), Bytes(m_Target, id));
        switch (id) {
        case EXP_CDIR_FILES:
            // Takes the length of the folder's own file list, while the ALLFILES case below reads
            // the counter stored in the folder.
            return m_Colors.Of(s, t, Count(m_Source, &CItemFolder::m_Files),
                               Count(m_Target, &CItemFolder::m_Files));
        case EXP_CDIR_ALLFILES:
            return m_Colors.Of(s, t, s ? uint64_t(m_Source->m_FileCount.load()) : 0,
                               t ? uint64_t(m_Target->m_FileCount.load()) : 0);
        case EXP_CDIR_FOLDERS:
            return m_Colors.Of(s, t, Count(m_Source, &CItemFolder::m_Folders),
                               Count(m_Target, &CItemFolder::m_Folders));
        case EXP_CDIR_ALLFOLDERS:
            return m_Colors.Of(s, t, s ? int64_t(m_Source->m_FolderCount.load()) : 0,
                               t ? int64_t(m_Target->m_FolderCount.load()) : 0);
        case EXP_CDIR_MODIFIED:
            return Times(&CItemFolder::GetLastWriteTime);
        case EXP_CDIR_CREATED:
            return Times(&CItemFolder::GetCreationTime);
        case EXP_CDIR_ACCESSED:
            return Times(&CItemFolder::GetLastAccessTime);
        default:
            return std::nullopt;
        }
    }

private:
    QString FolderText(const CItemFolder& f, int id) const {
        // Relaxed loads give each value whole but set no order between the two.
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, f.m_Size.load(std::memory_order_relaxed),
                            f.m_DiskSize.load(std::memory_order_relaxed));
        switch (id) {
        case EXP_PERCENT:
            return PercentText(GetPercent(f, m_Basis));
        case EXP_CDIR_FILES:
        case EXP_CDIR_ALLFILES:
        case EXP_CDIR_FOLDERS:
        case EXP_CDIR_ALLFOLDERS:
            return excel::FolderCountText(f, id);
        case EXP_CDIR_MODIFIED:
            return GetLastWriteTimeText(f);
        case EXP_CDIR_CREATED:
            return GetCreationTimeText(f);
        case EXP_CDIR_ACCESSED:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

    // Covers the share, the sizes and the file count of the files directly in the folder. A column
    // added here must also get past the id test in Color, or it stays without a colour.
    QString FilesText(const CItemFolder& f, int id) const {
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, GetFilesSize(f), GetFilesDiskSize(f));
        if (id == EXP_PERCENT)
            return PercentText(GetFilesPercent(f, m_Basis));
        if (id == EXP_CDIR_FILES)
            return FormatNumberUNoSep(uint32_t(f.m_Files.size()));
        return {};
    }

    // The 0 for a missing side is never compared, because CPairColors::Of settles one-sided pairs
    // first; the same holds for Bytes and Count.
    double Share(const CItemFolder* f) const {
        if (!f)
            return 0;
        return m_Files ? GetFilesPercent(*f, m_Basis) : GetPercent(*f, m_Basis);
    }
    uint64_t Bytes(const CItemFolder* f, int id) const {
        if (!f)
            return 0;
        // Odd ids are the size on disk, because name and share come before the sizes: id 2 is the
        // automatic size, id 3 its size on disk.
        const bool disk = id % 2 != 0;
        if (m_Files)
            return disk ? GetFilesDiskSize(*f) : GetFilesSize(*f);
        return disk ? f->m_DiskSize.load(std::memory_order_relaxed)
                    : f->m_Size.load(std::memory_order_relaxed);
    }
    // A template over the member pointer, so that the file list and the folder list, whose element
    // types differ, share one null check.
    template <class V> static uint64_t Count(const CItemFolder* f, V CItemFolder::*list) {
        return f ? uint64_t((f->*list).size()) : 0;
    }
    std::optional<uint32_t> Times(FolderTime get) const {
        // The default dates only fill the arguments: OfTimes returns on a missing side before it
        // reads them.
        return m_Colors.OfTimes(m_Source != nullptr, m_Target != nullptr,
                                m_Source ? (m_Source->*get)() : COleDateTime(),
                                m_Target ? (m_Target->*get)() : COleDateTime());
    }

    // A reference: the pair and its list of children must stay unchanged while the sheet is
    // written, since items are found by index.
    const CCompareItemFolder& m_Pair;
    int m_Basis;
    CPairColors m_Colors;
    bool m_Files = false;
    const CItemFolder* m_Source = nullptr;
    const CItemFolder* m_Target = nullptr;
    QString m_Name;
};

// Sheet source with one item per file pair directly in the folder pair. The constructor goes
// through all pairs once to add up each side, because the first row's share already needs the full
// total: with source files of 30 and 10 bytes, the first is measured against 40. After that
// SelectItem chooses the pair that Text and Color read.
class CCompFileSheet : public CExcelSheetSource {
public:
    CCompFileSheet(const CCompareItemFolder& pair, CPairColors colors) : m_Pair(pair), m_Colors(colors) {
        // Each side's share is of that side's files over all the pair's file pairs.
        for (const CCompareItemFile* f : pair.m_Files) {
            if (f->m_Source)
                m_SourceTotal += f->m_Source->m_Size;
            if (f->m_Target)
                m_TargetTotal += f->m_Target->m_Size;
        }
    }

    const CExcelColumn* Column(int id) const override { return ColumnOf(kFileColumns, id); }
    size_t ItemCount() const override { return m_Pair.m_Files.size(); }
    int RowsPerItem() const override { return 2; }
    void SelectItem(size_t item) override {
        const CCompareItemFile& f = *m_Pair.m_Files[item];
        m_Source = f.m_Source;
        m_Target = f.m_Target;
        // The empty strings tell Text to build them anew; left as they were, the previous pair's
        // name and folder would be repeated for this one.
        m_Name.clear();
        m_Folder.clear();
    }

    QString Text(int id, int row) override {
        // Name and folder come from the source where it exists, else from the target, and are the
        // same on both rows.
        const CItemFile* present = m_Source ? m_Source : m_Target;
        if (id == EXP_NAME) {
            // Built when first asked for and kept for the pair's second row, so the name is
            // fetched once and not per row.
            if (m_Name.isEmpty() && present)
                m_Name = present->GetName();
            return m_Name;
        }
        if (id == EXP_CFILE_FOLDER) {
            // Kept in the same way as the name; the source's folder is the one shown when both
            // sides exist.
            if (m_Folder.isEmpty() && present)
                m_Folder = present->GetFolderPath();
            return m_Folder;
        }
        const CItemFile* side = row == 0 ? m_Source : m_Target;
        if (!side)
            return {};
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, side->m_Size, side->m_DiskSize);
        switch (id) {
        case EXP_PERCENT:
            // Each row is measured against its own side's total, so equal sizes can still show
            // different shares.
            return PercentText(Share(side, row == 0 ? m_SourceTotal : m_TargetTotal));
        case EXP_CFILE_MODIFIED:
            return GetLastWriteTimeText(*side);
        case EXP_CFILE_ATTRIBUTE:
            return GetAttributeText(*side);
        case EXP_CFILE_CREATED:
            return GetCreationTimeText(*side);
        case EXP_CFILE_ACCESSED:
            return GetLastAccessTimeText(*side);
        default:
            return {};
        }
    }

    std::optional<uint32_t> Color(int id) override {
        const bool s = m_Source != nullptr, t = m_Target != nullptr;
        // The folder column is coloured like the name: two present sides get no colour, even if
        // their folder paths differ.
        if (id == EXP_NAME || id == EXP_CFILE_FOLDER)
            return m_Colors.OfPresence(s, t);
        // Compares the shares and not the sizes: a file of the same size on both sides is coloured
        // here when the totals differ.
        if (id == EXP_PERCENT)
            return m_Colors.Of(s, t, Share(m_Source, m_SourceTotal), Share(m_Target, m_TargetTotal));
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST) {
            // Same parity as in the folder sheet: odd ids are the size on disk.
            const bool disk = id % 2 != 0;
            auto bytes = [disk](const CItemFile* f) { return f ? (disk ? f->m_DiskSize : f->m_Size) : 0; };
            return m_Colors.Of(s, t, bytes(m_Source), bytes(m_Target));
        }
        switch (id) {
        case EXP_CFILE_MODIFIED:
            return Times(&CItemFile::GetLastWriteTime);
        case EXP_CFILE_ATTRIBUTE:
            // Attributes have no natural larger or smaller, so their sort keys are compared; the
            // colour then only tells which key is higher.
            return m_Colors.Of(s, t, s ? GetAttributeSortKey(*m_Source) : 0,
                               t ? GetAttributeSortKey(*m_Target) : 0);
        case EXP_CFILE_CREATED:
            return Times(&CItemFile::GetCreationTime);
        case EXP_CFILE_ACCESSED:
            return Times(&CItemFile::GetLastAccessTime);
        default:
            return std::nullopt;
        }
    }

private:
    static double Share(const CItemFile* f, uint64_t total) {
        return f ? SharePercent(f->m_Size, total) : 0.0;
    }
    std::optional<uint32_t> Times(FileTime get) const {
        return m_Colors.OfTimes(m_Source != nullptr, m_Target != nullptr,
                                m_Source ? (m_Source->*get)() : COleDateTime(),
                                m_Target ? (m_Target->*get)() : COleDateTime());
    }

    const CCompareItemFolder& m_Pair;
    CPairColors m_Colors;
    uint64_t m_SourceTotal = 0;
    uint64_t m_TargetTotal = 0;
    const CItemFile* m_Source = nullptr;
    const CItemFile* m_Target = nullptr;
    // Empty means not built yet for the selected pair.
    QString m_Name, m_Folder; // built once per pair
};

} // namespace

bool ExportCompFolderFile(CExcel& excel, const CCompareItemFolder* pair, const QString& path, int basis) {
    const CIniData* settings = excel.Settings();
    // Without a pair or settings nothing is written and the result is false.
    if (!pair || !settings)
        return false;
    const CPairColors colors{uint32_t(settings->m_ColCompInc), uint32_t(settings->m_ColCompDec)};
    // Both sources live on this stack frame and the list below holds their addresses, so they must
    // stay in scope until WriteSheets returns. Constructing the file sheet already walks the
    // pair's files for the totals.
    CCompFolderSheet folders(*pair, basis, colors);
    CCompFileSheet files(*pair, colors);
    const std::vector<CExcelSheet> sheets = {
        {LoadResString(IDS_COMP_FOLDER_SHEET), &settings->m_CompFolder, settings->m_CompFolderFixed,
         settings->m_CompFolderLine, &folders},
        {LoadResString(IDS_COMP_FILE_SHEET), &settings->m_CompFile, settings->m_CompFileFixed,
         settings->m_CompFileLine, &files},
    };
    return excel.WriteSheets(sheets, path, true);
}
