// CCompFileInfoView: the commands of the compare file list and its context
// menu. Opening and the file tools need a focused row; the copies and
// Explorer act only while the list has the keyboard focus and show disabled
// without it. A side's command does nothing for a pair that lacks that side.
// "お気に入りに追加..." hands the focused pair's file (the current one, else
// the saved one) to the main frame's favourites dialog.
#include "compare/ui/CompFileInfoView.h"

#include "compare/CompareItemFile.h"
#include "compare/ui/CompPropertyFolderDlg.h"
#include "compare/ui/ComparePairSides.h"
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "platform/FileOps.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/ExternalTools.h"

namespace {

constexpr unsigned IDS_FILE_NOT_FOUND = 321; // "指定されたファイル(%s)が存在しません。"

// Asks with the path's bytes and not its QString, so no text conversion comes between the stored
// name and the file system.
bool Exists(const CItemFile& file) {
    return platform::PathEntryExists(file.GetFullPathBytes());
}

// The path is put in by plain replacement and not as a format argument, so a percent sign in a
// file name comes out unchanged.
QString FileNotFound(const QString& path) {
    return LoadResString(IDS_FILE_NOT_FOUND).replace(QStringLiteral("%s"), path);
}

} // namespace

using comparesides::IsSourceCommand;
using comparesides::SideOf;

void CCompFileInfoView::MapCommands() {
    MapCommand(ID_ITEM_OPEN, this, &CCompFileInfoView::Open);
    MapUpdateUI(ID_ITEM_OPEN, this, &CCompFileInfoView::OnUpdateFocusedPair);
    // One handler serves the whole range; the distance from ID_EXTTOOL_FIRST is the index into the
    // tool lists.
    MapCommandRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CCompFileInfoView::OnExtTool);
    MapUpdateUIRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CCompFileInfoView::OnUpdateExtTool);
    MapCommand(ID_FAVORITE_ADD, this, &CCompFileInfoView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CCompFileInfoView::OnUpdateFavoriteAdd);
    MapCommand(ID_EDIT_COPY_NAME, this, &CCompFileInfoView::OnEditCopyName);
    MapUpdateUI(ID_EDIT_COPY_NAME, this, &CCompFileInfoView::OnUpdateEditCopyName);
    // Ranges of one id, so that the handler is given the id and can read the side from it.
    for (unsigned id : {ID_EDIT_COPY_FULL_PATH_SOURCE, ID_EDIT_COPY_FULL_PATH_TARGET}) {
        MapCommandRange(id, id, this, &CCompFileInfoView::OnEditCopyFullPath);
        MapUpdateUI(id, this, &CCompFileInfoView::OnUpdateEditCopyFullPath);
    }
    for (unsigned id : {ID_TOOL_EXPLORER_SOURCE, ID_TOOL_EXPLORER_TARGET}) {
        MapCommandRange(id, id, this, &CCompFileInfoView::OnToolExplorer);
        MapUpdateUI(id, this, &CCompFileInfoView::OnUpdateToolExplorer);
    }
    MapCommand(ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, [this](unsigned) {
        // The focus is tested again when the command runs, not only when the item is updated,
        // since a command can arrive without its menu having been shown.
        if (CCompareItemFile* pair = HasFocus() ? FocusedPair() : nullptr) {
            CCompPropertyFolderDlg dlg(this);
            dlg.m_pFile = pair;
            dlg.exec();
        }
    });
    MapUpdateUI(ID_FILE_PROPERTIES, ID_FILE_PROPERTIES,
                [this](CCmdUI* ui) { ui->Enable(HasFocus() && FocusedPair()); });
    // 検索...: the pair whose files the list shows.
    MapCommand(ID_EDIT_FIND, ID_EDIT_FIND, [this](unsigned) {
        // The search takes the whole shown folder pair, so it needs neither the keyboard focus nor
        // a selected row.
        if (m_FrameHost && m_Folder)
            m_FrameHost->OpenCompFindInfo(m_Folder);
    });
    MapUpdateUI(ID_EDIT_FIND, ID_EDIT_FIND, [this](CCmdUI* ui) {
        ui->Enable(m_FrameHost && m_FrameHost->CanOpenAnalysisWindow(ANALYSIS_COMPFIND) && m_Folder);
    });
}

// The pairs come back in the order of GetSelectedRows. They are pointers and not rows, so a later
// sort does not change what they mean.
std::vector<CCompareItemFile*> CCompFileInfoView::SelectedPairs() const {
    std::vector<CCompareItemFile*> pairs;
    for (int row : GetSelectedRows())
        if (CCompareItemFile* pair = RowPair(row))
            pairs.push_back(pair);
    return pairs;
}

void CCompFileInfoView::OnUpdateFocusedPair(CCmdUI* ui) {
    ui->Enable(FocusedPair() != nullptr);
}

// --- Opening ---

void CCompFileInfoView::Open() {
    const CCompareItemFile* pair = FocusedPair();
    if (!pair)
        return;
    // Each side on its own, reported on its own; a same-path comparison
    // opens its one file once.
    const QString source = pair->m_Source ? pair->m_Source->GetFullPath() : QString();
    // Source first. A file that is missing brings up its message and the loop goes on, so the
    // other side still opens.
    for (const CItemFile* side : {pair->m_Source, pair->m_Target}) {
        if (!side)
            continue;
        const QString path = side->GetFullPath();
        // The test for m_Source matters because source is empty without it. Both sides at /a/x
        // give one opening, or one message if the file is gone; /a/x and /b/x give two.
        if (side == pair->m_Target && pair->m_Source && path == source)
            continue;
        if (Exists(*side))
            OpenWithDesktop(path, this);
        else
            AfxMessageBox(FileNotFound(path), MB_OK | MB_ICONSTOP, this);
    }
}

