/*
 * Builds and runs an analysis window from its descriptor: menu, toolbar, status bar, and one list
 * or two in a splitter. Commands and messages arrive through the router and the maps set up at
 * construction, and are passed on to the lists, whose selection texts flow back into the status
 * panes. The descriptor's member pointers say where in the settings the placement and splitter
 * height live. The expected order is construction, ShowWindow, then SetFolder. Closing raises
 * m_Closed, after which folder, removal and settings calls do nothing.
 */
#include "views/InfoFrame.h"

#include "framework/CommandRouter.h"
#include "framework/IconRes.h"
#include "framework/ModalGuard.h"
#include "framework/SplitterWndEx2.h"
#include "framework/ToolBarEx.h"
#include "framework/UserMessages.h"
#include "framework/WindowPlacement.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/BaseInfoView.h"
#include "views/ColumnEditDlg.h"
#include "views/InfoStatusBar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace {

// Object names carry the decimal id: 0xE800 gives "id59392".
QString IdName(unsigned id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace

CInfoFrame::CInfoFrame(const CInfoFrameDesc& desc, CIniData* settings, CFrameHost* host, CBaseInfoView* upper,
                       CBaseInfoView* lower)
    : QMainWindow(nullptr), m_IniData(settings), m_FrameHost(host), m_Desc(desc), m_Upper(upper),
      m_Lower(lower) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(LoadIconRes(desc.iconId));
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(LoadResString(AFX_IDS_APP_TITLE), LoadResString(desc.titleId)));
    // A first size, as a new frame window gets one; a saved placement
    // replaces it when the window is shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Three fifths of the free screen area: 1920 x 1040 gives 1152 x 624. The resize comes
        // before the move because rect() must already have the new size for the centring to come
        // out right.
        resize(avail.width() * 3 / 5, avail.height() * 3 / 5);
        move(avail.center() - rect().center());
    }
    // The router comes first: the bars load their menus from it and the lists are added to it.
    m_Router = new CCommandRouter(this, this, desc.templateId);
    CreateBars();
    CreateClient();
    MapFrameCommands();
}

CInfoFrame::~CInfoFrame() {
    m_Folder = nullptr;
}

// --- Creation ---

void CInfoFrame::CreateBars() {
    menuBar()->setObjectName(IdName(m_Desc.templateId));
    // Keeps the menu inside this window on platforms that would otherwise show it in a global bar.
    menuBar()->setNativeMenuBar(false);
    m_Router->LoadMenuBar(menuBar(), m_Desc.templateId);

    // The kind's toolbar: its saved or default buttons, the size unit
    // dropping down its units (a click on the button cycles them).
    m_wndToolBar = CreateInfoToolBar(m_Desc.kind, m_Router, m_IniData, this);
    m_wndToolBar->setObjectName(IdName(AFX_IDW_TOOLBAR));
    m_wndToolBar->SetDropDownMenu(ID_VIEW_SIZE_UNIT, m_Router->CreatePopupMenu(IDR_POPUP_SIZE_UNIT, 0, this));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    m_wndStatusBar = new CInfoStatusBar(this);
    m_wndStatusBar->setObjectName(IdName(AFX_IDW_STATUS_BAR));
    // The bar makes pane 0 for messages itself, so the descriptor's first indicator is pane 1.
    m_wndStatusBar->SetIndicators(m_Desc.indicators);
    setStatusBar(m_wndStatusBar);
    connect(m_Router, &CCommandRouter::promptChanged, this,
            [this](const QString& prompt) { m_wndStatusBar->SetPaneTextFit(0, prompt); });
}

