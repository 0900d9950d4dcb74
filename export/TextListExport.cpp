// The text exports of the analysis windows' lists: one column set each, the
// rows as the list shows them.
#include "export/Text.h"
#include "export/TextFields.h"

#include "model/ExportTitles.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/TreeQueries.h"

namespace {

using namespace textfields;

// Ids 1 to 13 of every list: the share of size in total, then size and disk
// size in six forms (even ids the size, odd ids the size on disk). False for
// other ids.
bool ListSizeField(CTextRow& row, int id, uint64_t size, uint64_t diskSize, uint64_t total) {
    // False sends the caller on to its own columns, so a list's other ids must lie outside the
    // share and size range or they would never be reached.
    if (id == EXP_PERCENT) {
        ShareField(row, size, total); // as the list shows it
        return true;
    }
    if (id < EXP_SIZE_FIRST || id > EXP_SIZE_LAST)
        return false;
    // Integer division puts each even id and the odd id after it on one form: 8 and 9 both give 3
    // (MB), 12 and 13 both give 5 (TB). The parity then picks which of the two figures is written,
    // so renumbering the ids breaks both halves.
    SizeField(row, (id - 2) / 2, id % 2 == 0 ? size : diskSize);
    return true;
}

// A file row's columns, written straight into the line: the name, its share
// of total, sizes (diskSize: the row's size on disk), the folder, the times
// with the attributes and the owner between them.
void FileRowField(const CItemFile& file, uint64_t diskSize, uint64_t total, int id, CTextRow& row,
                  CRowTexts& texts) {
    // The share is taken from the file's own size whatever diskSize the caller passes.
    if (ListSizeField(row, id, file.m_Size, diskSize, total))
        return;
    switch (id) {
    case EXP_NAME:
        // The bytes go in undecoded; QuotedName turns each byte that is not valid UTF-8 into a
        // replacement character and writes a pair of quotes even for an empty name.
        row.QuotedName(file.GetNameBytes());
        break;
    case EXP_FILES_FOLDER:
        // Only the last folder's path is remembered, so a run of files of one folder builds it
        // once, while rows that alternate between folders build it each time. A file without a
        // parent gets "".
        row.QuotedName(texts.Path(file.m_Parent));
        break;
    case EXP_FILES_MODIFIED:
        TimeField(row, file.GetLastWriteTime());
        break;
    case EXP_FILES_ATTRIBUTE:
        row.Figure([&](char* out) { return WriteAttributeText(out, file); });
        break;
    case EXP_FILES_OWNER:
        // Looked up once per owner id and export; the table behind it grows to the highest id seen
        // plus one.
        row.Quoted(texts.Owner(file.GetOwnerId()));
        break;
    case EXP_FILES_CREATED:
        TimeField(row, file.GetCreationTime());
        break;
    case EXP_FILES_ACCESSED:
        TimeField(row, file.GetLastAccessTime());
        break;
    // Writing nothing leaves the field empty: its separator stays owed and appears only if a later
    // field of the line has text.
    default:
        break;
    }
}

// Sums taken once, before the first row is written.
template <class Row, class SizeOf> uint64_t TotalOf(const std::vector<Row*>& rows, SizeOf&& sizeOf) {
    // The rows must hold no null pointer, and a row given twice counts twice.
    uint64_t total = 0;
    for (const Row* row : rows)
        total += sizeOf(*row);
    return total;
}

// A totals list (extensions, periods): its key, share and sizes, its file
// count (the same id in both), and what more(row, id, field) writes.
template <class Row, class Key, class More>
bool ExportTotals(CText& text, const std::vector<CExportData>& columns, const std::vector<Row*>& rows,
                  const QString& path, int separatorKind, Key key, More more) {
    // The row code below tests EXP_EXT_FILES for both lists; if the two ids drifted apart, the
    // period export would put its file count under the wrong title.
    static_assert(int(EXP_EXT_FILES) == EXP_PERIOD_FILES);
    if (!text.Begin(columns, path, separatorKind, rows.size()))
        return false;
    // Each line carries a share, so the whole sum has to be known before the first one is written:
    // rows of 30 and 10 bytes give a total of 40 and shares of 75% and 25%.
    const uint64_t total = TotalOf(rows, [](const Row& r) { return r.m_Size; });
    for (const Row* r : rows) {
        const bool ok = text.WriteFields([&](int id, CTextRow& row) {
            if (ListSizeField(row, id, r->m_Size, r->m_DiskSize, total))
                return;
            // The count is taken as unsigned 32 bits, so it is written as 0 to 4294967295 and
            // never with a minus sign.
            if (id == EXP_NAME)
                key(*r, row);
            else if (id == EXP_EXT_FILES)
                CountField(row, uint32_t(r->m_FileCount));
            else
                more(*r, id, row);
        });
        // WriteFields also returns false when the progress asked to stop; the error is recorded by
        // then, so the loop just ends.
        if (!ok)
            return false;
    }
    return text.End();
}

} // namespace

// Without settings the && stops before Begin and no file is touched. The extension is quoted only
// if its text needs it, and an empty one leaves the field empty, while the type name gets quotes
// even when empty.
bool CText::ExportExt(const std::vector<CItemExt*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportTotals(
                            *this, m_IniData->m_Option3TExt, rows, path, separatorKind,
                            [](const CItemExt& ext, CTextRow& row) { row.Plain(ext.m_Ext); },
                            [](const CItemExt& ext, int id, CTextRow& row) {
                                if (id == EXP_EXT_TYPE)
                                    row.Quoted(ext.m_TypeName);
                            });
}

