// CDirInfoView: the commands of the folder list and its context menu.
//
// A command that acts on the list's rows does nothing (and shows disabled)
// unless the list has the keyboard focus, so that the same keys reach the tree
// and the file list when they have it. The properties and adding a favourite
// open the main frame's dialogs; the commands that open analysis windows are
// enabled for the kinds the main frame can open (views/AnalysisCommands.h),
// and 容量見積もりへ追加 hands the selected rows to the capacity estimate as a
// drag would carry them.
#include "views/DeleteQuestion.h"
#include "views/DirInfoView.h"

#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/OwnerDataListModel.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "scan/FolderDelete.h"
#include "views/AnalysisCommands.h"
#include "views/ExternalTools.h"

#include <QApplication>

namespace {

constexpr unsigned IDS_FOLDER_NOT_FOUND = 283; // "指定されたフォルダ(%s)が存在しません。"

QString WithPath(unsigned id, const QString& path) {
    return LoadResString(id).replace(QStringLiteral("%s"), path);
}

} // namespace

void CDirInfoView::MapCommands() {
    for (unsigned id : {ID_TOOL_EXPLORER, ID_TOOL_COMMAND_PROMPT, ID_ITEM_OPEN})
        MapUpdateUI(id, this, &CDirInfoView::OnUpdateFocusedSubfolder);
    MapCommand(ID_ITEM_OPEN, this, &CDirInfoView::OnItemOpen);
    MapCommand(ID_TOOL_EXPLORER, this, &CDirInfoView::OnToolExplorer);
    MapCommand(ID_TOOL_COMMAND_PROMPT, this, &CDirInfoView::OnToolCommandPrompt);
    MapCommand(ID_FILE_REANALYZE, this, &CDirInfoView::OnFileReanalyze);
    MapUpdateUI(ID_FILE_REANALYZE, this, &CDirInfoView::OnUpdateFileReanalyze);
    for (unsigned id : {ID_EDIT_COPY_NAME, ID_EDIT_COPY_FULL_PATH})
        MapUpdateUI(id, this, &CDirInfoView::OnUpdateSelectedSubfolders);
    MapCommand(ID_EDIT_COPY_NAME, this, &CDirInfoView::OnEditCopyName);
    MapCommand(ID_EDIT_COPY_FULL_PATH, this, &CDirInfoView::OnEditCopyFullPath);
    MapCommand(ID_EDIT_COPY, this, &CDirInfoView::OnEditCopy);
    MapUpdateUI(ID_EDIT_COPY, this, &CDirInfoView::OnUpdateEditCopy);
    MapCommand(ID_EDIT_DELETE, this, &CDirInfoView::OnEditDelete);
    MapUpdateUI(ID_EDIT_DELETE, this, &CDirInfoView::OnUpdateEditDelete);
    MapCommand(ID_FILE_PROPERTIES, this, &CDirInfoView::OnFileProperties);
    MapUpdateUI(ID_FILE_PROPERTIES, this, &CDirInfoView::OnUpdateFileProperties);
    MapCommand(ID_FAVORITE_ADD, this, &CDirInfoView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CDirInfoView::OnUpdateFavoriteAdd);
    MapCommandRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CDirInfoView::OnExtTool);
    MapUpdateUI(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, [this](CCmdUI* ui) {
        const int tool = int(ui->m_nID - ID_EXTTOOL_FIRST);
        ui->Enable(CCommandRouter::HasCommandFocus(this) && !SelectedSubfolders().empty() &&
                   tool < m_IniData->m_ToolFolderTitle.size());
    });
    // 比較...: the focused subfolder, else the folder shown, the real one
    // behind a name filter; the focus is not asked for.
    MapCommand(ID_FILE_COMPARE, ID_FILE_COMPARE, [this](unsigned) {
        const int row = GetFocusedSelectedRow();
        CItemFolder* folder = RowToIndex(row) >= 0 ? RowFolder(row) : m_Folder;
        if (folder && m_FrameHost)
            m_FrameHost->StartCompare(folder->GetRealFolder());
    });
    MapUpdateUI(ID_FILE_COMPARE, ID_FILE_COMPARE, [this](CCmdUI* ui) {
        ui->Enable(m_FrameHost && CanStartCompare(m_FrameHost->CurrentMode()) && m_Folder);
    });
    MapCommand(ID_TOOL_ADD_TO_CAPACITY, this, &CDirInfoView::OnAddToCapacity);
    MapUpdateUI(ID_TOOL_ADD_TO_CAPACITY, this, &CDirInfoView::OnUpdateAddToCapacity);
    // The analysis windows open for the focused subfolder, else for the shown
    // folder (also from the two special rows), whatever has the focus.
    MapAnalysisWindowCommands(
        *this, [this] { return m_FrameHost; },
        [this] {
            const int row = GetFocusedRow();
            return RowToIndex(row) >= 0 ? RowFolder(row) : m_Folder;
        });
}

