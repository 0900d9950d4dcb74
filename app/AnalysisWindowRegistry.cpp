/*
 * Keeps a list of weak pointers to open windows for each analysis kind, and opens, closes and
 * notifies windows through those lists. An opening request first needs settings and a yes from
 * CanOpen, which depends on the host's mode; only then is a frame created, shown and given its
 * folder. Nothing here deletes a window: a QPointer turns null when its window goes, and the dead
 * entries are swept out at a later Register or Close. Loops that close or notify windows walk a
 * copy of the list, because the calls they make can change the list itself.
 */
#include "app/AnalysisWindowRegistry.h"

#include "analysis/FolderAncestry.h"
#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/DirEmptyInfoFrame.h"
#include "analysis/ui/DirRnkInfoFrame.h"
#include "analysis/ui/ExtInfoFrame.h"
#include "analysis/ui/FindInfoFrame.h"
#include "analysis/ui/PeriodInfoFrame.h"
#include "analysis/ui/RnkInfoFrame.h"
#include "compare/ui/CompFindInfoFrame.h"
#include "framework/CmdTarget.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/FilterItemFolder.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "res/CommandIds.h"
#include "views/InfoFrame.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The kinds whose window can be opened: those whose lists exist.
bool HasWindow(AnalysisWindowKind kind) {
    return kind == ANALYSIS_EXT || kind == ANALYSIS_PERIOD || kind == ANALYSIS_RNK ||
           kind == ANALYSIS_DIRRNK || kind == ANALYSIS_DIREMPTY || kind == ANALYSIS_FIND ||
           kind == ANALYSIS_CAPACITY || kind == ANALYSIS_COMPFIND;
}

// Guards the index into m_Windows, where a value outside the array would be undefined behaviour.
// ANALYSIS_KIND_COUNT itself is refused. Register, Close and Count ask this first because their
// kind comes from the caller; the loops over constant tables need no check.
bool IsKind(AnalysisWindowKind kind) {
    return kind >= 0 && kind < ANALYSIS_KIND_COUNT;
}

// One add on the window's list, under the wait cursor.
template <class Fill> void AddToCapacity(CCapacityFrame* frame, Fill fill) {
    // The frame is null when OpenCapacityWindow refused, and then fill never runs.
    if (!frame)
        return;
    CWaitCursor wait;
    CCapacityView* list = frame->List();
    // One BeginAdd and EndAdd pair encloses the whole fill, so a batch of many folders or files
    // counts as a single add.
    list->BeginAdd();
    fill(*list);
    list->EndAdd();
}

} // namespace

// The host is held by reference and must outlive the registry. An empty comparisonShown is
// allowed: CanOpen tests it before calling it.
CAnalysisWindowRegistry::CAnalysisWindowRegistry(CFrameHost& host, CIniData* settings,
                                                 std::function<bool()> comparisonShown)
    : m_Host(host), m_Settings(settings), m_ComparisonShown(std::move(comparisonShown)) {}

// The process's settings are looked up at each call and not stored, so settings installed after
// construction are still found. The result can be null, which the opening methods check.
CIniData* CAnalysisWindowRegistry::Settings() const {
    return m_Settings ? m_Settings : GetIniData();
}

// Both mappings hold this registry's address, so it must exist for as long as target can dispatch
// the command.
void CAnalysisWindowRegistry::MapCommands(CCmdTarget& target) {
    target.MapCommand(ID_TOOL_CAPACITY, ID_TOOL_CAPACITY, [this](unsigned) { OpenCapacityWindow(); });
    target.MapUpdateUI(ID_TOOL_CAPACITY, this, &CAnalysisWindowRegistry::OnUpdateCapacity);
}

void CAnalysisWindowRegistry::OnUpdateCapacity(CCmdUI* ui) {
    // The same test that OpenCapacityWindow makes, so the command is enabled just when the mode
    // would let it through.
    ui->Enable(CanOpen(ANALYSIS_CAPACITY));
}

// --- The windows of each kind ---

void CAnalysisWindowRegistry::Register(AnalysisWindowKind kind, QWidget* window) {
    if (!IsKind(kind) || !window)
        return;
    WindowList& list = m_Windows[size_t(kind)];
    // Sweeping here keeps the list from growing with every window opened and closed. Duplicates
    // are not looked for: a window registered twice would be counted twice by Count.
    std::erase_if(list, [](const QPointer<QWidget>& w) { return w.isNull(); });
    list.emplace_back(window);
}

