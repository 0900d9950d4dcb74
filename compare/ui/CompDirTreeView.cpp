/*
 * Keeps a tree of one comparison's folder pairs in step with the model and runs commands on the
 * selected pair. SetRoot and DeleteAllItems replace the model's items while m_Quiet is raised;
 * selections made outside that span are the ones the frame hears about. Item handles are turned
 * back into pairs through the model, and a dead handle gives null. Most command handlers start
 * from FocusedSelection, and those for one side pass its pair through SideOf. The pairs are
 * borrowed from the comparison, so the items have to be dropped before it is freed.
 */
#include "compare/ui/CompDirTreeView.h"

#include "compare/ui/CompPropertyFolderDlg.h"

#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirTreeModel.h"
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

// The base is built first, so m_Settings can already be read when the model is made from it. The
// model is a Qt child of the view and is deleted with it.
CCompDirTreeView::CCompDirTreeView(QWidget* parent, CIniData* settings)
    : CLazyTreeView(parent, settings ? settings : GetIniData()),
      m_Model(new CCompDirTreeModel(m_Settings, this)) {
    setObjectName(QStringLiteral("CCompDirTreeView"));
    SetLazyModel(m_Model);
    setDragEnabled(false);
    MapCommands();
}

CCompDirTreeView::~CCompDirTreeView() {
    // The pairs may be freed already: forget the items without reading them.
    ++m_Quiet;
    // The child model is deleted only later, by the QObject base destructor, so it is still alive
    // here. m_Quiet stays raised because the view is going away.
    m_Model->Reset(nullptr);
}

// --- Items ---

QString CCompDirTreeView::GetItemPath(HTREEITEM item) const {
    // A history entry may outlive its tree; its handle then finds no pair and the path is empty.
    const CCompareItemFolder* pair = m_Model->GetPair(item);
    return pair ? pair->GetFullPath() : QString();
}

CCompareItemFolder* CCompDirTreeView::GetSelectedFolder() const {
    return m_Model->GetPair(GetSelectedItem());
}

// --- Showing a comparison ---

void CCompDirTreeView::SetRoot(CCompareItemRoot* root) {
    {
        CTreeBusy busy(this);
        // m_Quiet is a counter, so quiet spans can nest; each raise needs its own lowering. It is
        // back down before the top item is selected, or that selection would go unreported.
        ++m_Quiet;
        // A null root empties the model; there is then no top item, and nothing is expanded or
        // selected below.
        m_Model->Reset(root ? root->m_RootFolder : nullptr);
        --m_Quiet;
    }
    // An ordinary selection: the frame is told and the history has its first entry.
    if (const HTREEITEM top = m_Model->GetTopItem()) {
        Expand(top);
        Select(top);
    }
}

void CCompDirTreeView::DeleteAllItems() {
    ++m_Quiet;
    m_Model->Reset(nullptr);
    --m_Quiet;
}

// --- Selection ---

LPARAM CCompDirTreeView::NodeParam(HTREEITEM item) const {
    // The result is the lParam of UWM_SHOW_FOLDER, so a dead handle must give 0 and not a stale
    // pointer.
    CCompareItemFolder* pair = m_Model->GetPair(item);
    return pair ? ToLParam(pair) : 0;
}

HTREEITEM CCompDirTreeView::SelectFolder(CCompareItemFolder* pair) {
    return SelectNode(*m_Model, pair, true);
}

// --- The context menu ---

void CCompDirTreeView::ShowContextMenu(const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(this);
    if (!router)
        return;
    // The focus and the active view are set before the menu opens, because the update handlers ask
    // FocusedSelection; without the focus, most items would show disabled.
    setFocus(Qt::PopupFocusReason);
    router->SetActiveView(this);
    router->TrackPopupMenu(IDR_POPUP_COMP_TREE, 0, globalPos);
}

// --- Commands ---

