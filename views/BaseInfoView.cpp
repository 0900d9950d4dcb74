/*
 * Routes the commands, keys and drags of an analysis list to virtual steps, many of which do
 * nothing here and are filled in by derived lists. The constructor maps command ids to handlers,
 * which check the row or the selection and then call the step, while the update handlers decide
 * what is enabled. Settings are read through m_IniData, which is set once construction ends.
 * Detach ends the list's tie to the tree: it saves the sort state, then drops the setting
 * pointers, the folder and the rows, and SetFolder does nothing afterwards.
 */
#include "views/BaseInfoView.h"

#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "views/ExternalTools.h"
#include "views/OleDataSourceEx.h"

#include <QApplication>

namespace {

constexpr unsigned IDS_NO_EXPORT_COLUMNS = 156; // "出力する項目が未設定です。..."
constexpr unsigned IDS_EXPORT_DONE = 158;       // "出力が終了しました。"

} // namespace

CBaseInfoView::CBaseInfoView(QWidget* parent, CIniData* settings) : COwnerDataListView(parent, settings) {
    // Still null here when neither the caller nor the process supplied settings. A private object
    // with default values then takes the place, so the methods below use m_IniData without testing
    // it.
    if (!m_IniData) {
        m_OwnSettings = std::make_unique<CIniData>(nullptr);
        m_OwnSettings->SetDefaults();
        m_IniData = m_OwnSettings.get();
    }
    // Select-all belongs to the window's only list, or the one last used.
    m_SelectAllNeedsFocus = false;
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);

    // The distance of an id from ID_VIEW_SIZE_AUTO is the unit number itself, so these ids must
    // stay contiguous and in the order of the units.
    MapCommandRange(ID_VIEW_SIZE_AUTO, ID_VIEW_SIZE_TB, this, &CBaseInfoView::OnSizeUnit);
    MapUpdateUIRange(ID_VIEW_SIZE_AUTO, ID_VIEW_SIZE_TB, this, &CBaseInfoView::OnUpdateSizeUnit);
    MapCommand(ID_VIEW_SIZE_UNIT, this, &CBaseInfoView::OnNextSizeUnit);
    MapCommand(ID_EDIT_COPY, this, &CBaseInfoView::OnCopy);
    MapCommand(ID_EDIT_COPY_NAME, this, &CBaseInfoView::OnCopyName);
    MapCommand(ID_EDIT_COPY_FULL_PATH, this, &CBaseInfoView::OnCopyFullPath);
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_COPY_NAME, ID_EDIT_COPY_FULL_PATH})
        MapUpdateUI(id, this, &CBaseInfoView::OnUpdateNeedSelection);
    MapCommand(ID_ITEM_OPEN, this, &CBaseInfoView::OnOpen);
    MapCommand(ID_ITEM_SHOW_IN_MAIN, this, &CBaseInfoView::OnShowInMainWindow);
    MapCommand(ID_TOOL_EXPLORER, this, &CBaseInfoView::OnOpenInExplorer);
    for (unsigned id : {ID_ITEM_OPEN, ID_ITEM_SHOW_IN_MAIN, ID_TOOL_EXPLORER})
        MapUpdateUI(id, this, &CBaseInfoView::OnUpdateHasFocusItem);
    MapCommandRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CBaseInfoView::OnRunTool);
    MapUpdateUIRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CBaseInfoView::OnUpdateNeedSelection);
    // 設定... of the tools sub-menus: the file tools, or the folder tools of
    // the lists of folders, whichever the menu names.
    for (unsigned id : {ID_EXTTOOL_FILE_SETUP, ID_EXTTOOL_FOLDER_SETUP}) {
        MapCommand(id, id, [this](unsigned command) { OnEditTools(command); });
        MapUpdateUI(id, this, &CBaseInfoView::OnUpdateEditTools);
    }
    // Always offered: a list without rows writes the header line alone.
    MapCommand(ID_FILE_EXPORT_TEXT, this, &CBaseInfoView::OnExportText);
}

