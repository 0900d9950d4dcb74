#include "analysis/ui/CapacityFrame.h"

#include "framework/CmdTarget.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned IDS_CAPACITY = 346; // "容量見積もり"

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

CCapacityFrame::CCapacityFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list)
    : CInfoFrame(CapacityDesc(), settings, host, list) {
    setObjectName(QStringLiteral("CCapacityFrame"));
    MapCommand(ID_VIEW_TOPMOST, this, &CCapacityFrame::OnTopMost);
    MapUpdateUI(ID_VIEW_TOPMOST, this, &CCapacityFrame::OnUpdateTopMost);
    ApplyTopMost();
}

void CCapacityFrame::SetTitle() {
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(LoadResString(AFX_IDS_APP_TITLE), LoadResString(IDS_CAPACITY)));
}

void CCapacityFrame::ApplyTopMost() {
    const bool on = m_IniData->m_TopMost != 0;
    if (on == bool(windowFlags() & Qt::WindowStaysOnTopHint))
        return;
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
