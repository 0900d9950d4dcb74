/*
 * Assembles the capacity window from a list, a settings bar and a drop target, and carries
 * messages between them. A new cluster size from the bar goes to the list, and the resulting used
 * size travels back through the pointer in the message before the status panes are rewritten. The
 * pane texts are read from the list at each update and are not stored here. The always-on-top
 * state lives in the settings, and the window flag is brought into line with it.
 */
#include "analysis/ui/CapacityFrame.h"

#include "analysis/ui/CapacityDlgBar.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/OleDropTargetEx.h"
#include "framework/CmdTarget.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/InfoStatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr unsigned IDS_CAPACITY = 346; // "容量見積もり"
constexpr int kDiskSizePane = 3;

CInfoFrameDesc CapacityDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_CAPACITY;
    d.templateId = IDR_CAPACITY;
    d.titleId = IDS_CAPACITY;
    d.iconId = 404;
    d.indicators = {355, 356, 357};
    d.countPane = 1;
    d.sizePane = 2;
    d.hasPos = &CIniData::m_HasCapacityPos;
    d.pos = &CIniData::m_CapacityPos;
    d.choosers = {{ID_VIEW_FILE_COLUMNS, COLSET_CAPACITY, 0}};
    return d;
}

} // namespace

CCapacityFrame::CCapacityFrame(CIniData* settings, CFrameHost* host)
    : CInfoFrame(CapacityDesc(), settings, host, new CCapacityView(nullptr, settings)),
      m_wndDlgBar(new CCapacityDlgBar(settings, this)) {
    setObjectName(QStringLiteral("CCapacityFrame"));
    // The settings bar stands between the toolbar and the list, as wide as the window.
    QWidget* list = takeCentralWidget();
    // takeCentralWidget has released the list from the window without deleting it. That has to
    // come before setCentralWidget, which would otherwise dispose of the list as the old central
    // widget.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_wndDlgBar);
    layout->addWidget(list, 1);
    setCentralWidget(client);
    // Until this is set, the list skips every hand-off to the graph, because it tests the pointer
    // for null.
    List()->m_DlgBar = m_wndDlgBar;
    m_DropTarget = new COleDropTargetEx(this, List(), host);

    MapMessage(this, UWM_UPDATE_STATUS_PANES, &CCapacityFrame::OnUpdateStatus);
    MapMessage(this, UWM_SETTINGS_CHANGED, &CCapacityFrame::OnSettingsChangedAll);
    MapMessage(this, UWM_CLUSTER_SIZE_CHANGED, &CCapacityFrame::OnClusterSizeChanged);
    MapCommand(ID_VIEW_TOPMOST, this, &CCapacityFrame::OnTopMost);
    MapUpdateUI(ID_VIEW_TOPMOST, this, &CCapacityFrame::OnUpdateTopMost);
    MapCommand(ID_FOCUS_NEXT, this, &CCapacityFrame::OnFocusNext);
    MapCommand(ID_FOCUS_PREV, this, &CCapacityFrame::OnFocusPrev);
    ApplyTopMost();
    OnUpdateStatus(0, 0);
}

CCapacityView* CCapacityFrame::List() const {
    return static_cast<CCapacityView*>(UpperList());
}

void CCapacityFrame::SetTitle() {
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(LoadResString(AFX_IDS_APP_TITLE), LoadResString(IDS_CAPACITY)));
}

// --- Status panes and the cluster size ---

LRESULT CCapacityFrame::OnUpdateStatus(WPARAM flags, LPARAM lParam) {
    CInfoFrame::OnUpdateStatus(flags, lParam);
    // The frame description names panes for the count and the size only, so the size on disk is
    // written here, after the base handler.
    StatusBar()->SetPaneTextFit(kDiskSizePane, List()->GetSelectedDiskSizeText());
    return 0;
}

LRESULT CCapacityFrame::OnSettingsChangedAll(WPARAM wParam, LPARAM lParam) {
    CInfoFrame::OnSettingsChanged(wParam, lParam);
    // The pane texts use the list's size unit and digit grouping, so they are written again once
    // the base class has handled the change.
    return OnUpdateStatus(0, 0);
}

LRESULT CCapacityFrame::OnClusterSizeChanged(WPARAM clusterSize, LPARAM usedSize) {
    uint64_t used;
    {
        CWaitCursor wait;
        used = List()->ChangeClusterSize(int(clusterSize));
    }
    // With a null pointer the list still changes its cluster size, and just the answer is dropped.
    if (auto* target = FromLParam<uint64_t>(usedSize))
        *target = used;
    OnUpdateStatus(0, 0);
    return 0;
}

void CCapacityFrame::StoreSettings() {
    m_wndDlgBar->StoreSettings();
}

// --- Always on top ---

void CCapacityFrame::ApplyTopMost() {
    const bool on = m_IniData->m_TopMost != 0;
    // Setting the flag hides a visible window, so nothing is done when it already matches the
    // setting.
    if (on == bool(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    // Visibility must be read before the flag changes. During construction it is false, so the
    // window is not shown too early.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show(); // a changed flag hides the window
}

void CCapacityFrame::OnTopMost() {
    m_IniData->m_TopMost = m_IniData->m_TopMost ? 0 : 1;
    ApplyTopMost();
}

void CCapacityFrame::OnUpdateTopMost(CCmdUI* ui) {
    ui->SetCheck(m_IniData->m_TopMost ? 1 : 0);
}

// --- Focus: the bar's controls in their order, then the list ---

void CCapacityFrame::FocusStep(int step) {
    CCapacityDlgBar* bar = m_wndDlgBar;
    QWidget* const ring[] = {bar->m_Slider, bar->m_DiskSizeEdit, bar->m_UnitCombo, bar->m_PatternCombo,
                             List()};
    const int n = int(std::size(ring));
    QWidget* focus = QApplication::focusWidget();
    // An inner child of a control counts as that control, hence the isAncestorOf test below.
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (focus && (focus == ring[i] || ring[i]->isAncestorOf(focus)))
            at = i;
    // From elsewhere (a bar's button), the list goes on to the bar.
    if (at < 0)
        at = n - 1;
    // Adding n keeps the sum from going negative. With n = 5, Shift+Tab on the slider gives (0 - 1
    // + 5) % 5 = 4, the list, and Tab on the list gives (4 + 1 + 5) % 5 = 0, the slider.
    QWidget* next = ring[(at + step + n) % n];
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(next))
        edit->selectAll();
}

void CCapacityFrame::OnFocusNext() {
    FocusStep(1);
}

void CCapacityFrame::OnFocusPrev() {
    FocusStep(-1);
}
