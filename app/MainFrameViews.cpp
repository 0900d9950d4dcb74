// CMainFrame: what passes between the frame and its folder and file lists:
// their set-up, the selection panes of the status bar, the file list taking
// the focus, one level up, the size unit and graph base of the lists, and the
// column choosers. On the compare side the same commands work on the compare
// views (MainFrameCompareViews.cpp).
#include "app/MainFrame.h"

#include "app/MainFrameCompare.h"
#include "compare/ui/CompDirInfoView.h"
#include "compare/ui/CompFileInfoView.h"
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "res/CommandIds.h"
#include "views/ColumnEditDlg.h"
#include "views/ColumnSets.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

void CMainFrame::InitListViews() {
    for (CBaseDirFileView* list :
         {static_cast<CBaseDirFileView*>(m_wndDirInfo), static_cast<CBaseDirFileView*>(m_wndFileInfo)}) {
        list->m_FrameHost = this;
        list->OnInitialUpdate();
    }
    MapMessage(this, UWM_UPDATE_STATUS_PANES, &CMainFrame::OnUpdateStatusPanes);
    MapMessage(this, UWM_FOCUS_FILE_LIST, &CMainFrame::OnFocusFileList);
    MapCommand(ID_VIEW_UP_FOLDER, this, &CMainFrame::OnUpFolder);
    MapUpdateUI(ID_VIEW_UP_FOLDER, this, &CMainFrame::OnUpdateUpFolder);
    MapCommand(ID_VIEW_SIZE_UNIT, this, &CMainFrame::OnCycleSizeUnit);
    MapCommandRange(ID_VIEW_SIZE_AUTO, ID_VIEW_SIZE_TB, this, &CMainFrame::OnSizeUnit);
    MapUpdateUIRange(ID_VIEW_SIZE_AUTO, ID_VIEW_SIZE_TB, this, &CMainFrame::OnUpdateSizeUnit);
    MapCommand(ID_VIEW_GRAPH_BASE, this, &CMainFrame::OnCycleGraphBase);
    MapCommandRange(ID_VIEW_GRAPH_DRIVE_CAPACITY, ID_VIEW_GRAPH_FOLDER_SIZE, this, &CMainFrame::OnGraphBase);
    MapUpdateUIRange(ID_VIEW_GRAPH_DRIVE_CAPACITY, ID_VIEW_GRAPH_FOLDER_SIZE, this,
                     &CMainFrame::OnUpdateGraphBase);
    MapCommandRange(ID_VIEW_FOLDER_COLUMNS, ID_VIEW_FOLDER_COLUMNS, this, &CMainFrame::OnViewColumns);
    MapCommandRange(ID_VIEW_FILE_COLUMNS, ID_VIEW_FILE_COLUMNS, this, &CMainFrame::OnViewColumns);
}

// --- The selection panes ---

// wParam: bit 0 the folder list changed, bit 1 the file list. The counts are
// always grouped, the sizes in the frame's unit.
LRESULT CMainFrame::OnUpdateStatusPanes(WPARAM flags, LPARAM) {
    if (m_Mode == MODE_NONE)
        return 0;
    if (!IsNormalSide()) {
        m_Compare->UpdateCompareStatusPanes(flags);
        return 0;
    }
    const int grouping = m_Settings ? m_Settings->m_FigureEnd : 1;
    if (flags & 1) {
        SetPaneTextFit(135, FormatNumber(m_wndDirInfo->GetSelectedFolderCount()));
        SetPaneTextFit(136, FormatSizeWithUnit(m_SizeDisp, grouping, m_wndDirInfo->m_SelectedSize));
    }
    if (flags & 2) {
        SetPaneTextFit(138, FormatNumber(m_wndFileInfo->GetSelectedCount()));
        SetPaneTextFit(139, FormatSizeWithUnit(m_SizeDisp, grouping, m_wndFileInfo->m_SelectedSize));
    }
    return 0;
}

