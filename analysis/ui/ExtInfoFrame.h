#pragma once
// The size-by-extension window: the extensions of the folder's files above
// (CExtInfoView), the files of the chosen extension below (CExtInfoViewD),
// with the sub-folder toggle that the upper list reads whenever it rebuilds
// ([ExtInfo] SubDir, stored when the window closes).
//
// UI thread only.
#include "views/InfoFrame.h"

class CExtInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CExtInfoFrame(CIniData* settings, CFrameHost* host, CBaseInfoView* upper, CBaseInfoView* lower);

    // The caption, and both lists take the folder (the lower one stays empty
    // until an extension is chosen).
    void SetFolder(CItemFolder* folder) override;

    int m_SubDir = 1;

protected:
    void StoreSettings() override;

private:
    void OnSubFolders();
    void OnUpdateSubFolders(CCmdUI* ui);
};
