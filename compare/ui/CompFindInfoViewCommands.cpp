// CCompFindInfoView: the commands of the compare-find list and its context
// menu. A row has two files, the source's (比較元) and the target's (比較先);
// a command of one side does nothing for a pair that lacks it. Opening,
// Explorer and the tools act only on files that exist now: a comparison
// opened from a file may name paths long gone.
#include "compare/ui/CompFindInfoView.h"

#include "compare/CompFindExport.h"
#include "compare/CompareItemFile.h"
#include "compare/ui/CompFindDlg.h"
#include "compare/ui/CompPropertyFolderDlg.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "export/ui/ExportPaths.h"
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/ModalGuard.h"
#include "framework/WaitCursor.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "platform/FileOps.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/ExternalTools.h"

namespace {

constexpr unsigned IDS_FILE_NOT_FOUND = 321; // "指定されたファイル(%s)が存在しません。"

// Only the two source ids give true; any other id reads as the target's, so the handlers that ask
// here must be mapped to the four side commands alone.
bool IsSourceCommand(unsigned id) {
    return id == ID_EDIT_COPY_FULL_PATH_SOURCE || id == ID_TOOL_EXPLORER_SOURCE;
}

// Null for a null pair as well as for a missing side, so callers can pass RowPair's result
// straight in and test once.
const CItemFile* SideOf(const CCompareItemFile* pair, bool source) {
    return pair ? (source ? pair->m_Source : pair->m_Target) : nullptr;
}

// Asks with the path's bytes, not with the QString that is shown in messages.
bool Exists(const CItemFile& file) {
    return platform::PathEntryExists(file.GetFullPathBytes());
}

// The resource text carries a C-style %s, which QString::arg does not know, hence the plain
// replacement.
QString FileNotFound(const QString& path) {
    return LoadResString(IDS_FILE_NOT_FOUND).replace(QStringLiteral("%s"), path);
}

} // namespace

void CCompFindInfoView::MapCommands() {
    MapCommand(ID_EDIT_FIND, this, &CCompFindInfoView::OnFind);
    MapUpdateUI(ID_EDIT_FIND, this, &CCompFindInfoView::OnUpdateFind);
    // A range of a single id: the range form hands the id to its handler, which lets one handler
    // serve both sides and tell them apart through IsSourceCommand.
    for (unsigned id : {ID_EDIT_COPY_FULL_PATH_SOURCE, ID_EDIT_COPY_FULL_PATH_TARGET}) {
        MapCommandRange(id, id, this, &CCompFindInfoView::OnCopyFullPathSide);
        MapUpdateUI(id, this, &CCompFindInfoView::OnUpdateCopyFullPathSide);
    }
    for (unsigned id : {ID_TOOL_EXPLORER_SOURCE, ID_TOOL_EXPLORER_TARGET}) {
        MapCommandRange(id, id, this, &CCompFindInfoView::OnExplorerSide);
        MapUpdateUI(id, this, &CCompFindInfoView::OnUpdateExplorerSide);
    }
    MapProperties();
    MapExcelExport();
}

bool CCompFindInfoView::CanDrag() {
    return false; // a pair stands for two files: nothing is dragged
}

// --- Opening ---

void CCompFindInfoView::Open(int row) {
    const CCompareItemFile* pair = RowPair(row);
    if (!pair)
        return;
    // The target opens too when it is another file (another top folder).
    const QString source = pair->m_Source ? pair->m_Source->GetFullPath() : QString();
    // The source goes first. A source C:\A\x.txt with a target D:\B\x.txt opens two files; with a
    // target c:\a\X.TXT the second turn is skipped and one file opens.
    for (const CItemFile* side : {pair->m_Source, pair->m_Target}) {
        if (!side)
            continue;
        const QString path = side->GetFullPath();
        // The check on m_Source matters for a pair that has only a target: there is no source path
        // to compare with, and the target must be opened.
        if (side == pair->m_Target && pair->m_Source && path.compare(source, Qt::CaseInsensitive) == 0)
            continue;
        // Each side is judged for itself: a missing source gives its message and the loop still
        // goes on to the target.
        if (Exists(*side))
            OpenWithDesktop(path, this);
        else
            AfxMessageBox(FileNotFound(path), MB_OK | MB_ICONSTOP, this);
    }
}

void CCompFindInfoView::ShowInMainWindow(int row) {
    // A row outside the list or a view without a frame host does nothing.
    if (CCompareItemFile* pair = RowPair(row); pair && m_FrameHost)
        m_FrameHost->ShowCompareFile(pair);
}

void CCompFindInfoView::OpenItem(int row) {
    ShowInMainWindow(row);
}

// --- Copy ---

void CCompFindInfoView::CopyName() {
    QStringList lines;
    // One line per pair, not per file, as the name is asked of the pair itself.
    for (const CCompareItemFile* pair : SelectedPairs())
        lines << pair->GetName();
    CopyLinesToClipboard(lines);
}

void CCompFindInfoView::CopyFullPath() {
    QStringList lines;
    for (const CCompareItemFile* pair : SelectedPairs())
        lines << pair->GetFullPath();
    CopyLinesToClipboard(lines);
}

void CCompFindInfoView::OnCopyFullPathSide(unsigned id) {
    const bool source = IsSourceCommand(id);
    QStringList lines;
    // A pair without this side adds no line, so the clipboard can hold fewer lines than rows are
    // selected: three rows, one of them without a target, give two target paths.
    for (const CCompareItemFile* pair : SelectedPairs())
        if (const CItemFile* side = SideOf(pair, source))
            lines << side->GetFullPath();
    CopyLinesToClipboard(lines);
}