CItemFolder* CDirInfoView::FocusedSubfolder() const {
    if (!CCommandRouter::HasCommandFocus(this))
        return nullptr;
    const int row = GetFocusedSelectedRow();
    return RowToIndex(row) >= 0 ? RowFolder(row) : nullptr;
}

std::vector<CItemFolder*> CDirInfoView::SelectedSubfolders() const {
    std::vector<CItemFolder*> folders;
    for (int row : GetSelectedRows())
        if (RowToIndex(row) >= 0)
            folders.push_back(RowFolder(row));
    return folders;
}

void CDirInfoView::OnUpdateFocusedSubfolder(CCmdUI* ui) {
    ui->Enable(FocusedSubfolder() != nullptr);
}

void CDirInfoView::OnUpdateSelectedSubfolders(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && GetSelectedFolderCount() > 0);
}

// --- Opening ---

void CDirInfoView::OnItemOpen() {
    if (CItemFolder* folder = FocusedSubfolder())
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 1, ToLParam(folder));
}

void CDirInfoView::OnToolExplorer() {
    const CItemFolder* folder = FocusedSubfolder();
    if (!folder)
        return;
    const QString path = folder->GetFullPath();
    if (!OpenExplorer(path, m_IniData->m_ExplorerTree, this))
        AfxMessageBox(WithPath(IDS_FOLDER_NOT_FOUND, path), MB_OK | MB_ICONSTOP, this);
}

void CDirInfoView::OnToolCommandPrompt() {
    if (const CItemFolder* folder = FocusedSubfolder())
        OpenCommandPrompt(folder->GetFullPath(), this);
}

// --- Re-analysis ---

void CDirInfoView::OnFileReanalyze() {
    if (CItemFolder* folder = FocusedSubfolder())
        SendWindowMessage(window(), UWM_REANALYZE_FOLDER, 1, ToLParam(folder));
}

void CDirInfoView::OnUpdateFileReanalyze(CCmdUI* ui) {
    // Not in an opened result or a comparison result, not in the name filter's mirror.
    ui->Enable(FocusedSubfolder() && IsEditableMode() && !m_Folder->IsMirror());
}

// --- Copy ---

void CDirInfoView::OnEditCopyName() {
    if (!CCommandRouter::HasCommandFocus(this))
        return;
    QStringList lines;
    for (const CItemFolder* folder : SelectedSubfolders())
        lines << folder->GetName();
    if (!lines.isEmpty())
        CopyLinesToClipboard(lines);
}

void CDirInfoView::OnEditCopyFullPath() {
    if (!CCommandRouter::HasCommandFocus(this))
        return;
    QStringList lines;
    for (const CItemFolder* folder : SelectedSubfolders())
        lines << folder->GetFullPath();
    if (!lines.isEmpty())
        CopyLinesToClipboard(lines);
}

void CDirInfoView::OnEditCopy() {
    if (!CCommandRouter::HasCommandFocus(this))
        return;
    const QStringList lines = GetCopyLines(GetSelectedRows(), m_IniData->m_CopyHeader != 0);
    if (!lines.isEmpty())
        CopyLinesToClipboard(lines);
}

void CDirInfoView::OnUpdateEditCopy(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && GetSelectedCount() > 0);
}

// --- Delete ---

void CDirInfoView::OnUpdateEditDelete(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && !(m_IniData->m_DeleteRecycle & 2) &&
               IsEditableMode() && m_Folder && !m_Folder->IsMirror() && GetSelectedFolderCount() > 0);
}