// Covers a list destroyed without Detach. In a destructor the virtual call reaches this class's
// version, so whatever an override saves in addition is written only through Detach. m_OwnSettings
// is a member and still exists while this body runs.
CBaseInfoView::~CBaseInfoView() {
    if (!m_Detached)
        SaveSortState();
}

// Each pointer is optional: null means that the list does not keep that value, and after Detach
// all three are null, which turns a further call into a no-op.
void CBaseInfoView::SaveSortState() {
    if (m_SortColumnSetting)
        *m_SortColumnSetting = m_SortColumn;
    if (m_SortAscSetting)
        *m_SortAscSetting = m_SortAscending;
    if (m_SizeUnitSetting)
        *m_SizeUnitSetting = m_SizeUnit;
}

// --- Data source ---

void CBaseInfoView::SetFolder(CItemFolder* folder) {
    if (m_Detached)
        return;
    // Painting is held back so that the old rows are not drawn against the new folder. A null
    // folder keeps the current one but still rebuilds the rows.
    setUpdatesEnabled(false);
    if (folder)
        m_Folder = folder;
    Refresh();
    setUpdatesEnabled(true);
}

void CBaseInfoView::Refresh() {}

// Unlike Detach, this keeps m_Folder and the setting pointers, so a later Refresh can fill the
// list again.
void CBaseInfoView::Clear() {
    ResetRows(0);
    NotifyStatusPanes();
}

// The state must be saved before the pointers are cleared, since SaveSortState writes through
// them. A second call finds m_Detached set and saves nothing.
void CBaseInfoView::Detach() {
    if (!m_Detached)
        SaveSortState();
    // The window may be deleted after the settings object is gone (at exit):
    // nothing is written there any more.
    m_SortColumnSetting = m_SortAscSetting = m_SizeUnitSetting = nullptr;
    m_Detached = true;
    m_Folder = nullptr;
    ResetRows(0);
}

bool CBaseInfoView::IsWorking() const {
    return false;
}

void CBaseInfoView::RemoveFiles(const std::unordered_set<const CItemFile*>&) {}

// --- Settings ---

bool CBaseInfoView::OnSettingsChanged() {
    // Only the digit grouping is compared here. A change alters the length of the number texts, so
    // the measured column widths are dropped as well; the repaint is left to the caller.
    if (m_IniData->m_FigureEnd == m_Grouping)
        return false;
    m_Grouping = m_IniData->m_FigureEnd;
    InvalidateColumnWidths();
    return true;
}

void CBaseInfoView::ApplyOptions() {
    if (OnSettingsChanged())
        RedrawItems();
}

// --- Status panes ---

QString CBaseInfoView::GetSelectedCountText() const {
    return QString::number(GetSelectedCount());
}

QString CBaseInfoView::GetSelectedSizeText() const {
    return QStringLiteral("0");
}

void CBaseInfoView::NotifyStatusPanes() {
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, WPARAM(m_StatusPanes), 0);
}

void CBaseInfoView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    COwnerDataListView::selectionChanged(selected, deselected);
    // The enabled state of copy, open and the tools depends on the selection, so the router is
    // asked to update the commands after each change.
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->RequestUpdate();
}

// --- Size unit ---

void CBaseInfoView::SetSizeUnitCommand(unsigned id) {
    // Ids outside the range are ignored, which keeps the subtraction below from wrapping around.
    // An id two above ID_VIEW_SIZE_AUTO gives unit 2.
    if (id < ID_VIEW_SIZE_AUTO || id > ID_VIEW_SIZE_TB)
        return;
    SetSizeUnit(int(id - ID_VIEW_SIZE_AUTO));
}

// Sets this list's unit first, then lets the hook pass the id to a second list. That list should
// be given it through SetSizeUnitCommand, which neither calls the hook nor sends the message, so
// the two lists cannot call each other in a circle.
void CBaseInfoView::OnSizeUnit(unsigned id) {
    SetSizeUnitCommand(id);
    OnSizeUnitChanged(id);
    // Both panes of a two-list window show sizes in the new unit.
    SendWindowMessage(window(), UWM_UPDATE_STATUS_PANES, 3, 0);
}

