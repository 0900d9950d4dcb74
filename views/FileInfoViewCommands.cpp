// CFileInfoView: the commands of the file list and its context menu.
//
// Commands on the selection need the list's keyboard focus (so that the same
// keys reach the tree and the folder list when they have it); opening a file
// and the file tools need only a focused row. The properties and adding a
// favourite open the main frame's dialogs; the commands that open analysis
// windows are enabled for the kinds the main frame can open
// (views/AnalysisCommands.h), and 容量見積もりへ追加 hands the selected files to
// the capacity estimate.
#include "views/DeleteQuestion.h"
#include "views/FileInfoView.h"

#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/AnalysisCommands.h"
#include "views/ExternalTools.h"

#include <QApplication>

namespace {

constexpr unsigned IDS_FILE_NOT_FOUND = 321; // "指定されたファイル(%s)が存在しません。"
constexpr int kMostNamesReported = 10;       // a longer list of failures ends in "..."

bool FileExists(const CItemFile& file) {
    return platform::PathEntryExists(file.GetFullPathBytes());
}

QString FileNotFound(const QString& path) {
    return LoadResString(IDS_FILE_NOT_FOUND).replace(QStringLiteral("%s"), path);
}

// "%d 個のファイルを削除できませんでした。" and the paths, the first few of them.
QString DeleteFailedText(const std::vector<const CItemFile*>& failed) {
    QStringList paths;
    for (const CItemFile* f : failed) {
        if (paths.size() == kMostNamesReported) {
            paths << QStringLiteral("...");
            break;
        }
        paths << f->GetFullPath();
    }
    return LoadResString(IDS_FILES_NOT_DELETED)
        .replace(QStringLiteral("%d"), QString::number(failed.size()))
        .replace(QStringLiteral("%s"), paths.join(u'\n'));
}

} // namespace

void CFileInfoView::MapCommands() {
    MapCommand(ID_ITEM_OPEN, this, &CFileInfoView::OnItemOpen);
    MapUpdateUI(ID_ITEM_OPEN, this, &CFileInfoView::OnUpdateFocusedFile);
    MapCommand(ID_TOOL_EXPLORER, this, &CFileInfoView::OnToolExplorer);
    MapUpdateUI(ID_TOOL_EXPLORER, this, &CFileInfoView::OnUpdateListFocusedFile);
    for (unsigned id : {ID_EDIT_COPY_NAME, ID_EDIT_COPY_FULL_PATH, ID_EDIT_COPY})
        MapUpdateUI(id, this, &CFileInfoView::OnUpdateSelection);
    MapCommand(ID_EDIT_COPY_NAME, this, &CFileInfoView::OnEditCopyName);
    MapCommand(ID_EDIT_COPY_FULL_PATH, this, &CFileInfoView::OnEditCopyFullPath);
    MapCommand(ID_EDIT_COPY, this, &CFileInfoView::OnEditCopy);
    MapCommand(ID_EDIT_DELETE, this, &CFileInfoView::OnEditDelete);
    MapUpdateUI(ID_EDIT_DELETE, this, &CFileInfoView::OnUpdateEditDelete);
    MapCommandRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CFileInfoView::OnExtTool);
    MapUpdateUIRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CFileInfoView::OnUpdateExtTool);
    // 比較...: the folder shown, the real one behind a name filter.
    MapCommand(ID_FILE_COMPARE, ID_FILE_COMPARE, [this](unsigned) {
        if (m_Folder && m_FrameHost)
            m_FrameHost->StartCompare(m_Folder->GetRealFolder());
    });
    MapUpdateUI(ID_FILE_COMPARE, ID_FILE_COMPARE, [this](CCmdUI* ui) {
        ui->Enable(m_FrameHost && CanStartCompare(m_FrameHost->CurrentMode()) && m_Folder);
    });
    MapCommand(ID_TOOL_ADD_TO_CAPACITY, this, &CFileInfoView::OnAddToCapacity);
    MapUpdateUI(ID_TOOL_ADD_TO_CAPACITY, this, &CFileInfoView::OnUpdateAddToCapacity);
    // The analysis windows open for the shown folder, whatever is selected.
    MapAnalysisWindowCommands(
        *this, [this] { return m_FrameHost; }, [this] { return m_Folder; });
    MapCommand(ID_FILE_PROPERTIES, this, &CFileInfoView::OnFileProperties);
    MapUpdateUI(ID_FILE_PROPERTIES, this, &CFileInfoView::OnUpdateHostCommand);
    MapCommand(ID_FAVORITE_ADD, this, &CFileInfoView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CFileInfoView::OnUpdateHostCommand);
}