void CCompFindInfoView::OnUpdateCopyFullPathSide(CCmdUI* ui) {
    const bool source = IsSourceCommand(ui->m_nID);
    bool any = false;
    // One pair with the side is enough to enable the command, since the copy leaves out the pairs
    // that lack it.
    for (const CCompareItemFile* pair : SelectedPairs())
        any = any || SideOf(pair, source);
    ui->Enable(any);
}

// --- Explorer ---

void CCompFindInfoView::OnExplorerSide(unsigned id) {
    // Works on the focused selected row alone, however many are selected. With no such row the
    // null passes from RowPair through SideOf and ends the command.
    const CItemFile* side = SideOf(RowPair(GetFocusedSelectedRow()), IsSourceCommand(id));
    if (!side)
        return;
    const QString path = side->GetFullPath();
    // The existence check comes first, so Explorer is not started for a missing file; a failed
    // start ends in the same message.
    if (!Exists(*side) || !OpenExplorerSelect(path, m_IniData->m_ExplorerTree, this))
        AfxMessageBox(FileNotFound(path), MB_OK | MB_ICONSTOP, this);
}

void CCompFindInfoView::OnUpdateExplorerSide(CCmdUI* ui) {
    // Looks only at whether the pair has the side, not at the disk. The command can therefore be
    // enabled for a file that is gone, and OnExplorerSide then reports it.
    ui->Enable(SideOf(RowPair(GetFocusedSelectedRow()), IsSourceCommand(ui->m_nID)) != nullptr);
}

// --- External tools ---

void CCompFindInfoView::OnUpdateNeedSelection(CCmdUI* ui) {
    // Only the external tools have a rule of their own here; every other id keeps the base's.
    if (ui->m_nID < ID_EXTTOOL_FIRST || ui->m_nID > ID_EXTTOOL_LAST) {
        CBaseInfoView::OnUpdateNeedSelection(ui);
        return;
    }
    // The files of an opened analysis or comparison stand for saved data.
    const int mode = m_FrameHost ? m_FrameHost->CurrentMode() : MODE_NONE;
    // Stays false in the two saved-data modes, which disables the tools whatever is selected.
    // Otherwise one selected pair with a source enables them, because RunTool passes source files
    // only.
    bool any = false;
    if (mode != MODE_OPENED && mode != MODE_COMPARE_RESULT)
        for (const CCompareItemFile* pair : SelectedPairs())
            any = any || pair->m_Source;
    ui->Enable(any);
}

// A pair without a source, or whose source is missing on disk, is passed over without a message,
// unlike in Open. Each file gets a start of its own: three usable files mean three calls of
// StartExternalTool.
void CCompFindInfoView::RunTool(const QString& command, const QString& options) {
    // Once per selected source file that still exists, in row order.
    for (const CCompareItemFile* pair : SelectedPairs())
        if (pair->m_Source && Exists(*pair->m_Source))
            StartExternalTool(command, options, {pair->m_Source->GetFullPath()});
}

// --- Properties ---

void CCompFindInfoView::ShowProperties(int row) {
    CCompareItemFile* pair = RowPair(row);
    if (!pair)
        return;
    // Closed with the window: the pair goes with the comparison.
    CCompPropertyFolderDlg dlg(this);
    // Must be set before the dialog runs, because it fills its title, path and table when first
    // shown.
    dlg.m_pFile = pair;
    RunModalFor(this, dlg);
}

// --- Exports ---

bool CCompFindInfoView::CanExportText() const {
    // Depends on the column settings alone; the number of rows plays no part.
    return AnyExportColumnEnabled(m_IniData->m_Option3TCompFind);
}

bool CCompFindInfoView::ExportText(QString& path) {
    int separatorKind = 0;
    // Fills path and separatorKind, both of which the export below reads, so it has to come first;
    // false here ends the command without a message.
    if (!AskTextExportPath(this, m_IniData->m_TEXTCOMPFIND, path, separatorKind))
        return false;
    CText text(m_IniData);
    const ExportOutcome outcome = RunTextExportWithProgress(this, text, [&](CText& t) {
        return ExportCompFindText(t, m_Rows, path, m_DisplayMode, separatorKind);
    });
    // Only a failure brings a message. Any outcome other than Done returns false to the caller,
    // Failed or not.
    if (outcome == ExportOutcome::Failed)
        AfxMessageBox(text.GetErrorText(), MB_OK | MB_ICONSTOP, this);
    return outcome == ExportOutcome::Done;
}

bool CCompFindInfoView::CanExportExcel() const {
    return AnyExportColumnEnabled(m_IniData->m_Option3CompFind);
}

bool CCompFindInfoView::ExportExcel(QString& path) {
    if (!AskExcelExportPath(this, m_IniData->m_EXCELCOMPFIND, path))
        return false;
    return FinishExcelExport(this, path, [&](QString& error, CExportProgress& progress) {
        CExcel excel(m_IniData);
        excel.SetProgress(&progress);
        const bool done = ExportCompFindExcel(excel, m_Rows, path, m_DisplayMode);
        // Copied out here because excel lives only inside this lambda and is gone when the caller
        // shows the error.
        error = excel.GetErrorText();
        return done;
    });
}