void CAnalysisWindowRegistry::Close(AnalysisWindowKind kind) {
    if (!IsKind(kind))
        return;
    // A copy: closing a window may unregister it.
    const WindowList windows = m_Windows[size_t(kind)];
    // Each pointer is tested at its own turn, since closing one window may delete another further
    // on in the copy.
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->close();
    // A closed window may be hidden but not deleted yet, so testing for null alone would keep it.
    // The member list is swept, not the copy, so a window registered during the loop is judged
    // too.
    std::erase_if(m_Windows[size_t(kind)],
                  [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
}

void CAnalysisWindowRegistry::CloseAll(bool withCompareFind) {
    // A fixed order, the capacity estimate first and the compare find last,
    // so that the windows close (and store their layouts) alike every time.
    static constexpr AnalysisWindowKind kOrder[] = {ANALYSIS_CAPACITY, ANALYSIS_EXT,     ANALYSIS_PERIOD,
                                                    ANALYSIS_RNK,      ANALYSIS_DIRRNK,  ANALYSIS_DIREMPTY,
                                                    ANALYSIS_FIND,     ANALYSIS_COMPFIND};
    // Without withCompareFind, seven of the eight kinds are closed and the compare-find windows
    // stay open.
    for (AnalysisWindowKind kind : kOrder)
        if (withCompareFind || kind != ANALYSIS_COMPFIND)
            Close(kind);
}

// Being const, this skips dead entries without removing them: three entries of which one window
// was deleted give 2. A window that is hidden but still allocated counts.
int CAnalysisWindowRegistry::Count(AnalysisWindowKind kind) const {
    if (!IsKind(kind))
        return 0;
    return int(std::count_if(m_Windows[size_t(kind)].begin(), m_Windows[size_t(kind)].end(),
                             [](const QPointer<QWidget>& w) { return !w.isNull(); }));
}

void CAnalysisWindowRegistry::CloseBusy() {
    for (const WindowList& windows : m_Windows) {
        const WindowList copy = windows; // closing may unregister
        // qobject_cast returns null for a null pointer and for a window that is no CInfoFrame, so
        // both are passed over.
        for (const QPointer<QWidget>& w : copy)
            if (auto* frame = qobject_cast<CInfoFrame*>(w.data()); frame && frame->IsBusy())
                frame->close();
    }
}

// --- Opening ---

bool CAnalysisWindowRegistry::CanOpen(AnalysisWindowKind kind) const {
    const int mode = m_Host.CurrentMode();
    // The compare find searches the comparison shown.
    if (kind == ANALYSIS_COMPFIND)
        return IsCompareMode(mode) && m_ComparisonShown && m_ComparisonShown();
    // An out-of-range kind ends here as well, because HasWindow accepts only the kinds it names.
    return (mode == MODE_ANALYZED || mode == MODE_OPENED) && HasWindow(kind);
}

void CAnalysisWindowRegistry::Open(AnalysisWindowKind kind, CItemFolder* folder) {
    // The capacity estimate has no folder; its one window comes forward.
    if (kind == ANALYSIS_CAPACITY) {
        OpenCapacityWindow();
        return;
    }
    CIniData* settings = Settings();
    // Every refusal comes before the first new, so a rejected request leaves no half-built window
    // behind.
    if (!folder || !settings || !CanOpen(kind))
        return;
    CInfoFrame* frame = nullptr;
    switch (kind) {
    case ANALYSIS_EXT:
        frame = new CExtInfoFrame(settings, &m_Host);
        break;
    case ANALYSIS_PERIOD:
        frame = new CPeriodInfoFrame(settings, &m_Host);
        break;
    case ANALYSIS_RNK:
        frame = new CRnkInfoFrame(settings, &m_Host);
        break;
    case ANALYSIS_DIRRNK:
        frame = new CDirRnkInfoFrame(settings, &m_Host);
        break;
    case ANALYSIS_DIREMPTY:
        frame = new CDirEmptyInfoFrame(settings, &m_Host);
        break;
    case ANALYSIS_FIND:
        frame = new CFindInfoFrame(settings, &m_Host);
        break;
    // ANALYSIS_COMPFIND gets here when a comparison is shown, since CanOpen accepts it then. It
    // needs a pair of folders instead of a CItemFolder, so OpenCompFind is its way in.
    default:
        return;
    }
    // Nothing runs between the window's creation and its folder, so it never
    // acts (on a command, a timer, a close) before it has one.
    frame->ShowWindow();
    frame->SetFolder(folder);
}

void CAnalysisWindowRegistry::OpenCompFind(CCompareItemFolder* pair) {
    CIniData* settings = Settings();
    if (!pair || !settings || !CanOpen(ANALYSIS_COMPFIND))
        return;
    auto* frame = new CCompFindInfoFrame(settings, &m_Host);
    // As for the other kinds: shown and given its pair at once.
    frame->ShowWindow();
    frame->SetFolder(pair);
}

// --- The capacity estimate ---

CCapacityFrame* CAnalysisWindowRegistry::CapacityWindow() const {
    // A window that was closed but not yet deleted is still listed. The visibility test keeps it
    // from being handed out, so the next request opens a new one.
    for (const QPointer<QWidget>& w : m_Windows[size_t(ANALYSIS_CAPACITY)])
        if (auto* frame = qobject_cast<CCapacityFrame*>(w.data()); frame && frame->isVisible())
            return frame;
    return nullptr;
}

CCapacityFrame* CAnalysisWindowRegistry::OpenCapacityWindow() {
    CIniData* settings = Settings();
    // Tested before looking for an open window, so in a mode that does not allow the estimate even
    // an existing window is not returned, and the Add methods then add nothing.
    if (!settings || !CanOpen(ANALYSIS_CAPACITY))
        return nullptr;
    if (CCapacityFrame* open = CapacityWindow()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* frame = new CCapacityFrame(settings, &m_Host);
    frame->ShowWindow();
    frame->SetTitle();
    return frame;
}

void CAnalysisWindowRegistry::AddFolderToCapacity(CItemFolder* folder) {
    // Checked before the window is opened, so a null folder does not bring the estimate to the
    // front.
    if (!folder)
        return;
    AddToCapacity(OpenCapacityWindow(), [folder](CCapacityView& list) { list.AddFolderFiles(folder, true); });
}

void CAnalysisWindowRegistry::AddFoldersToCapacity(const std::vector<CItemFolder*>& folders,
                                                   const std::vector<CItemFolder*>& folderFiles) {
    // Capturing by reference works because AddToCapacity runs the fill before it returns. Entries
    // of folders are added with true, those of folderFiles with false, all within one batch. Two
    // empty vectors still open the window or raise it.
    AddToCapacity(OpenCapacityWindow(), [&](CCapacityView& list) {
        for (CItemFolder* folder : folders)
            list.AddFolderFiles(folder, true);
        for (CItemFolder* folder : folderFiles)
            list.AddFolderFiles(folder, false);
    });
}

void CAnalysisWindowRegistry::AddFilesToCapacity(const std::vector<CItemFile*>& files) {
    AddToCapacity(OpenCapacityWindow(), [&](CCapacityView& list) {
        for (CItemFile* file : files)
            list.AddFile(file);
    });
}

// --- Deleted files ---

void CAnalysisWindowRegistry::RemoveDeletedFiles(const std::vector<CItemFile*>& files, bool nameFiltered) {
    // files.front() below needs at least one element.
    if (files.empty())
        return;
    // All files of one notice come from the folder the file list shows: the
    // mirror's folder while a name filter is applied, as are the windows'.
    const CItemFile* first = files.front();
    const CItemFolder* reference =
        nameFiltered ? static_cast<const CItemFolder*>(first->m_FilterParent) : first->m_Parent;
    // Built once and shared by all the windows told. It holds the files' addresses, so the files
    // must stay allocated until the last RemoveFiles has returned.
    const std::unordered_set<const CItemFile*> deleted(files.begin(), files.end());
    // Empty-folder and compare-find windows are not in this table and do not hear of deleted
    // files.
    static constexpr AnalysisWindowKind kTold[] = {ANALYSIS_EXT,    ANALYSIS_PERIOD, ANALYSIS_RNK,
                                                   ANALYSIS_DIRRNK, ANALYSIS_FIND,   ANALYSIS_CAPACITY};
    for (AnalysisWindowKind kind : kTold) {
        const WindowList copy = m_Windows[size_t(kind)];
        for (const QPointer<QWidget>& w : copy) {
            auto* frame = qobject_cast<CInfoFrame*>(w.data());
            // The capacity estimate has no folder and may list any file.
            if (frame && (kind == ANALYSIS_CAPACITY || IsOnOneFolderChain(frame->Folder(), reference)))
                frame->RemoveFiles(deleted);
        }
    }
}

// --- The settings-changed notice ---

void CAnalysisWindowRegistry::RegisterSettingsWindow(QWidget* window) {
    if (!window)
        return;
    std::erase_if(m_SettingsWindows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    // Unlike Register, this looks for the window first, so registering it again changes nothing.
    if (std::find(m_SettingsWindows.begin(), m_SettingsWindows.end(), window) == m_SettingsWindows.end())
        m_SettingsWindows.emplace_back(window);
}

void CAnalysisWindowRegistry::SendSettingsChanged() {
    // In a fixed order of kinds, then the other windows; copies, since a
    // window's handler may open or close windows.
    static constexpr AnalysisWindowKind kOrder[] = {ANALYSIS_EXT,      ANALYSIS_PERIOD,   ANALYSIS_RNK,
                                                    ANALYSIS_DIRRNK,   ANALYSIS_DIREMPTY, ANALYSIS_FIND,
                                                    ANALYSIS_CAPACITY, ANALYSIS_COMPFIND};
    // The full list is gathered before the first message goes out, so a window that a handler
    // opens is not told in this round.
    WindowList windows;
    for (AnalysisWindowKind kind : kOrder)
        windows.insert(windows.end(), m_Windows[size_t(kind)].begin(), m_Windows[size_t(kind)].end());
    windows.insert(windows.end(), m_SettingsWindows.begin(), m_SettingsWindows.end());
    // A window can be in both an analysis list and m_SettingsWindows; its address kept here limits
    // it to one message.
    std::vector<QWidget*> told;
    for (const QPointer<QWidget>& w : windows) {
        // The null test comes at the window's turn because an earlier handler may have deleted it.
        if (!w || std::find(told.begin(), told.end(), w.data()) != told.end())
            continue;
        told.push_back(w.data());
        SendWindowMessage(w.data(), UWM_SETTINGS_CHANGED);
    }
}