void CInfoFrame::CreateClient() {
    m_Upper->m_FrameHost = m_FrameHost;
    // 0 for a single list, otherwise 1 for the upper and 2 for the lower, the same bits
    // OnUpdateStatus tests. Host and pane number are set before OnInitialUpdate runs.
    m_Upper->m_StatusPanes = m_Lower ? 1 : 0;
    m_Router->AddView(m_Upper, m_Upper);
    if (!m_Lower) {
        setCentralWidget(m_Upper);
    } else {
        m_Lower->m_FrameHost = m_FrameHost;
        m_Lower->m_StatusPanes = 2;
        m_Router->AddView(m_Lower, m_Lower);
        m_wndSplitter = new CSplitterWndEx2(2, 1, this);
        m_wndSplitter->setObjectName(IdName(AFX_IDW_PANE_FIRST));
        // First use: half the window's height, kept in the settings even
        // when the bar is never moved.
        int& height = m_IniData->*m_Desc.height;
        // The reference writes straight into the settings. A two-pane kind must therefore set the
        // descriptor's height pointer, which is followed here without a test. A window 624 high
        // starts with an upper list of 312.
        if (height == 0)
            height = this->height() / 2;
        m_wndSplitter->SetPane(0, 0, m_Upper, QSize(100, height));
        m_wndSplitter->SetPane(1, 0, m_Lower, QSize(100, 100));
        setCentralWidget(m_wndSplitter);
    }
    // Run only when both lists sit in their final parent and are known to the router.
    m_Upper->OnInitialUpdate();
    if (m_Lower)
        m_Lower->OnInitialUpdate();
    m_Router->SetActiveView(m_Upper);
    m_Router->SetIdleUpdateInterval(500); // the toolbar's buttons follow the lists
}

void CInfoFrame::MapFrameCommands() {
    MapMessage(this, UWM_UPDATE_STATUS_PANES, &CInfoFrame::OnUpdateStatus);
    MapMessage(this, UWM_SETTINGS_CHANGED, &CInfoFrame::OnSettingsChanged);
    if (m_Lower)
        MapMessage(this, UWM_FOCUS_LOWER_LIST, &CInfoFrame::OnFocusLowerList);
    // One range of a single id per chooser, all with the same handler, which finds its chooser
    // again by the id it is passed.
    for (const CInfoFrameDesc::Chooser& c : m_Desc.choosers)
        MapCommandRange(c.id, c.id, this, &CInfoFrame::OnColumns);
    MapCommand(ID_TOOL_CUSTOMIZE_TOOLBAR, this, &CInfoFrame::OnCustomizeToolBar);
}

void CInfoFrame::ShowWindow() {
    int showCmd = SW_SHOWNORMAL;
    // The placement is used only if the kind has one, one was saved and its bytes can be decoded;
    // otherwise the size from the constructor and a normal show remain. hasPos and pos must be set
    // together, as only hasPos is tested.
    if (m_Desc.hasPos && m_IniData->*m_Desc.hasPos) {
        CWindowPlacement placement;
        if (CWindowPlacement::FromBytes(m_IniData->*m_Desc.pos, &placement))
            showCmd = SetWindowPlacement(this, placement);
    }
    ShowWindowCommand(this, showCmd);
    if (m_FrameHost)
        m_FrameHost->RegisterAnalysisWindow(m_Desc.kind, this);
    m_Upper->setFocus(Qt::OtherFocusReason);
}

// --- The folder ---

void CInfoFrame::SetCaptionFor(const CItemFolder* folder) {
    setWindowTitle(QStringLiteral("%1 - %2[%3]")
                       .arg(LoadResString(AFX_IDS_APP_TITLE), LoadResString(m_Desc.titleId),
                            folder ? platform::DisplayName(folder->GetFullPath()) : QString()));
}

// A null folder is ignored and does not empty the window. Only the upper list is given the folder
// here; a kind that needs more overrides this.
void CInfoFrame::SetFolder(CItemFolder* folder) {
    if (m_Closed || !folder)
        return;
    m_Folder = folder;
    SetCaptionFor(folder);
    m_Upper->SetFolder(folder);
    // 3 is both bits, so the panes of both lists are rewritten.
    OnUpdateStatus(3, 0);
    m_Router->RequestUpdate();
}

void CInfoFrame::RemoveFiles(const std::unordered_set<const CItemFile*>& files) {
    // After the close the lists have been detached and hold no rows to drop.
    if (m_Closed)
        return;
    m_Upper->RemoveFiles(files);
    if (m_Lower)
        m_Lower->RemoveFiles(files);
}

bool CInfoFrame::IsBusy() const {
    return ModalDepth(this) > 0 || m_Upper->IsWorking() || (m_Lower && m_Lower->IsWorking());
}

// Falls back to the upper list when the active view is anything but the lower one, so the result
// follows the router and not the keyboard focus directly.
CBaseInfoView* CInfoFrame::ActiveList() const {
    QWidget* active = m_Router->GetActiveView();
    return m_Lower && active == m_Lower ? m_Lower : m_Upper;
}

// --- Messages ---

