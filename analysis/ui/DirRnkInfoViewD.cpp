/*
 * Binds the shared file list to the ranking window's settings and exports, and feeds it one
 * folder's own files at a time. ShowFolderFiles sums the files and hands them with that total to
 * the base list, while sorting, columns and cell data are supplied by the overrides here. The
 * columns use COL_FILE ids but the base fills cells by COL_FILEX ids, so GetCellData translates
 * between them. A unit chosen here is passed to the upper list.
 */
#include "analysis/ui/DirRnkInfoViewD.h"

#include "analysis/ui/DirRnkInfoView.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "framework/FrameHost.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "res/CommandIds.h"
#include "views/ColumnSets.h"
#include "views/MainListOrder.h"

namespace {

Qt::Alignment ColumnAlignment(int id) {
    if (id == COL_FILE_GRAPH)
        return Qt::AlignHCenter;
    if (id >= COL_FILE_PERCENT && id <= COL_FILE_DISKSIZE)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The same column among the files gathered from many folders, which have the
// folder column besides.
int FileXColumnOf(int id) {
    // Ids below COL_FILE_MODIFIED pass unchanged; from there on the gap between the two MODIFIED
    // ids is added, so COL_FILE_MODIFIED lands exactly on COL_FILEX_MODIFIED. The columns after it
    // must keep the same order in both sets.
    return id < COL_FILE_MODIFIED ? id : id + (int(COL_FILEX_MODIFIED) - int(COL_FILE_MODIFIED));
}

} // namespace

CDirRnkInfoViewD::CDirRnkInfoViewD(QWidget* parent, CIniData* settings) : CFileListView(parent, settings) {
    setObjectName(QStringLiteral("CDirRnkInfoViewD"));
    Bind({.columns = &m_IniData->m_DirRnkInfoFileColumnInfo,
          .sortColumn = &m_IniData->m_DirRnkInfoFileSortColumn,
          .sortAscending = &m_IniData->m_DirRnkInfoFileSortAsc,
          .columnCount = COL_FILE_COUNT,
          .graphColumn = COL_FILE_GRAPH,
          .sizeColumn = COL_FILE_SIZE,
          .diskSizeColumn = COL_FILE_DISKSIZE});
    m_BarIndex = 4; // ColFrame5 / ColGraph5, as the upper list
    m_TextColumns = &m_IniData->m_Option3TDirRnkFile;
    m_TextFolder = &m_IniData->m_TEXTDIRRNKFILE;
    m_TextExport = &CText::ExportDirRnkFile;
    m_ExcelColumns = &m_IniData->m_Option3DirRnkFile;
    m_ExcelFolder = &m_IniData->m_EXCELDIRRNKFILE;
    m_ExcelExport = [](CExcel& excel, const std::vector<CItemFile*>& rows, const QString& path) {
        return excel.ExportDirRnkFile(rows, path);
    };
    MapExcelExport();
}

void CDirRnkInfoViewD::OnInitialUpdate() {
    // The binding names no unit setting, so the unit is taken from the ranking window's shared
    // one.
    m_SizeUnit = m_IniData->m_SizeDispDirRnk;
    CFileListView::OnInitialUpdate();
}

void CDirRnkInfoViewD::ShowFolderFiles(CItemFolder* folder) {
    if (!folder || folder == m_ShownFolder || IsDetached())
        return;
    m_ShownFolder = folder;
    CWaitCursor wait;
    uint64_t total = 0;
    for (const CItemFile* f : folder->m_Files)
        total += f->m_Size;
    setUpdatesEnabled(false);
    SetFiles(folder->m_Files, total);
    setUpdatesEnabled(true);
}

void CDirRnkInfoViewD::Detach() {
    CFileListView::Detach();
    // Neither pointer is owned; once they are null, ShownFolder reports nothing and a unit change
    // no longer reaches the upper list.
    m_ShownFolder = nullptr;
    m_Upper = nullptr;
}

void CDirRnkInfoViewD::SortRows() {
    SortFileItems(m_Files, GetSortState());
}

void CDirRnkInfoViewD::InsertColumns() {
    InsertRecordColumns(GetColumnSetTitles(COLSET_DIR_RNK_FILE), ColumnAlignment);
}

bool CDirRnkInfoViewD::IsDateColumn(int id) const {
    return id == COL_FILE_MODIFIED || id == COL_FILE_CREATED || id == COL_FILE_ACCESSED;
}

void CDirRnkInfoViewD::GetCellData(int row, int id, CListCell& cell) const {
    // The range is checked on this list's own ids, before the translation shifts them.
    if (id < 0 || id >= COL_FILE_COUNT) {
        cell.kind = CListCell::Empty;
        return;
    }
    CFileListView::GetCellData(row, FileXColumnOf(id), cell);
}

void CDirRnkInfoViewD::OnSizeUnitChanged(unsigned id) {
    if (m_Upper)
        m_Upper->SetSizeUnitCommand(id);
}
