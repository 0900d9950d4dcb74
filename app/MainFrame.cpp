// CMainFrame: construction, layout and close.
#include "app/MainFrame.h"

#include "app/AnalysisWindowRegistry.h"
#include "app/FolderStatusBar.h"
#include "app/MainFrameCompare.h"
#include "app/ProgressDlg2.h"
#include "compare/ui/CompDirInfoView.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompareDlg.h"
#include "framework/CommandRouter.h"
#include "framework/MessageBox.h"
#include "framework/SplitterWndEx2.h"
#include "framework/ToolBarBase.h"
#include "framework/UserMessages.h"
#include "framework/WindowPlacement.h"
#include "model/Favorite.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/DirInfoView.h"
#include "views/DirTreeView.h"
#include "views/FileInfoView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString IdName(unsigned id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace

const std::vector<unsigned>& CMainFrame::NormalIndicators() {
    static const std::vector<unsigned> ids = {0, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139};
    return ids;
}

const std::vector<unsigned>& CMainFrame::CompareIndicators() {
    static const std::vector<unsigned> ids = {0, 129, 130, 131, 132, 133, 134, 136, 137, 139};
    return ids;
}

CMainFrame::CMainFrame(CIniData* settings, QWidget* parent)
    : QMainWindow(parent), m_Settings(settings),
      m_AnalysisWindows(std::make_unique<CAnalysisWindowRegistry>(
          *this, settings, [this] { return m_CompareRoot != nullptr; })),
      m_Compare(std::make_unique<CMainFrameCompare>(*this)) {
    setObjectName(QStringLiteral("CMainFrame"));
    // The views and commands of the frame; keys work from the start.
    m_Router = new CCommandRouter(this, this, IDR_MAINFRAME);
    AfxSetMainWnd(this);

    // A first size, as a new frame window gets one, so that the splitters'
    // first sizes (a quarter of the width, half the height) mean something; a
    // saved placement replaces it before the frame is shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        resize(avail.width() * 3 / 4, avail.height() * 3 / 4);
        move(avail.center() - rect().center());
    }

    if (m_Settings) {
        m_SizeDisp = m_Settings->m_SizeDisp;
        m_PerDisp = m_Settings->m_PerDisp;
    }
    CreateBars();
    CreateClient();
    MapCommands();
    MapOptionCommands();
    MapFavoriteCommands();
    MapHelpCommands();
    InitListViews();
    MapNavigationCommands();
    MapBarCommands();
    m_Compare->MapCommands();
    MapMessage(this, UWM_COMPARE_DONE, &CMainFrame::OnCompareDone);
    MapMessage(this, UWM_FILES_DELETED, &CMainFrame::OnFilesDeleted);
    m_AnalysisWindows->MapCommands(*this);
    MapFrameCommands();

    MapMessage(this, UWM_SHOW_FOLDER, &CMainFrame::OnShowFolder);
    MapMessage(this, UWM_SHOW_FILE, &CMainFrame::OnShowFile);
    MapMessage(this, UWM_REANALYZE_FOLDER, &CMainFrame::OnReanalyzeFolder);
    MapMessage(this, UWM_DELETE_FAILED, &CMainFrame::OnDeleteFailed);
    MapMessage(this, UWM_REFRESH_AFTER_DELETE, &CMainFrame::OnRefreshAfterDelete);
    MapMessage(this, UWM_ANALYSIS_DONE, &CMainFrame::OnAnalysisDone);
    MapMessage(this, UWM_REANALYSIS_DONE, &CMainFrame::OnReanalysisDone);
    MapMessage(this, UWM_APPLY_NAME_FILTER, &CMainFrame::OnApplyNameFilter);
    MapMessage(this, UWM_DISK_SPACE_INFO, &CMainFrame::OnDiskSpaceInfo);
    MapMessage(this, UWM_SET_LIST_FONT, &CMainFrame::OnSetListFont);

    UpdateTitle();
    m_Router->RequestUpdate();
}