LRESULT CInfoFrame::OnUpdateStatus(WPARAM flags, LPARAM) {
    // With flags 1 only panes 2 and 3 are rewritten, with 2 only panes 5 and 6; panes 1 and 4 are
    // left as they are. A single list ignores the flags and skips a pane whose index is -1.
    if (m_Lower) {
        if (flags & 1) {
            m_wndStatusBar->SetPaneTextFit(2, m_Upper->GetSelectedCountText());
            m_wndStatusBar->SetPaneTextFit(3, m_Upper->GetSelectedSizeText());
        }
        if (flags & 2) {
            m_wndStatusBar->SetPaneTextFit(5, m_Lower->GetSelectedCountText());
            m_wndStatusBar->SetPaneTextFit(6, m_Lower->GetSelectedSizeText());
        }
        return 0;
    }
    if (m_Desc.countPane >= 0)
        m_wndStatusBar->SetPaneTextFit(m_Desc.countPane, m_Upper->GetSelectedCountText());
    if (m_Desc.sizePane >= 0)
        m_wndStatusBar->SetPaneTextFit(m_Desc.sizePane, m_Upper->GetSelectedSizeText());
    return 0;
}

LRESULT CInfoFrame::OnSettingsChanged(WPARAM, LPARAM) {
    if (m_Closed)
        return 0;
    m_Upper->ApplyOptions();
    if (m_Lower)
        m_Lower->ApplyOptions();
    // New options can change how sizes are written, so the panes are refreshed after the lists
    // have taken them over.
    OnUpdateStatus(3, 0);
    return 0;
}

LRESULT CInfoFrame::OnFocusLowerList(WPARAM, LPARAM) {
    if (!m_Lower)
        return 0;
    m_Router->SetActiveView(m_Lower);
    m_Lower->setFocus(Qt::OtherFocusReason);
    m_Lower->selectAll();
    return 0;
}

// --- Column choosers ---

QWidget* CInfoFrame::PaneOf(int pane) const {
    // Pane 1 in a window without a lower list also yields the upper one, so the result is never
    // null for a window that has its upper list.
    return pane == 1 && m_Lower ? m_Lower : m_Upper;
}

void CInfoFrame::OnColumns(unsigned id) {
    for (const CInfoFrameDesc::Chooser& c : m_Desc.choosers) {
        if (c.id != id)
            continue;
        CColumnEditDlg dlg(this);
        dlg.m_Mode = c.mode;
        dlg.m_Settings = m_IniData;
        // The dialog runs its own event loop, in which this window can be closed. The lists are
        // then already detached, so their columns must not be rebuilt even if the dialog was
        // accepted.
        if (RunModalFor(this, dlg) != QDialog::Accepted || WindowClosing(this))
            return;
        static_cast<CBaseInfoView*>(PaneOf(c.pane))->RebuildColumns();
        return;
    }
}

void CInfoFrame::OnCustomizeToolBar() {
    m_wndToolBar->Customize();
}

// --- Closing ---

void CInfoFrame::StoreSettings() {}

// Called from closeEvent and not from the destructor, where the virtual StoreSettings would no
// longer reach the subclass. The lists are still attached at this point, so an override can read
// them.
void CInfoFrame::StoreLayout() {
    m_wndToolBar->SaveLayout();
    StoreSettings();
    if (m_Desc.hasPos) {
        m_IniData->*m_Desc.pos = GetWindowPlacement(this).ToBytes();
        m_IniData->*m_Desc.hasPos = true;
    }
    // Row 0 is the upper list; its current height is what CreateClient reads for the next window
    // of this kind.
    if (m_wndSplitter && m_Desc.height) {
        int current = 0, minimum = 0;
        m_wndSplitter->GetRowInfo(0, current, minimum);
        m_IniData->*m_Desc.height = current;
    }
}

void CInfoFrame::closeEvent(QCloseEvent* event) {
    if (!m_Closed) {
        // Set before anything else, so that calls arriving while the window shuts down return at
        // once, and a second close event neither stores nor detaches again.
        m_Closed = true;
        StoreLayout();
        // Nothing of the tree is read from here on: workers stop, the lists
        // let go of their rows, the window's dialogs end.
        m_Upper->Detach();
        if (m_Lower)
            m_Lower->Detach();
        m_Folder = nullptr;
        // Comes after the detaching, so code that resumes behind an ended dialog finds m_Closed
        // set and the folder gone.
        CloseModalDialogs(this);
        DeleteWhenIdle(this);
    }
    event->accept();
}