// The "<Files>" row was opened: the file list with every file selected.
LRESULT CMainFrame::OnFocusFileList(WPARAM, LPARAM) {
    if (!IsNormalSide()) {
        m_Compare->FocusCompareFileList();
        return 0;
    }
    m_Router->SetActiveView(m_wndFileInfo);
    m_wndFileInfo->setFocus(Qt::OtherFocusReason);
    if (m_wndFileInfo->hasFocus())
        m_wndFileInfo->selectAll();
    return 0;
}

// --- One level up ---

void CMainFrame::OnUpFolder() {
    if (IsCompareMode(m_Mode)) {
        m_Compare->CompareUpFolder();
        return;
    }
    if (m_Mode != MODE_ANALYZED && m_Mode != MODE_OPENED)
        return;
    CItemFolder* folder = m_wndTree->GetSelectedFolder();
    if (!folder || !folder->m_Parent)
        return;
    m_wndTree->SelectFolder(folder->m_Parent);
    // The list shows where the user came from.
    if (m_Settings && m_Settings->m_UpSelected)
        m_wndDirInfo->SelectFolder(folder);
}

void CMainFrame::OnUpdateUpFolder(CCmdUI* ui) {
    if (!IsNormalSide()) {
        ui->Enable(m_Compare->CanCompareUpFolder());
        return;
    }
    const CItemFolder* folder = m_wndTree->GetSelectedFolder();
    ui->Enable(m_Mode != MODE_NONE && folder && folder->m_Parent);
}

// --- Size unit and graph base ---

void CMainFrame::OnCycleSizeUnit() {
    m_SizeDisp = (m_SizeDisp + 1) % 6;
    ApplySizeUnit();
}

void CMainFrame::OnSizeUnit(unsigned id) {
    m_SizeDisp = int(id - ID_VIEW_SIZE_AUTO);
    ApplySizeUnit();
}

void CMainFrame::OnUpdateSizeUnit(CCmdUI* ui) {
    ui->SetRadio(int(ui->m_nID - ID_VIEW_SIZE_AUTO) == m_SizeDisp);
}

void CMainFrame::ApplySizeUnit() {
    // The lists on screen first.
    const bool normal = IsNormalSide();
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0) == normal) {
            m_wndDirInfo->SetSizeUnit(m_SizeDisp);
            m_wndFileInfo->SetSizeUnit(m_SizeDisp);
        } else {
            CompDirInfoView()->SetSizeUnit(m_SizeDisp);
            CompFileInfoView()->SetSizeUnit(m_SizeDisp);
        }
    }
    OnUpdateStatusPanes(3, 0);
}

void CMainFrame::OnCycleGraphBase() {
    m_PerDisp = (m_PerDisp + 1) % 4;
    ApplyGraphBase();
}

void CMainFrame::OnGraphBase(unsigned id) {
    m_PerDisp = int(id - ID_VIEW_GRAPH_DRIVE_CAPACITY);
    ApplyGraphBase();
}

void CMainFrame::OnUpdateGraphBase(CCmdUI* ui) {
    ui->SetRadio(int(ui->m_nID - ID_VIEW_GRAPH_DRIVE_CAPACITY) == m_PerDisp);
}

void CMainFrame::ApplyGraphBase() {
    const bool normal = IsNormalSide();
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0) == normal) {
            m_wndDirInfo->SetPercentBase(m_PerDisp);
            m_wndFileInfo->SetPercentBase(m_PerDisp);
        } else {
            CompDirInfoView()->SetPercentBase(m_PerDisp);
            CompFileInfoView()->SetPercentBase(m_PerDisp);
        }
    }
}

// --- Column choosers ---

void CMainFrame::OnViewColumns(unsigned id) {
    // The chooser of the list on the side shown.
    const bool folders = id == ID_VIEW_FOLDER_COLUMNS;
    const bool normal = IsNormalSide();
    CColumnEditDlg dlg(this);
    dlg.m_Mode =
        normal ? (folders ? COLSET_DIR : COLSET_FILE) : (folders ? COLSET_COMP_DIR : COLSET_COMP_FILE);
    dlg.m_Settings = m_Settings;
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (!normal)
        m_Compare->CompareListOf(id)->RebuildColumns();
    else if (folders)
        m_wndDirInfo->RebuildColumns();
    else
        m_wndFileInfo->RebuildColumns();
}
