// CDirTreeView: the commands of the tree and its context menu.
//
// A command that acts on the tree's selection does nothing (and shows
// disabled) unless the tree has the keyboard focus, so that the same keys and
// menu items reach the lists when they have it. The properties and adding a
// favourite open the main frame's dialogs; the commands that open analysis
// windows are enabled for the kinds the main frame can open
// (views/AnalysisCommands.h), and 容量見積もりへ追加 hands the selected folder,
// with everything below it, to the capacity estimate.
#include "views/DeleteQuestion.h"
#include "views/DirTreeView.h"

#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "scan/FolderDelete.h"
#include "views/AnalysisCommands.h"
#include "views/DirTreeModel.h"
#include "views/ExternalTools.h"

#include <QApplication>
#include <QMenu>

namespace {

constexpr unsigned IDS_FOLDER_NOT_FOUND = 283; // "指定されたフォルダ(%s)が存在しません。"
constexpr int kExternalToolsPopup = 3;         // "外部ツール", the fourth item of the menu

QString WithPath(unsigned id, const QString& path) {
    return LoadResString(id).replace(QStringLiteral("%s"), path);
}

} // namespace

void CDirTreeView::MapCommands() {
    for (unsigned id : {ID_TOOL_EXPLORER, ID_TOOL_COMMAND_PROMPT, ID_EDIT_COPY_NAME, ID_EDIT_COPY_FULL_PATH})
        MapUpdateUI(id, this, &CDirTreeView::OnUpdateFocusSelection);
    MapCommand(ID_TOOL_EXPLORER, this, &CDirTreeView::OnExplorer);
    MapCommand(ID_TOOL_COMMAND_PROMPT, this, &CDirTreeView::OnCommandPrompt);
    MapCommand(ID_EDIT_COPY_NAME, this, &CDirTreeView::OnCopyName);
    MapCommand(ID_EDIT_COPY_FULL_PATH, this, &CDirTreeView::OnCopyFullPath);
    MapCommand(ID_FILE_REANALYZE, this, &CDirTreeView::OnReanalyze);
    MapUpdateUI(ID_FILE_REANALYZE, this, &CDirTreeView::OnUpdateReanalyze);
    MapCommand(ID_EDIT_DELETE, this, &CDirTreeView::OnDeleteFolder);
    MapUpdateUI(ID_EDIT_DELETE, this, &CDirTreeView::OnUpdateDeleteFolder);
    MapCommand(ID_VIEW_EXPAND_ALL, this, &CDirTreeView::ExpandAll);
    MapUpdateUI(ID_VIEW_EXPAND_ALL, this, &CDirTreeView::OnUpdateSelection);
    MapCommand(ID_VIEW_COLLAPSE_ALL, this, &CDirTreeView::CollapseAll);
    MapUpdateUI(ID_VIEW_COLLAPSE_ALL, this, &CDirTreeView::OnUpdateSelection);
    MapCommandRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CDirTreeView::OnFolderTool);
    MapUpdateUIRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CDirTreeView::OnUpdateFolderTool);
    // 比較...: the selected folder, the real one behind a name filter.
    MapCommand(ID_FILE_COMPARE, ID_FILE_COMPARE, [this](unsigned) {
        if (CItemFolder* folder = GetSelectedFolder(); folder && m_FrameHost)
            m_FrameHost->StartCompare(folder->GetRealFolder());
    });
    MapUpdateUI(ID_FILE_COMPARE, ID_FILE_COMPARE, [this](CCmdUI* ui) {
        ui->Enable(m_FrameHost && CanStartCompare(m_FrameHost->CurrentMode()) && GetSelectedFolder());
    });
    MapCommand(ID_TOOL_ADD_TO_CAPACITY, this, &CDirTreeView::OnAddToCapacity);
    MapUpdateUI(ID_TOOL_ADD_TO_CAPACITY, this, &CDirTreeView::OnUpdateAddToCapacity);
    // The analysis windows open for the selected folder, whatever has the focus.
    MapAnalysisWindowCommands(
        *this, [this] { return m_FrameHost; }, [this] { return GetSelectedFolder(); });
    MapCommand(ID_FILE_PROPERTIES, this, &CDirTreeView::OnProperties);
    MapUpdateUI(ID_FILE_PROPERTIES, this, &CDirTreeView::OnUpdateHostCommand);
    MapCommand(ID_FAVORITE_ADD, this, &CDirTreeView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CDirTreeView::OnUpdateHostCommand);
}

CItemFolder* CDirTreeView::FocusedSelection() const {
    return CCommandRouter::HasCommandFocus(this) ? GetSelectedFolder() : nullptr;
}

void CDirTreeView::OnUpdateFocusSelection(CCmdUI* ui) {
    ui->Enable(FocusedSelection() != nullptr);
}

void CDirTreeView::OnUpdateSelection(CCmdUI* ui) {
    ui->Enable(GetSelectedItem() != 0);
}

void CDirTreeView::OnExplorer() {
    const CItemFolder* folder = FocusedSelection();
    if (!folder)
        return;
    const QString path = folder->GetFullPath();
    if (!OpenExplorer(path, m_Settings ? m_Settings->m_ExplorerTree : 1, this))
        AfxMessageBox(WithPath(IDS_FOLDER_NOT_FOUND, path), MB_OK | MB_ICONSTOP, this);
}

