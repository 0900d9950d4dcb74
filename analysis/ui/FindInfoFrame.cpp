/*
 * Describes the find window to the common info frame and gives it its single list. The list view
 * runs the searches and hands the finished condition text back through SetConditionText.
 */
#include "analysis/ui/FindInfoFrame.h"

#include "analysis/ui/FindInfoView.h"

#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "views/InfoStatusBar.h"

namespace {

CInfoFrameDesc FindDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_FIND;
    d.templateId = IDR_FINDINFO;
    d.titleId = 179; // "検索結果"
    d.iconId = 375;
    // An indicator's pane is its place here counted from 1, as the condition text of 147 goes to
    // pane 1; so 145 is pane 2 (the count) and 146 pane 3 (the size).
    d.indicators = {147, 145, 146};
    d.countPane = 2;
    d.sizePane = 3;
    d.hasPos = &CIniData::m_HasFindPos;
    d.pos = &CIniData::m_FindPos;
    d.choosers = {{ID_VIEW_FILE_COLUMNS, COLSET_FIND, 0}};
    return d;
}

} // namespace

CFindInfoFrame::CFindInfoFrame(CIniData* settings, CFrameHost* host)
    : CFindInfoFrame(settings, host, new CFindInfoView(nullptr, settings)) {}

CFindInfoView* CFindInfoFrame::List() const {
    return qobject_cast<CFindInfoView*>(UpperList());
}

CFindInfoFrame::CFindInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list)
    : CInfoFrame(FindDesc(), settings, host, list) {
    setObjectName(QStringLiteral("CFindInfoFrame"));
}

void CFindInfoFrame::SetConditionText(const QString& text, int pane) {
    StatusBar()->SetPaneTextFit(pane, text);
}
