// The sheets of the folder-size ranking (its folders and the files of the
// chosen folder), of the empty folders and of the find results, each one
// sheet of the rows in the order the list shows them.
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

using namespace excel;

// Ranked folders (EXPKIND_DIRRNK): the file count is a number, the owner text.
constexpr std::array<CExcelColumn, 19> kRankedFolderColumns = {
    kNameColumn,   kShareColumn,  kAutoSizeColumn, kAutoSizeColumn, kBytesColumn,
    kBytesColumn,  kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kInUnitColumn,
    kInUnitColumn, kInUnitColumn, kInUnitColumn,   kInUnitColumn,   kBytesColumn,
    kTimeColumn,   kNameColumn,   kTimeColumn,     kTimeColumn,
};
// Empty folders (EXPKIND_DIREMPTY): no data cell is right-aligned.
constexpr std::array<CExcelColumn, 5> kEmptyFolderColumns = {kNameColumn, kTimeColumn, kNameColumn,
                                                             kTimeColumn, kTimeColumn};

// Ranked folders: each stands for its own files, whose sums are taken once
// per row; the shares are of the total the ranking counted.
class CRankedFolderSheet : public CExcelSheetSource {
public:
    CRankedFolderSheet(const std::vector<CItemFolder*>& folders, uint64_t total)
        : m_Folders(folders), m_Total(total) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kRankedFolderColumns, id); }
    size_t ItemCount() const override { return m_Folders.size(); }
    // Has to run before Text, which reads the folder and both sums set here. The sums are taken
    // once because the share and each enabled size column of the row use them.
    void SelectItem(size_t item) override {
        m_Folder = m_Folders[item];
        m_Size = GetFilesSize(*m_Folder);
        m_DiskSize = GetFilesDiskSize(*m_Folder);
    }

    QString Text(int id, int) override {
        const CItemFolder& f = *m_Folder;
        // The size ids form one unbroken range and go to SizeText together, so the switch below
        // handles only the remaining columns.
        if (id >= EXP_SIZE_FIRST && id <= EXP_SIZE_LAST)
            return SizeText(id, m_Size, m_DiskSize);
        switch (id) {
        case EXP_NAME:
            return f.GetFullPath();
        case EXP_PERCENT:
            return ShareText(m_Size, m_Total);
        case EXP_DIRRNK_FILES:
            // The count goes out as plain digits without separators; its column shares the
            // settings of the byte sizes.
            return FormatNumberUNoSep(uint32_t(f.m_Files.size()));
        case EXP_DIRRNK_MODIFIED:
            return GetLastWriteTimeText(f);
        case EXP_DIRRNK_OWNER:
            return f.GetOwner();
        case EXP_DIRRNK_CREATED:
            return GetCreationTimeText(f);
        case EXP_DIRRNK_ACCESSED:
            return GetLastAccessTimeText(f);
        default:
            // An id without a case leaves its cell empty instead of failing the export.
            return {};
        }
    }

private:
    // A reference, not a copy: the caller's vector must stay alive and unchanged until the sheet
    // is written.
    const std::vector<CItemFolder*>& m_Folders;
    uint64_t m_Total;
    const CItemFolder* m_Folder = nullptr;
    uint64_t m_Size = 0, m_DiskSize = 0;
};

// One row per folder with its path, times and owner. There is no size or share column, so
// selecting a row only notes the folder and the sheet needs no total.
class CEmptyFolderSheet : public CExcelSheetSource {
public:
    explicit CEmptyFolderSheet(const std::vector<CItemFolder*>& folders) : m_Folders(folders) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kEmptyFolderColumns, id); }
    size_t ItemCount() const override { return m_Folders.size(); }
    void SelectItem(size_t item) override { m_Folder = m_Folders[item]; }

    QString Text(int id, int) override {
        const CItemFolder& f = *m_Folder;
        switch (id) {
        // This sheet has its own ids, matching the five entries of kEmptyFolderColumns; the ids of
        // the ranked folders belong to a table of 19 columns and cannot be used here.
        case EXP_EMPTY_NAME:
            return f.GetFullPath();
        case EXP_EMPTY_MODIFIED:
            return GetLastWriteTimeText(f);
        case EXP_EMPTY_OWNER:
            return f.GetOwner();
        case EXP_EMPTY_CREATED:
            return GetCreationTimeText(f);
        case EXP_EMPTY_ACCESSED:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

private:
    const std::vector<CItemFolder*>& m_Folders;
    const CItemFolder* m_Folder = nullptr;
};

} // namespace

// Without settings the result is false with an empty error text, because the text is cleared first
// and nothing sets it before the return. The other exports below do the same.
bool CExcel::ExportDirRnk(const std::vector<CItemFolder*>& folders, QString path, uint64_t total) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    // The sheet lives on the stack and CExcelSheet holds only its address, so it has to be
    // declared here and outlive the WriteSheets call.
    CRankedFolderSheet rows(folders, total);
    // The final false means that the sheet is written even when the layout enables no column.
    return WriteSheets({{LoadResString(326), &m_IniData->m_Option3DirRnk, m_IniData->m_DirRnkFixed,
                         m_IniData->m_DirRnkLine, &rows}},
                       path, false);
}

// The files given are themselves the base of the shares: with files of 300 and 100 bytes the base
// is 400 and the rows show three quarters and one quarter.
bool CExcel::ExportDirRnkFile(const std::vector<CItemFile*>& files, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    // The ranked folder's files give the attribute and owner columns the text format.
    CFileRowsSheet rows(files, SizeOfFiles(files), kFileRowTextColumns);
    return WriteSheets({{LoadResString(327), &m_IniData->m_Option3DirRnkFile, m_IniData->m_DirRnkFileFixed,
                         m_IniData->m_DirRnkFileLine, &rows}},
                       path, false);
}

bool CExcel::ExportDirEmpty(const std::vector<CItemFolder*>& folders, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CEmptyFolderSheet rows(folders);
    // Name, layout, freeze value and ruled-lines flag must all come from the same list's settings;
    // the compiler would not notice a mixture.
    return WriteSheets({{LoadResString(348), &m_IniData->m_Option3DirEmpty, m_IniData->m_DirEmptyFixed,
                         m_IniData->m_DirEmptyLine, &rows}},
                       path, false);
}

bool CExcel::ExportFind(const std::vector<CItemFile*>& files, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    // Uses the default column table, in which the attribute and owner columns keep the general
    // format, unlike the files of a ranked folder. An empty list gives a total of 0, but then
    // there is no row to take a share of it.
    CFileRowsSheet rows(files, SizeOfFiles(files));
    return WriteSheets({{LoadResString(179), &m_IniData->m_Option3Find, m_IniData->m_FindFixed,
                         m_IniData->m_FindLine, &rows}},
                       path, false);
}