void CFileInfoView::OnUpdateHostCommand(CCmdUI* ui) {
    ui->Enable(m_FrameHost && CCommandRouter::HasCommandFocus(this) && FocusedFile());
}

void CFileInfoView::OnFileProperties() {
    if (CItemFile* file = FocusedFile(); file && m_FrameHost && CCommandRouter::HasCommandFocus(this))
        m_FrameHost->ShowFileProperties(file, this);
}

void CFileInfoView::OnFavoriteAdd() {
    // Without a focused row the frame adds the tree's folder.
    if (m_FrameHost)
        m_FrameHost->AddFavoriteFile(FocusedFile());
}

CItemFile* CFileInfoView::FocusedFile() const {
    return RowFile(GetFocusedSelectedRow());
}

std::vector<CItemFile*> CFileInfoView::SelectedFiles() const {
    std::vector<CItemFile*> files;
    for (int row : GetSelectedRows())
        if (CItemFile* file = RowFile(row))
            files.push_back(file);
    return files;
}

void CFileInfoView::OnUpdateFocusedFile(CCmdUI* ui) {
    ui->Enable(FocusedFile() != nullptr);
}

void CFileInfoView::OnUpdateListFocusedFile(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && FocusedFile() != nullptr);
}

void CFileInfoView::OnUpdateSelection(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && GetSelectedCount() > 0);
}

// --- Opening ---

void CFileInfoView::OnItemOpen() {
    const CItemFile* file = FocusedFile();
    if (!file)
        return;
    // The desktop's application for the file's type, as a double click in
    // the file manager opens it.
    const QString path = file->GetFullPath();
    if (FileExists(*file))
        OpenWithDesktop(path, this);
    else
        AfxMessageBox(FileNotFound(path), MB_OK | MB_ICONSTOP, this);
}

void CFileInfoView::OnToolExplorer() {
    const CItemFile* file = CCommandRouter::HasCommandFocus(this) ? FocusedFile() : nullptr;
    if (!file)
        return;
    const QString path = file->GetFullPath();
    if (!OpenExplorerSelect(path, m_IniData->m_ExplorerTree, this))
        AfxMessageBox(FileNotFound(path), MB_OK | MB_ICONSTOP, this);
}

// --- Copy ---

void CFileInfoView::OnEditCopyName() {
    if (!CCommandRouter::HasCommandFocus(this))
        return;
    QStringList lines;
    for (const CItemFile* file : SelectedFiles())
        lines << file->GetName();
    CopyLinesToClipboard(lines);
}

void CFileInfoView::OnEditCopyFullPath() {
    if (!CCommandRouter::HasCommandFocus(this))
        return;
    QStringList lines;
    for (const CItemFile* file : SelectedFiles())
        lines << file->GetFullPath();
    CopyLinesToClipboard(lines);
}

void CFileInfoView::OnEditCopy() {
    if (!CCommandRouter::HasCommandFocus(this))
        return;
    const QStringList lines = GetCopyLines(GetSelectedRows(), m_IniData->m_CopyHeader != 0);
    if (!lines.isEmpty())
        CopyLinesToClipboard(lines);
}

// --- Delete ---