CMainFrame::~CMainFrame() {
    // The analysis windows point into the trees freed below.
    CloseAllAnalysisWindows();
    // A scan or a comparison still running stops first: it reads or writes
    // the trees freed below.
    DeleteProgressDlg();
    m_Compare->StopComparing();
    ClearViews();
    ReleaseComparison();
    delete m_FilterRoot;
    delete m_Root;
    m_FilterRoot = m_Root = nullptr;
    if (AfxGetMainWnd() == this)
        AfxSetMainWnd(nullptr);
}

void CMainFrame::CreateBars() {
    // Menu bars: one per side of the mode, only one shown at a time.
    auto* menus = new QWidget(this);
    menus->setObjectName(IdName(AFX_IDW_REBAR));
    auto* menuLayout = new QVBoxLayout(menus);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);
    m_wndMenuBar = new QMenuBar(menus);
    m_wndMenuBar->setObjectName(IdName(IDR_MAINFRAME));
    m_wndMenuBar->setNativeMenuBar(false);
    m_Router->LoadMenuBar(m_wndMenuBar, IDR_MAINFRAME);
    m_wndCompareMenuBar = new QMenuBar(menus);
    m_wndCompareMenuBar->setObjectName(IdName(IDR_MAINFRAME_COMPARE));
    m_wndCompareMenuBar->setNativeMenuBar(false);
    m_Router->LoadMenuBar(m_wndCompareMenuBar, IDR_MAINFRAME_COMPARE);
    m_wndCompareMenuBar->hide();
    menuLayout->addWidget(m_wndMenuBar);
    menuLayout->addWidget(m_wndCompareMenuBar);
    setMenuWidget(menus);
    m_ActiveMenuBar = m_wndMenuBar;

    // Toolbar row and address-bar row, each on a row of its own, no gripper
    // (MainFrameBars.cpp).
    CreateToolBarRow();
    addToolBarBreak(Qt::TopToolBarArea);
    CreateAddressBarRow();
    if (m_Settings && !m_Settings->m_Tool)
        m_wndToolBar->hide();
    if (m_Settings && !m_Settings->m_Address)
        m_wndAddressBar->hide();
}

