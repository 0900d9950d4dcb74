/*
 * Builds the two-list ranking window: a descriptor gives the generic frame its ids, saved
 * position, height and column choosers, and the two-argument constructor creates both lists and
 * links them to each other.
 */
#include "analysis/ui/DirRnkInfoFrame.h"

#include "analysis/ui/DirRnkInfoView.h"
#include "analysis/ui/DirRnkInfoViewD.h"

#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"

namespace {

CInfoFrameDesc DirRnkDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_DIRRNK;
    d.templateId = IDR_DIRRNKINFO;
    d.titleId = 325; // "フォルダサイズランキング"
    d.iconId = 379;
    d.indicators = {334, 335, 336, 337, 338, 339};
    d.hasPos = &CIniData::m_HasDirRnkPos;
    d.pos = &CIniData::m_DirRnkPos;
    d.height = &CIniData::m_DirRnkInfoHeight;
    d.choosers = {{ID_VIEW_FOLDER_COLUMNS, COLSET_DIR_RNK, 0},
                  {ID_VIEW_FILE_COLUMNS, COLSET_DIR_RNK_FILE, 1}};
    return d;
}

} // namespace

CDirRnkInfoFrame::CDirRnkInfoFrame(CIniData* settings, CFrameHost* host)
    : CDirRnkInfoFrame(settings, host, new CDirRnkInfoView(nullptr, settings),
                       new CDirRnkInfoViewD(nullptr, settings)) {
    // Linking has to wait until the delegated constructor has run, because Folders() and Files()
    // read the lists back from the base frame.
    Folders()->SetLowerList(Files());
    Files()->SetUpperList(Folders());
}

CDirRnkInfoView* CDirRnkInfoFrame::Folders() const {
    return qobject_cast<CDirRnkInfoView*>(UpperList());
}

CDirRnkInfoViewD* CDirRnkInfoFrame::Files() const {
    return qobject_cast<CDirRnkInfoViewD*>(LowerList());
}

// Nothing is linked here: lists passed in by a caller do not follow each other until the caller
// connects them.
CDirRnkInfoFrame::CDirRnkInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* upper,
                                   CBaseInfoView* lower)
    : CInfoFrame(DirRnkDesc(), settings, host, upper, lower) {
    setObjectName(QStringLiteral("CDirRnkInfoFrame"));
}