void CFileInfoView::OnUpdateEditDelete(CCmdUI* ui) {
    // A name filter does not stop it: the file leaves the mirror and the real tree.
    ui->Enable(CCommandRouter::HasCommandFocus(this) && !(m_IniData->m_DeleteRecycle & 2) &&
               IsEditableMode() && GetSelectedCount() > 0);
}

void CFileInfoView::OnEditDelete() {
    if (!CCommandRouter::HasCommandFocus(this) || !m_Folder || GetSelectedCount() == 0)
        return;
    const std::vector<CItemFile*> selected = SelectedFiles();
    if (selected.empty())
        return;
    const int recycle = m_IniData->m_DeleteRecycle & 1;
    if (!AskDelete(this, selected.front()->GetFullPath(), selected.size() - 1, recycle != 0))
        return;
    // A window whose worker or dialog still reads the tree goes before it changes.
    if (m_FrameHost)
        m_FrameHost->CloseBusyAnalysisWindows();
    const bool filtered = m_Folder->IsMirror();
    std::vector<CItemFile*> deleted;
    std::vector<const CItemFile*> failed;
    setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_Deleting = true;
    for (CItemFile* file : selected) {
        if (!file->Delete(recycle)) {
            failed.push_back(file); // keeps its row and its selection
            continue;
        }
        const int row = FileRow(file);
        deleted.push_back(file);
        // Out of its folder's totals up to the top, in the real tree and, while
        // the name filter shows it, in the mirror; then its row goes.
        if (file->m_Parent)
            file->m_Parent->RemoveFile(file);
        if (filtered && file->m_FilterParent)
            file->m_FilterParent->RemoveFile(file);
        if (row >= 0)
            RemoveItem(row);
    }
    m_Deleting = false;
    QApplication::restoreOverrideCursor();
    // The analysis windows drop the files while they still exist.
    SendWindowMessage(window(), UWM_FILES_DELETED, 0, ToLParam(&deleted));
    for (CItemFile* file : deleted) {
        m_FilesSize -= std::min(m_FilesSize, file->m_Size);
        delete file;
    }
    deleted.clear();
    // The rows match the vector whatever the removals did.
    SetItemCount(int(m_Files->size()));
    InvalidateColumnWidths();
    setUpdatesEnabled(true);
    UpdateSelectedSize();
    SendWindowMessage(window(), UWM_REFRESH_AFTER_DELETE, 0, 0);
    // Never silent: what could not be deleted is named.
    if (!failed.empty())
        AfxMessageBox(DeleteFailedText(failed), MB_OK | MB_ICONSTOP, this);
}

// --- External tools ---

void CFileInfoView::OnUpdateExtTool(CCmdUI* ui) {
    const int tool = int(ui->m_nID - ID_EXTTOOL_FIRST);
    ui->Enable(FocusedFile() != nullptr && tool < m_IniData->m_ToolTitle.size());
}

void CFileInfoView::OnExtTool(unsigned id) {
    const int tool = int(id - ID_EXTTOOL_FIRST);
    const CIniData& s = *m_IniData;
    if (tool < 0 || tool >= s.m_ToolCommand.size())
        return;
    // Only the focused file, when it still exists; else no parameters.
    const CItemFile* file = GetSelectedCount() > 0 ? FocusedFile() : nullptr;
    QStringList paths;
    if (file && FileExists(*file))
        paths << file->GetFullPath();
    StartExternalTool(s.m_ToolCommand.at(tool), s.m_ToolOption.value(tool), paths);
}

// --- Context menu ---

void CFileInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackContextMenu(IDR_POPUP_FILE, m_IniData->m_ToolTitle, m_IniData->m_ToolCommand, globalPos);
}

// --- The capacity estimate ---

void CFileInfoView::OnUpdateAddToCapacity(CCmdUI* ui) {
    ui->Enable(CCommandRouter::HasCommandFocus(this) && CanDrag() && m_FrameHost &&
               m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_CAPACITY));
}

void CFileInfoView::OnAddToCapacity() {
    if (m_FrameHost)
        m_FrameHost->AddFilesToCapacity(SelectedFiles());
}
