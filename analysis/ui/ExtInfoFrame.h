#pragma once
// The size-by-extension window: the extensions of the folder's files above
// (CExtInfoView), the files of the chosen extension below (CExtInfoViewD),
// with the sub-folder toggle that the lists read whenever they fill
// ([ExtInfo] SubDir, stored when the window closes).
//
//   auto* frame = new CExtInfoFrame(settings, host);
//   frame->ShowWindow();
//   frame->SetFolder(folder);
//
// UI thread only.
#include "views/InfoFrame.h"

class CExtInfoView;
class CExtInfoViewD;

class CExtInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CExtInfoFrame(CIniData* settings, CFrameHost* host);

    // The caption, and both lists take the folder (the lower one stays empty
    // until an extension is chosen).
    void SetFolder(CItemFolder* folder) override;

    CExtInfoView* Upper() const;
    CExtInfoViewD* Lower() const;

    int m_SubDir = 1;

protected:
    void StoreSettings() override;

private:
    void OnSubFolders();
    void OnUpdateSubFolders(CCmdUI* ui);
    // The lists take the toggle.
    void PassSubDir();
};
