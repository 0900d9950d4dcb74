#pragma once
// The size-by-period window: the periods (day, month or year of one time
// stamp) of the folder's files above (CPeriodInfoView), the files of the
// chosen period below (CPeriodInfoViewD). The window asks for the unit and
// the time stamp first, from a short timer once it is shown, so that the
// empty window is painted before the dialog; until then, and after a Cancel,
// the time kind and the unit are -1 and both lists stay empty (they know the
// folder). Each unit or time-stamp command, and the sub-folder toggle, fills
// what is missing from [PeriodInfo] Date and Type and computes the lists,
// which take m_SubDir, m_TimeKind and m_Unit from the window whenever they
// are rebuilt. Only the dialog's OK writes Date and Type: a window whose
// dialog was cancelled leaves them as they were, also when it closes.
//
//   auto* frame = new CPeriodInfoFrame(settings, host);
//   frame->ShowWindow();
//   frame->SetFolder(folder); // the unit dialog (CPeriodDlg) 350 ms later
//
// UI thread only.
#include "views/InfoFrame.h"

#include <functional>

class CPeriodInfoView;
class CPeriodInfoViewD;
class QTimer;

class CPeriodInfoFrame : public CInfoFrame {
    Q_OBJECT
public:
    CPeriodInfoFrame(CIniData* settings, CFrameHost* host);

    CPeriodInfoView* Upper() const;
    CPeriodInfoViewD* Lower() const;

    // The caption; the folder is kept and the unit dialog asked for 350 ms
    // later. Nothing is computed yet.
    void SetFolder(CItemFolder* folder) override;

    int m_SubDir = 1;
    int m_TimeKind = -1; // 0 last write, 1 creation, 2 last access; -1 none chosen yet
    int m_Unit = -1;     // 0 day, 1 month, 2 year; -1 none chosen yet
    // The unit dialog, run as the window's modal dialog (RunModalFor): true
    // on OK with the time kind and unit chosen (the dialog has stored them in
    // [PeriodInfo] Date and Type). CPeriodDlg unless replaced; unset: as a
    // Cancel.
    std::function<bool(QWidget* owner, int& timeKind, int& unit)> m_RunUnitDialog;

protected:
    void StoreSettings() override;

private:
    void OnTimer();
    // Both lists rebuilt (the upper one from the folder, the lower one cleared).
    void Recompute();
    // The lists take the toggle, the time kind and the unit.
    void PassChoice();
    void OnSubFolders();
    void OnUpdateSubFolders(CCmdUI* ui);
    void OnPeriodUnit(unsigned id);
    void OnUpdatePeriodUnit(CCmdUI* ui);
    void OnPeriodTarget(unsigned id);
    void OnUpdatePeriodTarget(CCmdUI* ui);

    CItemFolder* m_StartFolder = nullptr; // kept until the unit dialog has run
    QTimer* m_Timer;
};