void CBaseInfoView::OnNextSizeUnit() {
    // Steps through the units in a ring: unit 0 leads to 1, and SIZEDISP_TB leads to (SIZEDISP_TB
    // + 1) % (SIZEDISP_TB + 1) = 0, which is the automatic unit again.
    const unsigned next = ID_VIEW_SIZE_AUTO + unsigned(m_SizeUnit + 1) % (SIZEDISP_TB + 1);
    OnSizeUnit(next);
}

void CBaseInfoView::OnUpdateSizeUnit(CCmdUI* ui) {
    ui->SetRadio(int(ui->m_nID - ID_VIEW_SIZE_AUTO) == m_SizeUnit);
}

void CBaseInfoView::OnSizeUnitChanged(unsigned) {}

// --- Row commands ---

void CBaseInfoView::OnUpdateHasFocusItem(CCmdUI* ui) {
    // Row 0 is a valid row; a negative result means that no row is both focused and selected.
    ui->Enable(GetFocusedSelectedRow() >= 0);
}

// Virtual, so a list can offer copy and the tools under another condition; OnRunTool therefore
// handles an empty selection itself.
void CBaseInfoView::OnUpdateNeedSelection(CCmdUI* ui) {
    ui->Enable(GetSelectedCount() > 0);
}

void CBaseInfoView::OnOpen() {
    const int row = GetFocusedSelectedRow();
    if (row >= 0)
        Open(row);
}

void CBaseInfoView::OnShowInMainWindow() {
    const int row = GetFocusedSelectedRow();
    if (row >= 0)
        ShowInMainWindow(row);
}

void CBaseInfoView::OnOpenInExplorer() {
    const int row = GetFocusedSelectedRow();
    if (row >= 0)
        OpenInExplorer(row);
}

// The clicked row is passed straight on, whereas Enter has to look up the focused selected row
// first.
void CBaseInfoView::OnDblClk(int row) {
    OpenItem(row);
}

void CBaseInfoView::OnReturn() {
    const int row = GetFocusedSelectedRow();
    if (row >= 0)
        OpenItem(row);
}

void CBaseInfoView::Open(int) {}
void CBaseInfoView::OpenInExplorer(int) {}
void CBaseInfoView::ShowInMainWindow(int) {}
void CBaseInfoView::OpenItem(int) {}
void CBaseInfoView::ShowProperties(int) {}

void CBaseInfoView::MapProperties() {
    MapCommand(ID_FILE_PROPERTIES, this, &CBaseInfoView::OnProperties);
    MapUpdateUI(ID_FILE_PROPERTIES, this, &CBaseInfoView::OnUpdateProperties);
}

void CBaseInfoView::OnUpdateProperties(CCmdUI* ui) {
    ui->Enable(m_FrameHost && GetFocusedSelectedRow() >= 0);
}

void CBaseInfoView::OnProperties() {
    const int row = GetFocusedSelectedRow();
    // Both conditions of the update handler are tested again, so ShowProperties can rely on a
    // valid row and a frame.
    if (row >= 0 && m_FrameHost)
        ShowProperties(row);
}

// --- Copy ---

void CBaseInfoView::OnCopy() {
    Copy();
}

void CBaseInfoView::OnCopyName() {
    CopyName();
}

void CBaseInfoView::OnCopyFullPath() {
    CopyFullPath();
}

void CBaseInfoView::Copy() {
    // The header setting decides whether the lines start with the column titles. With no lines the
    // clipboard keeps its old content.
    const QStringList lines = GetCopyLines(GetSelectedRows(), m_IniData->m_CopyHeader != 0);
    if (!lines.isEmpty())
        CopyLinesToClipboard(lines);
}

void CBaseInfoView::CopyName() {}
void CBaseInfoView::CopyFullPath() {}

// --- External tools ---

