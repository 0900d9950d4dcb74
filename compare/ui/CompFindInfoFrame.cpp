/*
 * Frames a single CCompFindInfoView: CompFindDesc supplies the window's title, icon, panes and
 * stored position, SetFolder sets the caption and passes the pair to the list, and the list's
 * search result comes back as text through SetCriterionText.
 */
#include "compare/ui/CompFindInfoFrame.h"

#include "compare/CompareItemFolder.h"
#include "compare/ui/CompFindInfoView.h"
#include "framework/CommandRouter.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/InfoStatusBar.h"

namespace {

constexpr int kCriterionPane = 1; // indicator 152 "検索パターン"

CInfoFrameDesc CompFindDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_COMPFIND;
    d.templateId = IDR_COMPFINDINFO;
    d.titleId = 179; // "検索結果"
    d.iconId = 151;
    // Pane numbers run one ahead of the positions here: 152 is pane 1 (kCriterionPane), 153 is
    // pane 2 and 154 pane 3, which countPane and sizePane have to match.
    d.indicators = {152, 153, 154};
    d.countPane = 2;
    d.sizePane = 3;
    d.hasPos = &CIniData::m_HasCompFindPos;
    d.pos = &CIniData::m_CompFindPos;
    d.choosers = {{ID_VIEW_FILE_COLUMNS, COLSET_COMP_FIND, 0}};
    return d;
}

} // namespace

CCompFindInfoFrame::CCompFindInfoFrame(CIniData* settings, CFrameHost* host)
    : CInfoFrame(CompFindDesc(), settings, host, new CCompFindInfoView(nullptr, settings)) {
    setObjectName(QStringLiteral("CCompFindInfoFrame"));
}

CCompFindInfoView* CCompFindInfoFrame::List() const {
    return qobject_cast<CCompFindInfoView*>(UpperList());
}

void CCompFindInfoFrame::SetFolder(CCompareItemFolder* pair) {
    // Checked before the caption changes, so a detached list never sits under a new path.
    if (!pair || !List() || List()->IsDetached())
        return;
    setWindowTitle(QStringLiteral("%1 - %2[%3]")
                       .arg(LoadResString(AFX_IDS_APP_TITLE), LoadResString(179),
                            platform::DisplayName(pair->GetFullPath())));
    List()->SetCompareFolder(pair);
    OnUpdateStatus(3, 0);
    Router()->RequestUpdate();
}

void CCompFindInfoFrame::SetCriterionText(const QString& text) {
    StatusBar()->SetPaneTextFit(kCriterionPane, text);
}
