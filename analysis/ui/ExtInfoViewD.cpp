/*
 * Gathers the files of one extension from the window's folder and hands them to the shared file
 * list, which sorts, draws and exports them. The constructor points that base at this window's own
 * settings and export operations. ShowExtension remembers the row it last showed and skips a
 * repeat, so Clear has to drop that pointer before the same row can fill the list again. A change
 * of the size unit is passed to the upper list.
 */
#include "analysis/ui/ExtInfoViewD.h"

#include "analysis/ExtGrouping.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "framework/Clipboard.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "views/ColumnSets.h"

CExtInfoViewD::CExtInfoViewD(QWidget* parent, CIniData* settings) : CFileListView(parent, settings) {
    setObjectName(QStringLiteral("CExtInfoViewD"));
    Bind(FileXBinding(&m_IniData->m_ExtInfoFileColumnInfo, &m_IniData->m_ExtInfoFileSortColumn,
                      &m_IniData->m_ExtInfoFileSortAsc));
    m_BarIndex = 2; // ColFrame3 / ColGraph3, as the upper list
    m_TextColumns = &m_IniData->m_Option3TExtFile;
    m_TextFolder = &m_IniData->m_TEXTEXTFILE;
    m_TextExport = &CText::ExportExtFile;
    m_ExcelColumns = &m_IniData->m_Option3ExtFile;
    m_ExcelFolder = &m_IniData->m_EXCELEXTFILE;
    m_ExcelExport = [](CExcel& excel, const std::vector<CItemFile*>& rows, const QString& path) {
        return excel.ExportExtFile(rows, path);
    };
    MapExcelExport();
}

void CExtInfoViewD::OnInitialUpdate() {
    // Set before the base's call, so that its set-up already finds this window's unit.
    m_SizeUnit = m_IniData->m_SizeDispExt;
    CFileListView::OnInitialUpdate();
}

void CExtInfoViewD::ShowExtension(CItemExt* row) {
    if (!row || row == m_Ext || IsDetached())
        return;
    // Rows are compared by address, not by extension. A rebuilt upper list may reuse an address,
    // which is why Clear resets the pointer.
    m_Ext = row;
    CWaitCursor wait;
    setUpdatesEnabled(false);
    if (m_Folder) {
        CFileSelection files = CollectExtFiles(*m_Folder, m_SubDir != 0, row->m_Ext);
        SetFiles(std::move(files.m_Files), files.m_TotalSize);
    } else {
        CFileListView::Clear();
    }
    setUpdatesEnabled(true);
}

void CExtInfoViewD::Clear() {
    m_Ext = nullptr;
    setUpdatesEnabled(false);
    CFileListView::Clear();
    setUpdatesEnabled(true);
}

void CExtInfoViewD::Detach() {
    m_Ext = nullptr;
    CFileListView::Detach();
}

void CExtInfoViewD::OnSizeUnitChanged(unsigned id) {
    if (m_Upper)
        m_Upper->SetSizeUnitCommand(id);
}

void CExtInfoViewD::Copy() {
    const bool header = m_IniData->m_CopyHeader != 0;
    QStringList lines = GetCopyLines(GetSelectedRows(), header);
    if (lines.isEmpty())
        return;
    if (header) {
        // The header is matched by title, so the graph column is found wherever it stands, and
        // nothing changes when it is not among the copied columns.
        const QString graph = GetColumnSetTitles(COLSET_EXT_FILE).value(COL_FILEX_GRAPH);
        QStringList titles = lines.front().split(u'\t');
        for (QString& title : titles)
            if (title == graph)
                title = QStringLiteral("%");
        lines.front() = titles.join(u'\t');
    }
    CopyLinesToClipboard(lines);
}
