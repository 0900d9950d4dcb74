/*
 * Builds the empty-folder window by filling a descriptor and handing it, with a single list, to
 * the generic frame. The two-argument constructor creates the list and delegates to the other one,
 * so both take the same setup path.
 */
#include "analysis/ui/DirEmptyInfoFrame.h"

#include "analysis/ui/DirEmptyInfoView.h"

#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"

namespace {

CInfoFrameDesc DirEmptyDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_DIREMPTY;
    d.templateId = IDR_DIREMPTYINFO;
    d.titleId = 348; // "空フォルダ"
    d.iconId = 379;  // the folder ranking's: the two windows list folders alike
    d.indicators = {118, 119};
    d.countPane = 2;
    d.hasPos = &CIniData::m_HasDirEmptyPos;
    d.pos = &CIniData::m_DirEmptyPos;
    d.choosers = {{ID_VIEW_FOLDER_COLUMNS, COLSET_DIR_EMPTY, 0}};
    return d;
}

} // namespace

CDirEmptyInfoFrame::CDirEmptyInfoFrame(CIniData* settings, CFrameHost* host)
    : CDirEmptyInfoFrame(settings, host, new CDirEmptyInfoView(nullptr, settings)) {}

// A list of another class, as a caller may pass in, fails the cast and gives null.
CDirEmptyInfoView* CDirEmptyInfoFrame::List() const {
    return qobject_cast<CDirEmptyInfoView*>(UpperList());
}

CDirEmptyInfoFrame::CDirEmptyInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* list)
    : CInfoFrame(DirEmptyDesc(), settings, host, list) {
    setObjectName(QStringLiteral("CDirEmptyInfoFrame"));
}