void CMainFrame::CreateClient() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_wndSplitter = new CSplitterWndEx2(1, 2, client);
    m_wndSplitter->setObjectName(IdName(AFX_IDW_PANE_FIRST));
    m_wndSplitter2 = new CSplitterWndEx2(2, 1); // SetPane makes it a pane of the outer one
    m_wndSplitter2->setObjectName(IdName(AFX_IDW_PANE_FIRST + 1));

    if (m_Settings && m_Settings->m_TreeWidth == 0)
        m_Settings->m_TreeWidth = width() / 4;
    if (m_Settings && m_Settings->m_ListHeight == 0)
        m_Settings->m_ListHeight = height() / 2;
    const int treeWidth = m_Settings ? m_Settings->m_TreeWidth : width() / 4;
    const int listHeight = m_Settings ? m_Settings->m_ListHeight : height() / 2;

    m_wndTree = new CDirTreeView(this);
    m_wndDirInfo = new CDirInfoView(this, m_Settings);
    m_wndFileInfo = new CFileInfoView(this, m_Settings);
    m_Compare->CreateViews();

    auto pane = [](QWidget* normal, QWidget* compare) {
        auto* stack = new QStackedWidget;
        stack->addWidget(normal);
        stack->addWidget(compare);
        stack->setCurrentWidget(normal);
        return stack;
    };
    m_TreePane = pane(m_wndTree, CompTreeView());
    m_DirInfoPane = pane(m_wndDirInfo, CompDirInfoView());
    m_FileInfoPane = pane(m_wndFileInfo, CompFileInfoView());
    m_wndSplitter->SetPane(0, 0, m_TreePane, QSize(treeWidth, 100));
    m_wndSplitter->SetPane(0, 1, m_wndSplitter2);
    m_wndSplitter2->SetPane(0, 0, m_DirInfoPane, QSize(100, listHeight));
    m_wndSplitter2->SetPane(1, 0, m_FileInfoPane, QSize(100, 100));
    layout->addWidget(m_wndSplitter, 1);

    m_Router->AddView(m_wndTree, m_wndTree);
    m_Router->AddView(m_wndDirInfo, m_wndDirInfo);
    m_Router->AddView(m_wndFileInfo, m_wndFileInfo);
    m_Router->AddView(CompTreeView(), CompTreeView());
    m_Router->AddView(CompDirInfoView(), CompDirInfoView());
    m_Router->AddView(CompFileInfoView(), CompFileInfoView());
    m_Router->SetActiveView(m_wndTree);

    // Bottom bars: from the top down the compare info bar, the info bar and
    // the status bar (the stacking of bars docked at the bottom in the order
    // status bar, info bar, compare info bar).
    m_wndCompareInfoBar = new CFolderStatusBar(client);
    m_wndCompareInfoBar->setObjectName(QStringLiteral("compareInfoBar"));
    m_wndCompareInfoBar->SetIndicators({0, 112, 113, 114, 115, 116});
    m_wndCompareInfoBar->hide();
    m_wndInfoBar = new CFolderStatusBar(client);
    m_wndInfoBar->setObjectName(QStringLiteral("infoBar"));
    m_wndInfoBar->SetIndicators({0, 107, 108, 109, 110, 111});
    m_wndInfoBar->setVisible(!m_Settings || m_Settings->m_StatusFolder);
    m_wndStatusBar = new CFolderStatusBar(client);
    m_wndStatusBar->setObjectName(IdName(AFX_IDW_STATUS_BAR));
    m_wndStatusBar->SetIndicators(NormalIndicators());
    m_wndStatusBar->setVisible(!m_Settings || m_Settings->m_Status);
    layout->addWidget(m_wndCompareInfoBar);
    layout->addWidget(m_wndInfoBar);
    layout->addWidget(m_wndStatusBar);
    setCentralWidget(client);

    connect(m_Router, &CCommandRouter::promptChanged, this, &CMainFrame::SetMessageText);
}

QWidget* CMainFrame::ShownTreeView() const {
    return m_TreePane->currentWidget();
}

QWidget* CMainFrame::ShownDirInfoView() const {
    return m_DirInfoPane->currentWidget();
}

QWidget* CMainFrame::ShownFileInfoView() const {
    return m_FileInfoPane->currentWidget();
}

void CMainFrame::StoreLayout() {
    CloseAllAnalysisWindows(); // each stores its own layout as it closes
    StoreFavorites();
    if (!m_Settings)
        return;
    m_wndToolBar->SaveLayout();
    CIniData& s = *m_Settings;
    s.m_Pos = GetWindowPlacement(this).ToBytes();
    s.m_HasPos = true;
    s.m_Tool = m_wndToolBar->isVisibleTo(this) ? 1 : 0;
    s.m_Status = m_wndStatusBar->isVisibleTo(this) ? 1 : 0;
    s.m_StatusFolder = m_wndInfoBar->isVisibleTo(this) ? 1 : 0;
    s.m_Address = m_wndAddressBar->isVisibleTo(this) ? 1 : 0;
    s.m_SizeDisp = m_SizeDisp;
    s.m_PerDisp = m_PerDisp;
    int current = 0, minimum = 0;
    m_wndSplitter->GetColumnInfo(0, current, minimum);
    s.m_TreeWidth = current;
    m_wndSplitter2->GetRowInfo(0, current, minimum);
    s.m_ListHeight = current;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // While a progress or compare dialog is open the main window cannot be
    // closed (its Close is grayed): the dialog is cancelled or closed first.
    if (ProgressDlg() || CompareDlg()) {
        event->ignore();
        return;
    }
    StoreLayout();
    event->accept();
}
