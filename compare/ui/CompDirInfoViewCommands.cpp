// CCompDirInfoView: the commands of the compare folder list and its context
// menu. A command of one side (比較元, 比較先) does nothing for a pair that
// lacks that side. The commands that copy, open Explorer or a command prompt
// act only while the list has the keyboard focus and show disabled without
// it, so that the same menu items reach the tree and the file list when they
// have it. "お気に入りに追加..." hands the focused pair's folder (the current
// one, else the saved one) to the main frame's favourites dialog.
#include "compare/ui/CompDirInfoView.h"

#include "compare/CompareItemFolder.h"
#include "compare/ui/CompPropertyFolderDlg.h"
#include "compare/ui/ComparePairSides.h"
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "res/CommandIds.h"

using comparesides::IsSourceCommand;
using comparesides::SideOf;

void CCompDirInfoView::MapCommands() {
    MapCommand(ID_ITEM_OPEN, this, &CCompDirInfoView::OnItemOpen);
    MapUpdateUI(ID_ITEM_OPEN, this, &CCompDirInfoView::OnUpdateItemOpen);
    MapCommand(ID_FAVORITE_ADD, this, &CCompDirInfoView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CCompDirInfoView::OnUpdateFavoriteAdd);
    MapCommand(ID_EDIT_COPY_NAME, this, &CCompDirInfoView::OnEditCopyName);
    MapUpdateUI(ID_EDIT_COPY_NAME, this, &CCompDirInfoView::OnUpdateEditCopyName);
    for (unsigned id : {ID_EDIT_COPY_FULL_PATH_SOURCE, ID_EDIT_COPY_FULL_PATH_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirInfoView::OnEditCopyFullPath);
        MapUpdateUI(id, this, &CCompDirInfoView::OnUpdateEditCopyFullPath);
    }
    for (unsigned id : {ID_TOOL_EXPLORER_SOURCE, ID_TOOL_EXPLORER_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirInfoView::OnToolExplorer);
        MapUpdateUI(id, this, &CCompDirInfoView::OnUpdateSideTools);
    }
    for (unsigned id : {ID_TOOL_COMMAND_PROMPT_SOURCE, ID_TOOL_COMMAND_PROMPT_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirInfoView::OnToolCommandPrompt);
        MapUpdateUI(id, this, &CCompDirInfoView::OnUpdateSideTools);
    }
    // The focused pair; the "<Files>" row has no property dialog.
    MapCommand(ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, [this](unsigned) {
        if (CCompareItemFolder* pair = HasFocus() ? FocusedPair() : nullptr) {
            CCompPropertyFolderDlg dlg(this);
            dlg.m_pFolder = pair;
            dlg.exec();
        }
    });
    MapUpdateUI(ID_FILE_PROPERTIES, ID_FILE_PROPERTIES,
                [this](CCmdUI* ui) { ui->Enable(HasFocus() && FocusedPair()); });
    // 検索...: the focused pair, else (the "<Files>" row, no row) the pair shown.
    MapCommand(ID_EDIT_FIND, ID_EDIT_FIND, [this](unsigned) {
        CCompareItemFolder* pair = FocusedPair();
        if (m_FrameHost && (pair || m_Folder))
            m_FrameHost->OpenCompFindInfo(pair ? pair : m_Folder);
    });
    MapUpdateUI(ID_EDIT_FIND, ID_EDIT_FIND, [this](CCmdUI* ui) {
        ui->Enable(m_FrameHost && m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_COMPFIND) && m_Folder);
    });
}

std::vector<CCompareItemFolder*> CCompDirInfoView::SelectedPairs() const {
    std::vector<CCompareItemFolder*> pairs;
    for (int row : GetSelectedRows())
        if (CCompareItemFolder* pair = RowPair(row))
            pairs.push_back(pair);
    return pairs;
}

// --- Opening ---

void CCompDirInfoView::OnItemOpen() {
    if (CCompareItemFolder* pair = FocusedPair())
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 1, ToLParam(pair));
}

void CCompDirInfoView::OnUpdateItemOpen(CCmdUI* ui) {
    ui->Enable(FocusedPair() != nullptr);
}

// --- Favourites ---

void CCompDirInfoView::OnFavoriteAdd() {
    if (const CCompareItemFolder* pair = FocusedPair(); pair && m_FrameHost)
        m_FrameHost->AddFavoriteFolder(pair->m_Source ? pair->m_Source : pair->m_Target);
}

void CCompDirInfoView::OnUpdateFavoriteAdd(CCmdUI* ui) {
    ui->Enable(m_FrameHost && HasFocus() && FocusedPair());
}

// --- Copy ---

void CCompDirInfoView::OnEditCopyName() {
    if (HasFocus())
        CopyLinesToClipboard(comparesides::Names(SelectedPairs()));
}

void CCompDirInfoView::OnUpdateEditCopyName(CCmdUI* ui) {
    ui->Enable(HasFocus() && !SelectedPairs().empty());
}

void CCompDirInfoView::OnEditCopyFullPath(unsigned id) {
    if (HasFocus())
        CopyLinesToClipboard(comparesides::FullPaths(SelectedPairs(), IsSourceCommand(id)));
}

void CCompDirInfoView::OnUpdateEditCopyFullPath(CCmdUI* ui) {
    ui->Enable(HasFocus() && comparesides::AnyHasSide(SelectedPairs(), IsSourceCommand(ui->m_nID)));
}

// --- Explorer and the command prompt on one side ---

void CCompDirInfoView::OnUpdateSideTools(CCmdUI* ui) {
    const CCompareItemFolder* pair = HasFocus() ? FocusedPair() : nullptr;
    const bool explorer = ui->m_nID == ID_TOOL_EXPLORER_SOURCE || ui->m_nID == ID_TOOL_EXPLORER_TARGET;
    // The prompt is offered for either side; it does nothing for a missing one.
    ui->Enable(pair && (!explorer || SideOf(pair, IsSourceCommand(ui->m_nID))));
}

void CCompDirInfoView::OnToolExplorer(unsigned id) {
    if (const CItemFolder* side = HasFocus() ? SideOf(FocusedPair(), IsSourceCommand(id)) : nullptr)
        comparesides::ExploreFolder(*side, m_IniData ? m_IniData->m_ExplorerTree : 0, this);
}

void CCompDirInfoView::OnToolCommandPrompt(unsigned id) {
    if (const CItemFolder* side = HasFocus() ? SideOf(FocusedPair(), IsSourceCommand(id)) : nullptr)
        OpenCommandPrompt(side->GetFullPath(), this);
}

// --- Context menu ---

void CCompDirInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackContextMenu(IDR_POPUP_COMP_DIR, globalPos);
}