void CCompDirTreeView::MapCommands() {
    MapCommand(ID_VIEW_EXPAND_ALL, this, &CCompDirTreeView::ExpandAll);
    MapUpdateUI(ID_VIEW_EXPAND_ALL, this, &CCompDirTreeView::OnUpdateSelection);
    MapCommand(ID_VIEW_COLLAPSE_ALL, this, &CCompDirTreeView::CollapseAll);
    MapUpdateUI(ID_VIEW_COLLAPSE_ALL, this, &CCompDirTreeView::OnUpdateSelection);
    MapCommand(ID_FAVORITE_ADD, this, &CCompDirTreeView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CCompDirTreeView::OnUpdateFavoriteAdd);
    MapCommand(ID_EDIT_COPY_NAME, this, &CCompDirTreeView::OnCopyName);
    MapUpdateUI(ID_EDIT_COPY_NAME, this, &CCompDirTreeView::OnUpdateFocusSelection);
    // Each id is mapped as a range of one, so that the shared handler receives the id and can tell
    // the source from the target by it.
    for (unsigned id : {ID_EDIT_COPY_FULL_PATH_SOURCE, ID_EDIT_COPY_FULL_PATH_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirTreeView::OnCopyFullPath);
        MapUpdateUI(id, this, &CCompDirTreeView::OnUpdateSide);
    }
    for (unsigned id : {ID_TOOL_EXPLORER_SOURCE, ID_TOOL_EXPLORER_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirTreeView::OnExplorer);
        MapUpdateUI(id, this, &CCompDirTreeView::OnUpdateSide);
    }
    // The prompt is offered for either side; it does nothing for a missing one.
    for (unsigned id : {ID_TOOL_COMMAND_PROMPT_SOURCE, ID_TOOL_COMMAND_PROMPT_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirTreeView::OnCommandPrompt);
        MapUpdateUI(id, this, &CCompDirTreeView::OnUpdateFocusSelection);
    }
    MapCommand(ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, [this](unsigned) {
        if (CCompareItemFolder* pair = FocusedSelection()) {
            CCompPropertyFolderDlg dlg(this);
            dlg.m_pFolder = pair;
            dlg.exec();
        }
    });
    MapUpdateUI(ID_FILE_PROPERTIES, this, &CCompDirTreeView::OnUpdateFocusSelection);
}

// The common gate of the commands that need the focus: null means either that the focus is
// elsewhere or that no pair is selected.
CCompareItemFolder* CCompDirTreeView::FocusedSelection() const {
    return CCommandRouter::HasCommandFocus(this) ? GetSelectedFolder() : nullptr;
}

// Expanding and collapsing need a selected pair but not the keyboard focus, unlike the other
// commands here.
void CCompDirTreeView::OnUpdateSelection(CCmdUI* ui) {
    ui->Enable(GetSelectedItem() != 0 && GetSelectedFolder());
}

void CCompDirTreeView::OnUpdateFocusSelection(CCmdUI* ui) {
    ui->Enable(FocusedSelection() != nullptr);
}

void CCompDirTreeView::OnUpdateSide(CCmdUI* ui) {
    ui->Enable(SideOf(FocusedSelection(), IsSourceCommand(ui->m_nID)) != nullptr);
}

void CCompDirTreeView::OnUpdateFavoriteAdd(CCmdUI* ui) {
    ui->Enable(m_FrameHost && FocusedSelection());
}

void CCompDirTreeView::OnFavoriteAdd() {
    // The current folder, the saved one for a pair only the saved analysis has.
    if (const CCompareItemFolder* pair = FocusedSelection(); pair && m_FrameHost)
        m_FrameHost->AddFavoriteFolder(pair->m_Source ? pair->m_Source : pair->m_Target);
}

void CCompDirTreeView::OnCopyName() {
    // The pair's name: the source folder's, the saved folder's for a pair
    // that only the saved analysis has.
    if (const CCompareItemFolder* pair = FocusedSelection())
        CopyTextToClipboard(pair->GetName());
}

void CCompDirTreeView::OnCopyFullPath(unsigned id) {
    if (const CItemFolder* side = SideOf(FocusedSelection(), IsSourceCommand(id)))
        CopyTextToClipboard(side->GetFullPath());
}

void CCompDirTreeView::OnExplorer(unsigned id) {
    // Without settings the tree option falls back to 0.
    if (const CItemFolder* side = SideOf(FocusedSelection(), IsSourceCommand(id)))
        comparesides::ExploreFolder(*side, m_Settings ? m_Settings->m_ExplorerTree : 0, this);
}

void CCompDirTreeView::OnCommandPrompt(unsigned id) {
    // The menu item is enabled for either side, so this test is what keeps a pair without that
    // side from opening a prompt.
    if (const CItemFolder* side = SideOf(FocusedSelection(), IsSourceCommand(id)))
        OpenCommandPrompt(side->GetFullPath(), this);
}
