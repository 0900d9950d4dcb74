#pragma once
// The sheet of a list of files, one row per file in the order given (the
// files of an extension, a period or a ranked folder, the file-size ranking,
// the find results, the capacity estimate's files): the name, the share of
// total, the sizes, the folder, the times with the attributes and the owner
// between them (ids 0 to 19). Used by the sheet files of export/ only.
#include "export/ExcelSheetColumns.h"
#include "model/ExportTitles.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"

#include <vector>

namespace excel {

// The attribute and owner columns keep the general format.
inline constexpr std::array<CExcelColumn, 20> kFileRowColumns = {
    kNameColumn,   kShareColumn,  kAutoSizeColumn, kAutoSizeColumn, kBytesColumn,
    kBytesColumn,  kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kInUnitColumn,
    kInUnitColumn, kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kNameColumn,
    kTimeColumn,   kPlainColumn,  kPlainColumn,    kTimeColumn,     kTimeColumn,
};
// The attribute and owner columns are text.
inline constexpr std::array<CExcelColumn, 20> kFileRowTextColumns = {
    kNameColumn,   kShareColumn,  kAutoSizeColumn, kAutoSizeColumn, kBytesColumn,
    kBytesColumn,  kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kInUnitColumn,
    kInUnitColumn, kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kNameColumn,
    kTimeColumn,   kNameColumn,   kNameColumn,     kTimeColumn,     kTimeColumn,
};

inline uint64_t SizeOfFiles(const std::vector<CItemFile*>& files) {
    uint64_t total = 0;
    for (const CItemFile* f : files)
        total += f->m_Size;
    return total;
}

// The folder path of a file. The files of a list mostly come in runs of one
// folder: its path is built once a run.
class CFolderPathCache {
public:
    const QString& Of(const CItemFile& f) {
        if (f.m_Parent != m_PathOf || m_Path.isNull()) {
            m_PathOf = f.m_Parent;
            m_Path = f.GetFolderPath();
        }
        return m_Path;
    }

private:
    const CItemFolder* m_PathOf = nullptr;
    QString m_Path;
};

// The text of column id of a file row (kFileRowColumns): diskSize the row's
// size on disk, total the base of its share.
inline QString FileRowText(const CItemFile& f, int id, uint64_t diskSize, uint64_t total,
                           CFolderPathCache& paths) {
    if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
        return SizeText(id, f.m_Size, diskSize);
    switch (id) {
    case EXP_NAME:
        return f.GetName();
    case EXP_PERCENT:
        return ShareText(f.m_Size, total);
    case EXP_FILES_FOLDER:
        return paths.Of(f);
    case EXP_FILES_MODIFIED:
        return GetLastWriteTimeText(f);
    case EXP_FILES_ATTRIBUTE:
        return GetAttributeText(f);
    case EXP_FILES_OWNER:
        return f.GetOwner();
    case EXP_FILES_CREATED:
        return GetCreationTimeText(f);
    case EXP_FILES_ACCESSED:
        return GetLastAccessTimeText(f);
    default:
        return {};
    }
}

class CFileRowsSheet : public CExcelSheetSource {
public:
    CFileRowsSheet(const std::vector<CItemFile*>& files, uint64_t total,
                   const std::array<CExcelColumn, 20>& columns = kFileRowColumns)
        : m_Files(files), m_Total(total), m_Columns(columns) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(m_Columns, id); }
    size_t ItemCount() const override { return m_Files.size(); }
    void SelectItem(size_t item) override { m_File = m_Files[item]; }

    QString Text(int id, int) override {
        return FileRowText(*m_File, id, m_File->m_DiskSize, m_Total, m_Paths);
    }

private:
    const std::vector<CItemFile*>& m_Files;
    const uint64_t m_Total;
    const std::array<CExcelColumn, 20>& m_Columns;
    const CItemFile* m_File = nullptr;
    CFolderPathCache m_Paths;
};

} // namespace excel
