// The main window's two sheets: the folder sheet (the subfolders of the
// selected folder, then the "<Files>" row of its own files) and the file
// sheet (its files), in the order the lists keep them.
#include "export/Excel.h"
#include "export/ExcelFileRowsSheet.h"
#include "export/ExcelSheetColumns.h"

#include "model/ExportTitles.h"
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
using namespace excel::cols;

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

// Serves the folder sheet one cell at a time: SelectItem moves to a row and Text answers for the
// row chosen last. A null m_Sub stands for the "<Files>" row, which is also the state before the
// first SelectItem.
class CFolderSheet : public CExcelSheetSource {
public:
    // The totals of the folder's own files are taken once here, because the "<Files>" row uses
    // them again for each of its twelve size ids.
    CFolderSheet(const CItemFolder& folder, int basis)
        : m_Folder(folder), m_Basis(basis), m_FilesSize(GetFilesSize(folder)),
          m_FilesDiskSize(GetFilesDiskSize(folder)) {}

    // Null for an id outside 0 to 21, the bounds of kFolderColumns.
    const CExcelColumn* Column(int id) const override { return ColumnOf(kFolderColumns, id); }
    // One more than the subfolders, for the "<Files>" row; a folder without subfolders still gives
    // one item.
    size_t ItemCount() const override { return m_Folder.m_Folders.size() + 1; }
    void SelectItem(size_t item) override {
        // With three subfolders, items 0 to 2 pick one of them and item 3 leaves null, which Text
        // takes as the "<Files>" row.
        m_Sub = item < m_Folder.m_Folders.size() ? m_Folder.m_Folders[item] : nullptr;
    }

    QString Text(int id, int) override {
        if (m_Sub)
            return SubfolderText(*m_Sub, id);
        // The "<Files>" row: the folder's own files.
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, m_FilesSize, m_FilesDiskSize);
        // Ids with no case here, such as the owner, the times and the counts of subfolders, leave
        // their cells empty in this row.
        switch (id) {
        case EXP_NAME:
            return QStringLiteral("<Files>");
        case EXP_PERCENT:
            return PercentText(GetFilesPercent(m_Folder, m_Basis));
        case EXP_FOLDER_FILES:
            return FormatNumberNoSep(int32_t(m_Folder.m_Files.size()));
        default:
            return {};
        }
    }

private:
    QString SubfolderText(const CItemFolder& f, int id) const {
        // Size and size on disk are two separate relaxed loads, so nothing ties them to the same
        // moment if another thread is still adding to them.
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, f.m_Size.load(std::memory_order_relaxed),
                            f.m_DiskSize.load(std::memory_order_relaxed));
        switch (id) {
        case EXP_NAME:
            return f.GetFullPath();
        case EXP_PERCENT:
            return PercentText(GetPercent(f, m_Basis));
        // FolderCountText answers any id it does not name with the count of all folders below, so
        // just these four ids may be passed on to it.
        case EXP_FOLDER_FILES:
        case EXP_FOLDER_ALLFILES:
        case EXP_FOLDER_FOLDERS:
        case EXP_FOLDER_ALLFOLDERS:
            return excel::FolderCountText(f, id);
        case EXP_FOLDER_MODIFIED:
            return GetLastWriteTimeText(f);
        case EXP_FOLDER_OWNER:
            return f.GetOwner();
        case EXP_FOLDER_CREATED:
            return GetCreationTimeText(f);
        case EXP_FOLDER_ACCESSED:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

    // A reference, not a copy: the folder must outlive the sheet, and its list must not shrink
    // between ItemCount and the last SelectItem.
    const CItemFolder& m_Folder;
    int m_Basis;
    uint64_t m_FilesSize;
    uint64_t m_FilesDiskSize;
    const CItemFolder* m_Sub = nullptr;
};

// Serves the file sheet, one item per file and no extra row. Text reads through m_File without a
// test, so SelectItem has to come before it.
class CFileSheet : public CExcelSheetSource {
public:
    // m_Base, the size of all files of the folder, is worked out once and handed to GetPercent for
    // each row, which saves adding up the files again every time.
    CFileSheet(const CItemFolder& folder, int basis)
        : m_Folder(folder), m_Basis(basis), m_Base(GetFilesSize(folder)) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kFileColumns, id); }
    size_t ItemCount() const override { return m_Folder.m_Files.size(); }
    // item must be below ItemCount; an empty folder has no item that may be selected.
    void SelectItem(size_t item) override { m_File = m_Folder.m_Files[item]; }

    QString Text(int id, int) override {
        const CItemFile& f = *m_File;
        // SizeText splits the id into measure and unit: id 5 is odd, so it takes the size on disk,
        // and (5 - 2) / 2 = 1 picks the plain byte count.
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, f.m_Size, f.m_DiskSize);
        switch (id) {
        case EXP_NAME:
            return f.GetName();
        case EXP_PERCENT:
            return PercentText(GetPercent(f, m_Basis, m_Base));
        case EXP_FILE_MODIFIED:
            return GetLastWriteTimeText(f);
        case EXP_FILE_ATTRIBUTE:
            return GetAttributeText(f);
        case EXP_FILE_OWNER:
            return f.GetOwner();
        case EXP_FILE_CREATED:
            return GetCreationTimeText(f);
        case EXP_FILE_ACCESSED:
            return GetLastAccessTimeText(f);
        case EXP_FILE_FOLDER:
            return m_Paths.Of(f);
        default:
            return {};
        }
    }

private:
    const CItemFolder& m_Folder;
    int m_Basis;
    uint64_t m_Base;
    const CItemFile* m_File = nullptr;
    excel::CFolderPathCache m_Paths;
};

} // namespace

// Without a folder or settings it returns false with an empty m_Error, so a caller cannot count on
// an error text for every failure.
bool CExcel::ExportFolderFile(const CItemFolder* folder, QString path, int basis) {
    m_Error.clear();
    if (!folder || !m_IniData)
        return false;
    CFolderSheet folders(*folder, basis);
    CFileSheet files(*folder, basis);
    // The vector holds the addresses of the two local sheets and of the column sets in the
    // settings, so it is of use only until this function returns.
    const std::vector<CExcelSheet> sheets = {
        {LoadResString(195), &m_IniData->m_Option3Folder, m_IniData->m_FolderFixed, m_IniData->m_FolderLine,
         &folders},
        {LoadResString(226), &m_IniData->m_Option3File, m_IniData->m_FileFixed, m_IniData->m_FileLine,
         &files},
    };
    return WriteSheets(sheets, path, true);
}