// --- External tools ---

void CCompFileInfoView::OnUpdateExtTool(CCmdUI* ui) {
    const int tool = int(ui->m_nID - ID_EXTTOOL_FIRST);
    // With three titles the first three ids of the range are enabled and the rest are not. The
    // item also needs a focused pair.
    ui->Enable(FocusedPair() != nullptr && m_IniData && tool < m_IniData->m_ToolTitle.size());
}

void CCompFileInfoView::OnExtTool(unsigned id) {
    const int tool = int(id - ID_EXTTOOL_FIRST);
    // The index is checked against the command list, because at() below needs a valid one.
    if (!m_IniData || tool < 0 || tool >= m_IniData->m_ToolCommand.size())
        return;
    const QString command = m_IniData->m_ToolCommand.at(tool);
    // value() gives an empty string when the option list is shorter than the command list, so a
    // tool without options still starts.
    const QString options = m_IniData->m_ToolOption.value(tool);
    // Once for each side whose file exists, the source first; the target
    // only when it is another file. Without either, the tool alone.
    const CCompareItemFile* pair = FocusedPair();
    QString sourcePath;
    bool ran = false;
    if (pair && pair->m_Source && Exists(*pair->m_Source)) {
        sourcePath = pair->m_Source->GetFullPath();
        StartExternalTool(command, options, {sourcePath});
        ran = true;
    }
    if (pair && pair->m_Target && Exists(*pair->m_Target)) {
        const QString path = pair->m_Target->GetFullPath();
        // Without a started source, ran is false and the target runs whatever its path. With the
        // source started from /a/x, a target at /a/x is skipped and one at /b/x starts the tool a
        // second time.
        if (!ran || path != sourcePath) {
            StartExternalTool(command, options, {path});
            ran = true;
        }
    }
    if (!ran)
        StartExternalTool(command, options, {});
}

// --- Favourites ---

void CCompFileInfoView::OnFavoriteAdd() {
    // The source file is preferred; the target is handed over only for a pair that has no source.
    if (const CCompareItemFile* pair = FocusedPair(); pair && m_FrameHost)
        m_FrameHost->AddFavoriteFile(pair->m_Source ? pair->m_Source : pair->m_Target);
}

void CCompFileInfoView::OnUpdateFavoriteAdd(CCmdUI* ui) {
    ui->Enable(m_FrameHost && HasFocus() && FocusedPair());
}

// --- Copy ---

void CCompFileInfoView::OnEditCopyName() {
    // Copies work on the whole selection, one line for each name, while opening and Explorer take
    // the focused pair alone.
    if (HasFocus())
        CopyLinesToClipboard(comparesides::Names(SelectedPairs()));
}

void CCompFileInfoView::OnUpdateEditCopyName(CCmdUI* ui) {
    ui->Enable(HasFocus() && GetSelectedCount() > 0);
}

void CCompFileInfoView::OnEditCopyFullPath(unsigned id) {
    if (HasFocus())
        CopyLinesToClipboard(comparesides::FullPaths(SelectedPairs(), IsSourceCommand(id)));
}

void CCompFileInfoView::OnUpdateEditCopyFullPath(CCmdUI* ui) {
    // One selected pair with the wanted side is enough: among five source-only pairs and one
    // complete pair, the target copy is still enabled.
    ui->Enable(HasFocus() && comparesides::AnyHasSide(SelectedPairs(), IsSourceCommand(ui->m_nID)));
}

// --- Explorer ---

void CCompFileInfoView::OnUpdateToolExplorer(CCmdUI* ui) {
    ui->Enable(HasFocus() && SideOf(FocusedPair(), IsSourceCommand(ui->m_nID)));
}

void CCompFileInfoView::OnToolExplorer(unsigned id) {
    // Null covers three cases at once: no keyboard focus, no focused row, or a pair that lacks the
    // side asked for.
    const CItemFile* side = HasFocus() ? SideOf(FocusedPair(), IsSourceCommand(id)) : nullptr;
    if (!side)
        return;
    const QString path = side->GetFullPath();
    // A false result is reported to the user as a file that was not found; the tree option falls
    // back to 0 without settings.
    if (!OpenExplorerSelect(path, m_IniData ? m_IniData->m_ExplorerTree : 0, this))
        AfxMessageBox(FileNotFound(path), MB_OK | MB_ICONSTOP, this);
}

// --- Context menu ---

void CCompFileInfoView::ShowContextMenu(const QPoint& globalPos) {
    // Copies held for the length of the call, because the lambda refers to them: it must run
    // before this method returns. Without settings both are empty.
    const QStringList titles = m_IniData ? m_IniData->m_ToolTitle : QStringList();
    const QStringList commands = m_IniData ? m_IniData->m_ToolCommand : QStringList();
    TrackContextMenu(IDR_POPUP_COMP_FILE, globalPos, [this, &titles, &commands](QMenu* menu) {
        // Without a router the menu still opens, only without the tool items.
        if (CCommandRouter* router = CCommandRouter::ForWindow(this))
            InsertExternalToolItems(*router, FindExternalToolsMenu(menu), titles, commands);
    });
}
