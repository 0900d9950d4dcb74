#include "analysis/ui/RnkInfoView.h"

#include "analysis/FileRanking.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "framework/CmdTarget.h"
#include "framework/EventPump.h"
#include "model/IniData.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QPointer>

CRnkInfoView::CRnkInfoView(QWidget* parent, CIniData* settings) : CFileListView(parent, settings) {
    setObjectName(QStringLiteral("CRnkInfoView"));
    Bind(FileXBinding(&m_IniData->m_RnkInfoColumnInfo, &m_IniData->m_RnkInfoSortColumn,
                      &m_IniData->m_RnkInfoSortAsc, &m_IniData->m_SizeDispRnk));
    m_BarIndex = 4; // ColFrame5 / ColGraph5
    m_TextColumns = &m_IniData->m_Option3TRnk;
    m_TextFolder = &m_IniData->m_TEXTRNK;
    m_TextExport = &CText::ExportRnk;
    m_ExcelColumns = &m_IniData->m_Option3Rnk;
    m_ExcelFolder = &m_IniData->m_EXCELRNK;
    // The workbook's shares are of every file considered, as the list's.
    m_ExcelExport = [this](CExcel& excel, const std::vector<CItemFile*>& rows, const QString& path) {
        return excel.ExportRnk(rows, path, m_TotalSize);
    };
    MapExcelExport();
    MapCommand(ID_FILE_SUBFOLDERS, this, &CRnkInfoView::OnSubDir);
    MapUpdateUI(ID_FILE_SUBFOLDERS, this, &CRnkInfoView::OnUpdateSubDir);
}

void CRnkInfoView::SaveSortState() {
    CFileListView::SaveSortState();
    m_IniData->m_RnkInfoSubDir = m_SubDir;
}

void CRnkInfoView::OnInitialUpdate() {
    m_SizeUnit = m_IniData->m_SizeDispRnk;
    m_SubDir = m_IniData->m_RnkInfoSubDir;
    m_Count = uint32_t(std::max(0, m_IniData->m_RnkInfoCount));
    CFileListView::OnInitialUpdate();
}

void CRnkInfoView::Refresh() {
    if (!m_Folder) {
        Clear();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResetRows(0);
    // The windows keep painting during a long walk; no input is taken until
    // the ranking is done. Should the window close meanwhile (its tree may be
    // gone then), the walk stops without reading another node.
    const QPointer<CRnkInfoView> self(this);
    CFileRanking ranking = RankFiles(*m_Folder, m_SubDir != 0, m_Count, [&self] {
        PumpPaintMessages();
        return self && !self->IsDetached();
    });
    QApplication::restoreOverrideCursor();
    if (!ranking.m_Stopped)
        SetFiles(std::move(ranking.m_Files), ranking.m_TotalSize);
}

void CRnkInfoView::OnSubDir() {
    setUpdatesEnabled(false);
    m_SubDir = m_SubDir ? 0 : 1;
    Refresh();
    setUpdatesEnabled(true);
}

void CRnkInfoView::OnUpdateSubDir(CCmdUI* ui) {
    ui->SetCheck(m_SubDir ? 1 : 0);
}