void CBaseInfoView::GetTool(unsigned id, QString& command, QString& options) const {
    // The id's offset is the index into the tool lists, so the third id of the range reads entry
    // 2. QStringList::value gives an empty string past the end, so a short list needs no check
    // here.
    const int tool = int(id - ID_EXTTOOL_FIRST);
    command = m_IniData->m_ToolCommand.value(tool);
    options = m_IniData->m_ToolOption.value(tool);
}

QStringList CBaseInfoView::SelectedPaths() const {
    return {};
}

// Starts one process for each path: three paths mean three starts. If SelectedPaths gives nothing,
// as the version here does, the tool is started once without a path.
void CBaseInfoView::RunTool(const QString& command, const QString& options) {
    bool ran = false;
    for (const QString& path : SelectedPaths()) {
        StartExternalTool(command, options, {path});
        ran = true;
    }
    if (!ran)
        StartExternalTool(command, options, {});
}

void CBaseInfoView::OnRunTool(unsigned id) {
    QString command, options;
    GetTool(id, command, options);
    // An empty command marks a tool slot that is not filled in, so there is nothing to start.
    if (command.isEmpty())
        return;
    if (GetSelectedCount() > 0)
        RunTool(command, options);
    else
        StartExternalTool(command, options, {});
}

void CBaseInfoView::OnEditTools(unsigned id) {
    if (m_FrameHost)
        m_FrameHost->ShowExternalToolSettings(id == ID_EXTTOOL_FOLDER_SETUP);
}

void CBaseInfoView::OnUpdateEditTools(CCmdUI* ui) {
    ui->Enable(m_FrameHost != nullptr); // the settings page is the main frame's
}

void CBaseInfoView::TrackInfoContextMenu(unsigned menuId, unsigned defaultId, const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(this);
    if (!router)
        return;
    // The menu's commands go to this list.
    setFocus(Qt::PopupFocusReason);
    router->SetActiveView(this);
    // Local copies that outlive the TrackPopupMenu call, because the callback holds them by
    // reference.
    const QStringList titles = m_IniData->m_ToolTitle, commands = m_IniData->m_ToolCommand;
    router->TrackPopupMenu(menuId, 0, globalPos, defaultId, [router, &titles, &commands](QMenu* menu) {
        InsertExternalToolItems(*router, FindExternalToolsMenu(menu), titles, commands);
    });
}

// --- Text export ---

bool CBaseInfoView::CanExportText() const {
    return false;
}

bool CBaseInfoView::ExportText(QString&) {
    return false;
}

void CBaseInfoView::OnExportText() {
    // The check comes before ExportText, so the user is not asked for a file name when no column
    // would be written. Lists that do not override CanExportText end up here too.
    if (!CanExportText()) {
        AfxMessageBox(IDS_NO_EXPORT_COLUMNS, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    QString path;
    // False stays silent here, because the list has already reported the failure or the user
    // cancelled.
    if (ExportText(path))
        AfxMessageBox(IDS_EXPORT_DONE, MB_OK | MB_ICONINFORMATION, this);
}

// --- Spreadsheet export ---

bool CBaseInfoView::CanExportExcel() const {
    return false;
}

bool CBaseInfoView::ExportExcel(QString&) {
    return false;
}

void CBaseInfoView::MapExcelExport() {
    MapCommand(ID_FILE_EXPORT_EXCEL, this, &CBaseInfoView::OnExportExcel);
}

void CBaseInfoView::OnExportExcel() {
    if (!CanExportExcel()) {
        AfxMessageBox(IDS_NO_EXPORT_COLUMNS, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    QString path;
    ExportExcel(path); // the list reports a failure and offers to open what it wrote
}

// --- Drag ---

bool CBaseInfoView::CanDrag() {
    return GetSelectedCount() > 0;
}

void CBaseInfoView::GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                                std::vector<CItemFile*>&) {}

void CBaseInfoView::startDrag(Qt::DropActions) {
    if (!CanDrag())
        return;
    COleDataSourceEx data;
    // Fills the payload's own vectors directly. They hold raw node pointers, so the nodes must
    // outlive the drag.
    GetDragData(data.m_Folders, data.m_FolderFiles, data.m_Files);
    DoDragDrop(this, data);
}
