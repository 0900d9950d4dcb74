// CMainFrame: the toolbar and address-bar rows, the bar toggles of the 表示
// menu, and the panes of the two analysis-info bars.
#include "app/FolderStatusBar.h"
#include "app/MainFrame.h"
#include "compare/CompareItemRoot.h"
#include "framework/CommandRouter.h"
#include "framework/ToolBarEx.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "views/AddressDlgBar.h"

#include <QLabel>
#include <QToolBar>

namespace {

enum : unsigned {
    kInfoFirst = 107, // the info bar: 107 .. 111
    kInfoLast = 111,
    kCompareInfoFirst = 112, // the compare info bar: 112 .. 116
    kCompareInfoLast = 116,
};

// What each pane tells, as its tool tip: the value alone stands in the pane.
const char* const kPaneTips[] = {
    nullptr,
    "解析時のドライブ容量",
    "解析時のドライブ使用量",
    "解析したフォルダのファイル数",
    "解析したフォルダのサイズ",
};

struct CBarSetting {
    QWidget* bar;
    int* setting; // the [Bar] key that remembers it
};

CBarSetting BarOf(CMainFrame& frame, unsigned id) {
    CIniData* s = frame.m_Settings;
    switch (id) {
    case ID_VIEW_TOOLBAR:
        return {frame.ToolBar(), s ? &s->m_Tool : nullptr};
    case ID_VIEW_ADDRESS_BAR:
        return {frame.AddressBar(), s ? &s->m_Address : nullptr};
    case ID_VIEW_STATUS_BAR:
        return {frame.StatusBar(), s ? &s->m_Status : nullptr};
    case ID_VIEW_INFO_BAR:
        return {frame.InfoBar(), s ? &s->m_StatusFolder : nullptr};
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

// --- The rows ---

void CMainFrame::CreateToolBarRow() {
    m_wndToolBar = new CToolBarEx(m_Router, m_Settings, this);
    m_wndToolBar->setObjectName(QStringLiteral("id%1").arg(unsigned(AFX_IDW_TOOLBAR)));
    // A click on these buttons cycles, their arrow picks; the drive-analysis
    // button's list is the drive menu (MainFrameDrives.cpp).
    m_wndToolBar->SetDropDownMenu(ID_VIEW_SIZE_UNIT, m_Router->CreatePopupMenu(IDR_POPUP_SIZE_UNIT, 0, this));
    m_wndToolBar->SetDropDownMenu(ID_VIEW_GRAPH_BASE,
                                  m_Router->CreatePopupMenu(IDR_POPUP_GRAPH_BASE, 0, this));
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateAddressBarRow() {
    m_wndAddressBar = new QToolBar(this);
    m_wndAddressBar->setObjectName(QStringLiteral("id%1").arg(unsigned(IDD_ADDRESS_BAR)));
    m_wndAddressBar->setWindowTitle(QStringLiteral("アドレスバー"));
    m_wndAddressBar->setMovable(false);
    m_wndAddressBar->setFloatable(false);
    m_wndAddressBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_AddressDlgBar = new CAddressDlgBar(m_wndAddressBar);
    m_AddressDlgBar->ConnectCommands(m_Router);
    m_wndAddressBar->addWidget(m_AddressDlgBar);
    addToolBar(Qt::TopToolBarArea, m_wndAddressBar);
}

// --- The toggles of the 表示 menu ---

void CMainFrame::MapBarCommands() {
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_ADDRESS_BAR, ID_VIEW_STATUS_BAR, ID_VIEW_INFO_BAR}) {
        MapCommandRange(id, id, this, &CMainFrame::OnViewBar);
        MapUpdateUI(id, this, &CMainFrame::OnUpdateViewBar);
    }
    // The info panes refresh at every update of the commands, so they follow
    // the selection at once: each pane id is a command of its own.
    for (unsigned id = kInfoFirst; id <= kCompareInfoLast; ++id)
        m_Router->Action(id);
    MapUpdateUIRange(kInfoFirst, kCompareInfoLast, this, &CMainFrame::OnUpdateInfoPane);
    UpdateInfoPanes(); // no placeholder is ever shown
}

void CMainFrame::OnViewBar(unsigned id) {
    const CBarSetting b = BarOf(*this, id);
    if (!b.bar)
        return;
    const bool show = !b.bar->isVisibleTo(this);
    b.bar->setVisible(show);
    // The compare info bar goes with the info bar while a comparison is shown.
    if (id == ID_VIEW_INFO_BAR && IsCompareMode(m_Mode))
        m_wndCompareInfoBar->setVisible(show);
    // Remembered at once; the close stores the same again.
    if (b.setting)
        *b.setting = show ? 1 : 0;
}

void CMainFrame::OnUpdateViewBar(CCmdUI* ui) {
    const CBarSetting b = BarOf(*this, ui->m_nID);
    ui->SetCheck(b.bar && b.bar->isVisibleTo(this) ? 1 : 0);
}

// --- The info panes ---

QString CMainFrame::InfoPaneText(unsigned id) const {
    const bool compare = IsCompareMode(m_Mode);
    const CItemFolder* folder = nullptr;
    if (id >= kInfoFirst && id <= kInfoLast) {
        if (id == kInfoFirst)
            return compare ? QStringLiteral("比較先の解析時情報") : QStringLiteral("解析時情報");
        // The real analysis, also while the name filter shows its mirror; in
        // a comparison the saved analysis it is compared with.
        if (compare)
            folder = m_CompareRoot ? m_CompareRoot->m_Target : nullptr;
        else if (m_Mode != MODE_NONE && m_Root)
            folder = m_Root->m_RootFolder;
    } else if (id >= kCompareInfoFirst && id <= kCompareInfoLast) {
        if (!compare)
            return QString();
        if (id == kCompareInfoFirst)
            return QStringLiteral("比較元の解析時情報");
        folder = m_CompareRoot ? m_CompareRoot->m_Source : nullptr;
    }
    if (!folder)
        return QString();
    const int grouping = m_Settings ? m_Settings->m_FigureEnd : 1;
    const CItemRoot* root = folder->m_Root;
    switch ((id - kInfoFirst) % 5) {
    case 1:
        return root ? FormatSizeWithUnit(m_SizeDisp, grouping, root->m_DiskTotal) : QString();
    case 2:
        return root ? FormatSizeWithUnit(m_SizeDisp, grouping, root->m_DiskUsed) : QString();
    case 3:
        return FormatNumberU(folder->m_FileCount.load(std::memory_order_relaxed));
    case 4:
        return FormatSizeWithUnit(m_SizeDisp, grouping, folder->m_Size.load(std::memory_order_relaxed));
    default:
        return QString();
    }
}

void CMainFrame::OnUpdateInfoPane(CCmdUI* ui) {
    const unsigned id = ui->m_nID;
    CFolderStatusBar* bar = id <= kInfoLast ? m_wndInfoBar : m_wndCompareInfoBar;
    const int index = bar->CommandToIndex(id);
    if (index < 0)
        return;
    const QString text = InfoPaneText(id);
    if (text == bar->GetPaneText(index) && bar->Pane(index)->isVisibleTo(bar) == !text.isEmpty())
        return;
    bar->SetPaneInfo(index, id, CFolderStatusBar::SBPS_NORMAL, bar->TextWidth(text));
    bar->SetPaneText(index, text);
    // An empty pane takes no room at all, not even its frame.
    bar->Pane(index)->setVisible(!text.isEmpty());
    const unsigned tip = (id - kInfoFirst) % 5;
    bar->Pane(index)->setToolTip(kPaneTips[tip] ? QString::fromUtf8(kPaneTips[tip]) : QString());
}

void CMainFrame::UpdateInfoPanes() {
    for (unsigned id = kInfoFirst; id <= kCompareInfoLast; ++id) {
        CCmdUI ui(id, m_Router->FindAction(id));
        OnUpdateInfoPane(&ui);
    }
}
