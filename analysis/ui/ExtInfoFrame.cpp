/*
 * Ties an upper list of extensions to a lower list of files and owns the sub-folder toggle both of
 * them work by. The constructor creates and cross-links the lists and copies the stored toggle
 * into them; a later toggle is copied again before the upper list is rebuilt.
 */
#include "analysis/ui/ExtInfoFrame.h"

#include "analysis/ui/ExtInfoView.h"
#include "analysis/ui/ExtInfoViewD.h"
#include "framework/CmdTarget.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"

namespace {

CInfoFrameDesc ExtDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_EXT;
    d.templateId = IDR_EXTINFO;
    d.titleId = 230; // "拡張子別サイズ"
    d.iconId = 376;
    d.indicators = {148, 144, 141, 149, 150, 192};
    d.hasPos = &CIniData::m_HasExtPos;
    d.pos = &CIniData::m_ExtPos;
    d.height = &CIniData::m_ExtInfoHeight;
    d.choosers = {{ID_VIEW_EXT_COLUMNS, COLSET_EXT, 0}, {ID_VIEW_FILE_COLUMNS, COLSET_EXT_FILE, 1}};
    return d;
}

} // namespace

CExtInfoFrame::CExtInfoFrame(CIniData* settings, CFrameHost* host)
    : CInfoFrame(ExtDesc(), settings, host, new CExtInfoView(nullptr, settings),
                 new CExtInfoViewD(nullptr, settings)),
      m_SubDir(settings->m_ExtInfoSubDir) {
    setObjectName(QStringLiteral("CExtInfoFrame"));
    Upper()->m_Lower = Lower();
    Lower()->m_Upper = Upper();
    PassSubDir();
    MapCommand(ID_FILE_SUBFOLDERS, this, &CExtInfoFrame::OnSubFolders);
    MapUpdateUI(ID_FILE_SUBFOLDERS, this, &CExtInfoFrame::OnUpdateSubFolders);
}

CExtInfoView* CExtInfoFrame::Upper() const {
    return static_cast<CExtInfoView*>(UpperList());
}

CExtInfoViewD* CExtInfoFrame::Lower() const {
    return static_cast<CExtInfoViewD*>(LowerList());
}

void CExtInfoFrame::PassSubDir() {
    Upper()->m_SubDir = m_SubDir;
    Lower()->m_SubDir = m_SubDir;
}

void CExtInfoFrame::SetFolder(CItemFolder* folder) {
    CInfoFrame::SetFolder(folder);
    // A null folder asks for a rebuild of the present one, so the lower list is given only a real
    // folder, and only when the frame holds one after the base call.
    if (folder && Folder())
        LowerList()->SetFolder(folder);
}

void CExtInfoFrame::StoreSettings() {
    m_IniData->m_ExtInfoSubDir = m_SubDir;
}

void CExtInfoFrame::OnSubFolders() {
    // Any non-zero value counts as on: a stored 5 becomes 0, then 1.
    m_SubDir = m_SubDir ? 0 : 1;
    // The lists must have the new value before the rebuild below groups the files by it.
    PassSubDir();
    LowerList()->Clear();
    UpperList()->SetFolder(nullptr); // the same folder, rebuilt
}

void CExtInfoFrame::OnUpdateSubFolders(CCmdUI* ui) {
    ui->SetCheck(m_SubDir ? 1 : 0);
}
