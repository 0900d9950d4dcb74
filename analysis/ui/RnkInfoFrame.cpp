/*
 * Sets up the ranking window by handing CInfoFrame a description of its title, icon, status panes,
 * stored position and column chooser, together with a new CRnkInfoView as its list.
 */
#include "analysis/ui/RnkInfoFrame.h"

#include "analysis/ui/RnkInfoView.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"

namespace {

CInfoFrameDesc RnkDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_RNK;
    d.templateId = IDR_RNKINFO;
    d.titleId = 234; // "ファイルサイズランキング"
    d.iconId = 378;
    d.indicators = {143, 142};
    d.countPane = 1;
    d.sizePane = 2;
    d.hasPos = &CIniData::m_HasRnkPos;
    d.pos = &CIniData::m_RnkPos;
    d.choosers = {{ID_VIEW_FILE_COLUMNS, COLSET_RNK, 0}};
    return d;
}

} // namespace

CRnkInfoFrame::CRnkInfoFrame(CIniData* settings, CFrameHost* host)
    : CInfoFrame(RnkDesc(), settings, host, new CRnkInfoView(nullptr, settings)) {
    setObjectName(QStringLiteral("CRnkInfoFrame"));
}

CRnkInfoView* CRnkInfoFrame::List() const {
    // The cast is unchecked and relies on the constructor having passed a CRnkInfoView.
    return static_cast<CRnkInfoView*>(UpperList());
}