// A period has no columns beyond those ExportTotals writes itself, so its last function writes
// nothing and any other id gives an empty field.
bool CText::ExportPeriod(const std::vector<CItemPeriod*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportTotals(
                            *this, m_IniData->m_Option3TPeriod, rows, path, separatorKind,
                            [](const CItemPeriod& period, CTextRow& row) { row.Plain(period.m_Period); },
                            [](const CItemPeriod&, int, CTextRow&) {});
}

// The file lists that come here differ only in the column set passed in; a new file column
// therefore belongs in FileRowField, where they all get it.
bool CText::ExportFiles(const std::vector<CExportData>& columns, const std::vector<CItemFile*>& rows,
                        const QString& path, int separatorKind) {
    if (!Begin(columns, path, separatorKind, rows.size()))
        return false;
    const uint64_t total = TotalOf(rows, [](const CItemFile& f) { return f.m_Size; });
    // Made anew for each export because the path is remembered by folder pointer alone; kept
    // longer, it could return the old path for a changed tree.
    CRowTexts texts;
    for (const CItemFile* file : rows)
        if (!WriteFields(
                [&](int id, CTextRow& row) { FileRowField(*file, file->m_DiskSize, total, id, row, texts); }))
            return false;
    // With no rows the loop is skipped and the export still completes, as a file with just the
    // header line.
    return End();
}

bool CText::ExportExtFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TExtFile, rows, path, separatorKind);
}

bool CText::ExportPeriodFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TPeriodFile, rows, path, separatorKind);
}

bool CText::ExportRnk(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TRnk, rows, path, separatorKind);
}

bool CText::ExportDirRnkFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TDirRnkFile, rows, path, separatorKind);
}

bool CText::ExportFind(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TFind, rows, path, separatorKind);
}

bool CText::ExportCapacity(const std::vector<CItemFileCapacity*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TCapacity, path, separatorKind, rows.size()))
        return false;
    // Excluded rows are written too and count in the total.
    const uint64_t total = TotalOf(rows, [](const CItemFileCapacity& r) { return r.m_File->m_Size; });
    CRowTexts texts;
    for (const CItemFileCapacity* capacity : rows)
        if (!WriteFields([&](int id, CTextRow& row) {
                // Size and share come from the file and the size on disk from the row, so the
                // row's rounding shows in the odd size ids only.
                FileRowField(*capacity->m_File, capacity->m_DiskSize, total, id, row, texts);
            }))
            return false;
    return End();
}

bool CText::ExportDirRnk(const std::vector<CItemFolder*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TDirRnk, path, separatorKind, rows.size()))
        return false;
    // A ranked folder stands for its own files: their sizes, computed once.
    std::vector<std::pair<uint64_t, uint64_t>> sizes;
    // Filled in the order of rows, so sizes[i] belongs to rows[i] in the loop that writes.
    sizes.reserve(rows.size());
    uint64_t total = 0;
    for (const CItemFolder* folder : rows) {
        // One row may ask for these figures in up to thirteen columns, and the total needs them
        // all beforehand, hence a pass of its own.
        sizes.emplace_back(GetFilesSize(*folder), GetFilesDiskSize(*folder));
        // Because subfolders are left out, a folder listed beside its parent is not counted twice.
        total += sizes.back().first;
    }
    CRowTexts texts;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CItemFolder& folder = *rows[i];
        const bool ok = WriteFields([&](int id, CTextRow& row) {
            if (ListSizeField(row, id, sizes[i].first, sizes[i].second, total))
                return;
            switch (id) {
            case EXP_NAME:
                // Built directly, since the remembered path helps only when neighbouring rows
                // share a folder.
                row.QuotedName(folder.GetFullPathBytes());
                break;
            case EXP_DIRRNK_FILES:
                // Files directly in the folder, matching its sizes; those in subfolders are not
                // counted.
                CountField(row, int32_t(folder.m_Files.size()));
                break;
            case EXP_DIRRNK_MODIFIED:
                TimeField(row, folder.GetLastWriteTime());
                break;
            case EXP_DIRRNK_OWNER:
                row.Quoted(texts.Owner(folder.GetOwnerId()));
                break;
            case EXP_DIRRNK_CREATED:
                TimeField(row, folder.GetCreationTime());
                break;
            case EXP_DIRRNK_ACCESSED:
                TimeField(row, folder.GetLastAccessTime());
                break;
            default:
                break;
            }
        });
        if (!ok)
            return false;
    }
    return End();
}

bool CText::ExportDirEmpty(const std::vector<CItemFolder*>& rows, QString path, int separatorKind) {
    // No total is taken here: this list has ids of its own, without share or sizes, and so must
    // not go through ListSizeField.
    if (!m_IniData || !Begin(m_IniData->m_Option3TDirEmpty, path, separatorKind, rows.size()))
        return false;
    CRowTexts texts;
    for (const CItemFolder* folder : rows) {
        const bool ok = WriteFields([&](int id, CTextRow& row) {
            switch (id) {
            case EXP_EMPTY_NAME:
                row.QuotedName(folder->GetFullPathBytes());
                break;
            case EXP_EMPTY_MODIFIED:
                TimeField(row, folder->GetLastWriteTime());
                break;
            case EXP_EMPTY_OWNER:
                row.Quoted(texts.Owner(folder->GetOwnerId()));
                break;
            case EXP_EMPTY_CREATED:
                TimeField(row, folder->GetCreationTime());
                break;
            case EXP_EMPTY_ACCESSED:
                TimeField(row, folder->GetLastAccessTime());
                break;
            default:
                break;
            }
        });
        if (!ok)
            return false;
    }
    // The target gets its new content only here, so this result, not that of the last row, tells
    // whether the export succeeded.
    return End();
}