void CDirTreeView::OnCommandPrompt() {
    if (const CItemFolder* folder = FocusedSelection())
        OpenCommandPrompt(folder->GetFullPath(), this);
}

void CDirTreeView::OnReanalyze() {
    if (CItemFolder* folder = FocusedSelection())
        SendWindowMessage(window(), UWM_REANALYZE_FOLDER, 0, ToLParam(folder));
}

void CDirTreeView::OnUpdateReanalyze(CCmdUI* ui) {
    ui->Enable(FocusedSelection() && IsEditableTree());
}

void CDirTreeView::OnCopyName() {
    if (const CItemFolder* folder = FocusedSelection())
        CopyTextToClipboard(folder->GetName());
}

void CDirTreeView::OnCopyFullPath() {
    if (const CItemFolder* folder = FocusedSelection())
        CopyTextToClipboard(folder->GetFullPath());
}

void CDirTreeView::OnUpdateDeleteFolder(CCmdUI* ui) {
    const bool disabled = m_Settings && (m_Settings->m_DeleteRecycle & 2);
    ui->Enable(!disabled && FocusedSelection() && IsEditableTree() &&
               GetSelectedItem() != m_Model->GetTopItem());
}

void CDirTreeView::OnDeleteFolder() {
    CItemFolder* folder = FocusedSelection();
    if (!folder || !folder->m_Parent)
        return;
    const QString path = folder->GetFullPath();
    const int recycle = m_Settings ? (m_Settings->m_DeleteRecycle & 1) : 0;
    if (!AskDelete(this, path, 0, recycle != 0))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CFolderDeleteResult result = DeleteFolderTree(path, recycle);
    QApplication::restoreOverrideCursor();
    // Why it failed (no trash to be had, a mount point left standing), before
    // the main frame asks whether to analyse what is left again.
    if (!result.ok && !result.ErrorText().isEmpty())
        AfxMessageBox(result.ErrorText(), MB_OK | MB_ICONSTOP, this);
    // Whatever the outcome: the main frame checks the disk and drops the
    // folder from the tree, or offers a re-analysis.
    SendWindowMessage(window(), UWM_DELETE_FAILED, 0, ToLParam(folder));
}

void CDirTreeView::OnUpdateFolderTool(CCmdUI* ui) {
    const int tool = int(ui->m_nID - ID_EXTTOOL_FIRST);
    ui->Enable(FocusedSelection() && m_Settings && tool < m_Settings->m_ToolFolderTitle.size());
}

void CDirTreeView::OnFolderTool(unsigned id) {
    const CItemFolder* folder = FocusedSelection();
    const int tool = int(id - ID_EXTTOOL_FIRST);
    if (!folder || !m_Settings || tool >= m_Settings->m_ToolFolderTitle.size() ||
        tool >= m_Settings->m_ToolFolderCommand.size())
        return;
    const QString path = folder->GetFullPath();
    if (!platform::PathEntryExists(platform::QStringToName(path))) {
        AfxMessageBox(WithPath(IDS_FOLDER_NOT_FOUND, path), MB_OK | MB_ICONSTOP, this);
        return;
    }
    // Never through a shell; a program that cannot start is ignored.
    StartExternalTool(m_Settings->m_ToolFolderCommand.at(tool), m_Settings->m_ToolFolderOption.value(tool),
                      {path});
}

void CDirTreeView::OnUpdateHostCommand(CCmdUI* ui) {
    ui->Enable(m_FrameHost && FocusedSelection());
}

void CDirTreeView::OnProperties() {
    if (CItemFolder* folder = FocusedSelection(); folder && m_FrameHost)
        m_FrameHost->ShowFolderProperties(folder, this);
}

void CDirTreeView::OnFavoriteAdd() {
    // The selection, focused or not; the frame takes its own tree's
    // selection for none.
    if (m_FrameHost)
        m_FrameHost->AddFavoriteFolder(GetSelectedFolder());
}

void CDirTreeView::OnUpdateAddToCapacity(CCmdUI* ui) {
    const CItemFolder* folder = FocusedSelection();
    ui->Enable(folder && folder->m_FileCount.load() != 0 && m_FrameHost &&
               m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_CAPACITY));
}

void CDirTreeView::OnAddToCapacity() {
    if (CItemFolder* folder = GetSelectedFolder(); folder && m_FrameHost)
        m_FrameHost->AddFolderToCapacity(folder);
}

void CDirTreeView::ShowContextMenu(const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(this);
    if (!router)
        return;
    router->TrackPopupMenu(IDR_POPUP_TREE, 0, globalPos, 0, [this, router](QMenu* menu) {
        // The folder tools go before the separator of "外部ツール".
        const QList<QAction*> items = menu->actions();
        QMenu* tools = items.size() > kExternalToolsPopup ? items.at(kExternalToolsPopup)->menu() : nullptr;
        if (m_Settings)
            InsertExternalToolItems(*router, tools, m_Settings->m_ToolFolderTitle,
                                    m_Settings->m_ToolFolderCommand);
    });
}
