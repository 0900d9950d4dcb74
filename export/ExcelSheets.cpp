// The main window's two sheets: the folder sheet (the subfolders of the
// selected folder, then the "<Files>" row of its own files) and the file
// sheet (its files), in the order the lists keep them.
#include "export/Excel.h"
#include "export/ExcelSheetColumns.h"

#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>

namespace {

using excel::ColumnOf;
using excel::PercentText;
using excel::SizeText;
constexpr CExcelColumn kName = excel::kNameColumn;
constexpr CExcelColumn kShare = excel::kShareColumn;
constexpr CExcelColumn kAuto = excel::kAutoSizeColumn;
constexpr CExcelColumn kBytes = excel::kBytesColumn;
constexpr CExcelColumn kInUnit = excel::kInUnitColumn;
constexpr CExcelColumn kTime = excel::kTimeColumn;

// Columns by id (EXPKIND_FOLDER).
constexpr std::array<CExcelColumn, 22> kFolderColumns = {
    kName,   kShare,  kAuto,   kAuto,  kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kBytes, kBytes, kBytes, kBytes,  kTime,   kName,   kTime,   kTime,
};
// Columns by id (EXPKIND_FILE).
constexpr std::array<CExcelColumn, 20> kFileColumns = {
    kName,   kShare,  kAuto,   kAuto,   kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kTime,  kName,  kName,   kTime,   kTime,   kName,
};

class CFolderSheet : public CExcelSheetSource {
public:
    CFolderSheet(const CItemFolder& folder, int basis)
        : m_Folder(folder), m_Basis(basis), m_FilesSize(GetFilesSize(folder)),
          m_FilesDiskSize(GetFilesDiskSize(folder)) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kFolderColumns, id); }
    size_t ItemCount() const override { return m_Folder.m_Folders.size() + 1; }
    void SelectItem(size_t item) override {
        m_Sub = item < m_Folder.m_Folders.size() ? m_Folder.m_Folders[item] : nullptr;
    }

    QString Text(int id, int) override {
        if (m_Sub)
            return SubfolderText(*m_Sub, id);
        // The "<Files>" row: the folder's own files.
        if (id >= 2 && id <= 13)
            return SizeText(id, m_FilesSize, m_FilesDiskSize);
        switch (id) {
        case 0:
            return QStringLiteral("<Files>");
        case 1:
            return PercentText(GetFilesPercent(m_Folder, m_Basis));
        case 14:
            return FormatNumberNoSep(int32_t(m_Folder.m_Files.size()));
        default:
            return {};
        }
    }

private:
    QString SubfolderText(const CItemFolder& f, int id) const {
        if (id >= 2 && id <= 13)
            return SizeText(id, f.m_Size.load(std::memory_order_relaxed),
                            f.m_DiskSize.load(std::memory_order_relaxed));
        switch (id) {
        case 0:
            return f.GetFullPath();
        case 1:
            return PercentText(GetPercent(f, m_Basis));
        case 14:
        case 15:
        case 16:
        case 17:
            return excel::FolderCountText(f, id);
        case 18:
            return GetLastWriteTimeText(f);
        case 19:
            return f.GetOwner();
        case 20:
            return GetCreationTimeText(f);
        case 21:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

    const CItemFolder& m_Folder;
    int m_Basis;
    uint64_t m_FilesSize;
    uint64_t m_FilesDiskSize;
    const CItemFolder* m_Sub = nullptr;
};

class CFileSheet : public CExcelSheetSource {
public:
    CFileSheet(const CItemFolder& folder, int basis)
        : m_Folder(folder), m_Basis(basis), m_Base(GetFilesSize(folder)) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kFileColumns, id); }
    size_t ItemCount() const override { return m_Folder.m_Files.size(); }
    void SelectItem(size_t item) override { m_File = m_Folder.m_Files[item]; }

    QString Text(int id, int) override {
        const CItemFile& f = *m_File;
        if (id >= 2 && id <= 13)
            return SizeText(id, f.m_Size, f.m_DiskSize);
        switch (id) {
        case 0:
            return f.GetName();
        case 1:
            return PercentText(GetPercent(f, m_Basis, m_Base));
        case 14:
            return GetLastWriteTimeText(f);
        case 15:
            return GetAttributeText(f);
        case 16:
            return f.GetOwner();
        case 17:
            return GetCreationTimeText(f);
        case 18:
            return GetLastAccessTimeText(f);
        case 19:
            return FolderPath(f);
        default:
            return {};
        }
    }

private:
    // The files of a list mostly share their folder: its path is built once.
    const QString& FolderPath(const CItemFile& f) {
        if (f.m_Parent != m_PathOf) {
            m_PathOf = f.m_Parent;
            m_Path = f.GetFolderPath();
        }
        return m_Path;
    }

    const CItemFolder& m_Folder;
    int m_Basis;
    uint64_t m_Base;
    const CItemFile* m_File = nullptr;
    const CItemFolder* m_PathOf = nullptr;
    QString m_Path;
};

} // namespace

bool CExcel::ExportFolderFile(const CItemFolder* folder, QString path, int basis) {
    m_Error.clear();
    if (!folder || !m_IniData)
        return false;
    CFolderSheet folders(*folder, basis);
    CFileSheet files(*folder, basis);
    const std::vector<CExcelSheet> sheets = {
        {LoadResString(195), &m_IniData->m_Option3Folder, m_IniData->m_FolderFixed, m_IniData->m_FolderLine,
         &folders},
        {LoadResString(226), &m_IniData->m_Option3File, m_IniData->m_FileFixed, m_IniData->m_FileLine,
         &files},
    };
    return WriteSheets(sheets, path, true);
}