void CDirInfoView::OnEditDelete() {
    if (!CCommandRouter::HasCommandFocus(this) || !m_Folder || m_Folder->IsMirror())
        return;
    const std::vector<CItemFolder*> folders = SelectedSubfolders();
    if (folders.empty())
        return;
    const int recycle = m_IniData->m_DeleteRecycle & 1;
    if (!AskDelete(this, folders.front()->GetFullPath(), folders.size() - 1, recycle != 0))
        return;
    bool anyGone = false;
    setUpdatesEnabled(false);
    for (CItemFolder* folder : folders) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CFolderDeleteResult result = DeleteFolderTree(folder->GetFullPath(), recycle);
        const bool stays = ExistsOnDisk(*folder);
        QApplication::restoreOverrideCursor();
        // Why it failed (no trash to be had, a mount point left standing),
        // before the main frame asks whether to analyse what is left again.
        if (!result.ok && !result.ErrorText().isEmpty())
            AfxMessageBox(result.ErrorText(), MB_OK | MB_ICONSTOP, this);
        // The frame takes the focused row's folder out when it is gone: make
        // it this folder's row (it is selected already).
        const int row = FolderRow(folder);
        if (row >= 0)
            selectionModel()->setCurrentIndex(ListModel()->index(row, 0), QItemSelectionModel::NoUpdate);
        // The frame may free the folder during the send: it is not touched after.
        SendWindowMessage(window(), UWM_DELETE_FAILED, 1, ToLParam(folder));
        if (stays)
            break; // the frame has offered a re-analysis; the others wait
        anyGone = true;
    }
    InvalidateColumnWidths();
    SetRowCount();
    setUpdatesEnabled(true);
    UpdateSelectedSize();
    // The totals of every folder above changed: the tree and this list show
    // them again.
    if (anyGone)
        SendWindowMessage(window(), UWM_REFRESH_AFTER_DELETE, 0, 0);
    RedrawItems();
}

// --- Properties and favourites ---

void CDirInfoView::OnUpdateFileProperties(CCmdUI* ui) {
    const int row = GetFocusedSelectedRow();
    ui->Enable(m_FrameHost && CCommandRouter::HasCommandFocus(this) && row >= 0 &&
               RowToIndex(row) != ROW_FILES && RowToIndex(row) != ROW_NONE);
}

void CDirInfoView::OnFileProperties() {
    if (!m_FrameHost || !CCommandRouter::HasCommandFocus(this))
        return;
    // A subfolder's row: that folder; the own row: the shown folder; "<Files>": nothing.
    const int row = GetFocusedSelectedRow();
    const int index = RowToIndex(row);
    if (index == ROW_FILES || index == ROW_NONE)
        return;
    if (CItemFolder* folder = RowFolder(row))
        m_FrameHost->ShowFolderProperties(folder, this);
}

void CDirInfoView::OnUpdateFavoriteAdd(CCmdUI* ui) {
    ui->Enable(m_FrameHost && FocusedSubfolder());
}

void CDirInfoView::OnFavoriteAdd() {
    if (CItemFolder* folder = FocusedSubfolder(); folder && m_FrameHost)
        m_FrameHost->AddFavoriteFolder(folder);
}

// --- External tools ---

void CDirInfoView::OnExtTool(unsigned id) {
    const int tool = int(id - ID_EXTTOOL_FIRST);
    const CIniData& s = *m_IniData;
    if (tool < 0 || tool >= s.m_ToolFolderCommand.size())
        return;
    const QString command = s.m_ToolFolderCommand.at(tool);
    const QString options = s.m_ToolFolderOption.value(tool);
    // Once for every selected subfolder that still exists; once without
    // parameters when none does (or nothing is selected).
    bool ran = false;
    for (const CItemFolder* folder : SelectedSubfolders()) {
        const QString path = folder->GetFullPath();
        if (!platform::PathEntryExists(platform::QStringToName(path)))
            continue;
        StartExternalTool(command, options, {path});
        ran = true;
    }
    if (!ran)
        StartExternalTool(command, options, {});
}

// --- Context menu ---

void CDirInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackContextMenu(IDR_POPUP_DIR, m_IniData->m_ToolFolderTitle, m_IniData->m_ToolFolderCommand, globalPos);
}

// --- The capacity estimate ---

void CDirInfoView::OnUpdateAddToCapacity(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && m_Folder && CanDrag() && m_FrameHost &&
               m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_CAPACITY));
}

void CDirInfoView::OnAddToCapacity() {
    if (!m_Folder || !m_FrameHost)
        return;
    // The rows as a drag takes them: whole subfolders, the shown folder's own
    // files for "<Files>", the shown folder whole for its own row.
    std::vector<CItemFolder*> folders, folderFiles;
    std::vector<CItemFile*> files;
    GetDragData(folders, folderFiles, files);
    m_FrameHost->AddFoldersToCapacity(folders, folderFiles);
}
