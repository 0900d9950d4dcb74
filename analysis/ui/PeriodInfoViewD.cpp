/*
 * Shows the files behind one row of the upper list. ShowPeriod walks the folder again for each new
 * choice, because the upper rows hold only counts and sums. The constructor points the base class
 * at this list's own settings and export functions, and a change of size unit goes through the
 * upper list.
 */
#include "analysis/ui/PeriodInfoViewD.h"

#include "analysis/PeriodGrouping.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "framework/WaitCursor.h"
#include "model/IniData.h"
#include "model/ItemPeriod.h"

CPeriodInfoViewD::CPeriodInfoViewD(QWidget* parent, CIniData* settings) : CFileListView(parent, settings) {
    setObjectName(QStringLiteral("CPeriodInfoViewD"));
    Bind(FileXBinding(&m_IniData->m_PeriodInfoFileColumnInfo, &m_IniData->m_PeriodInfoFileSortColumn,
                      &m_IniData->m_PeriodInfoFileSortAsc));
    m_BarIndex = 8; // ColFrame9 / ColGraph9, as the upper list
    m_TextColumns = &m_IniData->m_Option3TPeriodFile;
    m_TextFolder = &m_IniData->m_TEXTPERIODFILE;
    m_TextExport = &CText::ExportPeriodFile;
    m_ExcelColumns = &m_IniData->m_Option3PeriodFile;
    m_ExcelFolder = &m_IniData->m_EXCELPERIODFILE;
    m_ExcelExport = [](CExcel& excel, const std::vector<CItemFile*>& rows, const QString& path) {
        return excel.ExportPeriodFile(rows, path);
    };
    MapExcelExport();
}

void CPeriodInfoViewD::OnInitialUpdate() {
    m_SizeUnit = m_IniData->m_SizeDispPeriod;
    CFileListView::OnInitialUpdate();
}

// The period is compared by address, together with the time kind and unit, so a repeated call for
// one click ends before the folder is walked.
void CPeriodInfoViewD::ShowPeriod(CItemPeriod* period, int timeKind, int unit) {
    if (!period || IsDetached() || (period == m_Period && timeKind == m_TimeKind && unit == m_Unit))
        return;
    m_Period = period;
    m_TimeKind = timeKind;
    m_Unit = unit;
    CWaitCursor wait;
    setUpdatesEnabled(false);
    if (m_Folder) {
        // m_SubDir has to match the upper list's toggle, or the files found would not add up to
        // the row's count and size.
        CFileSelection files = CollectPeriodFiles(*m_Folder, m_SubDir != 0, unit, timeKind, period->m_Period);
        SetFiles(std::move(files.m_Files), files.m_TotalSize);
    } else {
        CFileListView::Clear();
    }
    setUpdatesEnabled(true);
}

// The pointer must go too: a record built later may get the address of a freed one, and ShowPeriod
// would then take it for the period already shown.
void CPeriodInfoViewD::Clear() {
    m_Period = nullptr;
    setUpdatesEnabled(false);
    CFileListView::Clear();
    setUpdatesEnabled(true);
}

void CPeriodInfoViewD::Detach() {
    m_Period = nullptr;
    CFileListView::Detach();
}

void CPeriodInfoViewD::OnSizeUnitChanged(unsigned id) {
    if (m_Upper)
        m_Upper->SetSizeUnitCommand(id);
}
