/*
 * Keeps the choice of time stamp, unit and subfolders for the period window and passes it to its
 * two lists. SetFolder only notes the folder and starts a timer; OnTimer then runs the unit dialog
 * and fills the lists, or leaves them empty on cancel. Later menu commands change one part of the
 * choice and go through Recompute. A negative time kind or unit means that nothing has been chosen
 * yet, so each command fills in the missing part from the settings before it recomputes.
 */
#include "analysis/ui/PeriodInfoFrame.h"

#include "analysis/ui/PeriodDlg.h"
#include "analysis/ui/PeriodInfoView.h"
#include "analysis/ui/PeriodInfoViewD.h"
#include "framework/CmdTarget.h"
#include "framework/ModalGuard.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "views/BaseInfoView.h"

#include <QTimer>

namespace {

constexpr int kUnitDialogDelay = 350; // ms after the window is shown

CInfoFrameDesc PeriodDesc() {
    CInfoFrameDesc d;
    d.kind = ANALYSIS_PERIOD;
    d.templateId = IDR_PERIODINFO;
    d.titleId = 231; // "期間別サイズ"
    d.iconId = 377;
    d.indicators = {204, 201, 200, 205, 203, 202};
    d.hasPos = &CIniData::m_HasPeriodPos;
    d.pos = &CIniData::m_PeriodPos;
    d.height = &CIniData::m_PeriodInfoHeight;
    d.choosers = {{ID_VIEW_PERIOD_COLUMNS, COLSET_PERIOD, 0}, {ID_VIEW_FILE_COLUMNS, COLSET_PERIOD_FILE, 1}};
    return d;
}

// The time kind of a command 32955 / 32957 / 32959.
int TimeKindOf(unsigned id) {
    switch (id) {
    case ID_FILE_PERIOD_CREATED:
        return 1;
    case ID_FILE_PERIOD_ACCESSED:
        return 2;
    default:
        return 0;
    }
}

// A value of [PeriodInfo] Date or Type as the window uses it: one outside 0
// to 2 (a hand-edited file) as 0, last write and by day.
int ChoiceOf(int stored) {
    return stored >= 0 && stored <= 2 ? stored : 0;
}

// The owner has to stand in a CInfoFrame window, since the cast isn't checked. timeKind and unit
// are written only on OK, so a cancel leaves the caller's values alone.
bool RunPeriodDlg(QWidget* owner, int& timeKind, int& unit) {
    CPeriodDlg dlg(owner);
    dlg.m_IniData = static_cast<CInfoFrame*>(owner->window())->m_IniData;
    if (RunModalFor(owner, dlg) != QDialog::Accepted)
        return false;
    timeKind = dlg.m_TimeKind;
    unit = dlg.m_Unit;
    return true;
}

} // namespace

CPeriodInfoFrame::CPeriodInfoFrame(CIniData* settings, CFrameHost* host)
    : CInfoFrame(PeriodDesc(), settings, host, new CPeriodInfoView(nullptr, settings),
                 new CPeriodInfoViewD(nullptr, settings)),
      m_SubDir(settings->m_PeriodInfoSubDir), m_RunUnitDialog(RunPeriodDlg), m_Timer(new QTimer(this)) {
    setObjectName(QStringLiteral("CPeriodInfoFrame"));
    // The lists are made separately by the initializer above, so they learn of each other only
    // here.
    Upper()->m_Lower = Lower();
    Lower()->m_Upper = Upper();
    PassChoice();
    m_Timer->setSingleShot(true);
    m_Timer->setInterval(kUnitDialogDelay);
    connect(m_Timer, &QTimer::timeout, this, &CPeriodInfoFrame::OnTimer);
    MapCommand(ID_FILE_SUBFOLDERS, this, &CPeriodInfoFrame::OnSubFolders);
    MapUpdateUI(ID_FILE_SUBFOLDERS, this, &CPeriodInfoFrame::OnUpdateSubFolders);
    // The three unit commands are mapped as one range because the handler gets the unit from the
    // id's distance to the first.
    MapCommandRange(ID_FILE_PERIOD_DAY, ID_FILE_PERIOD_YEAR, this, &CPeriodInfoFrame::OnPeriodUnit);
    MapUpdateUIRange(ID_FILE_PERIOD_DAY, ID_FILE_PERIOD_YEAR, this, &CPeriodInfoFrame::OnUpdatePeriodUnit);
    for (unsigned id : {ID_FILE_PERIOD_MODIFIED, ID_FILE_PERIOD_CREATED, ID_FILE_PERIOD_ACCESSED}) {
        // A range of one id: the handler needs the id to tell the time stamps apart, and these ids
        // (32955, 32957, 32959) are not consecutive.
        MapCommandRange(id, id, this, &CPeriodInfoFrame::OnPeriodTarget);
        MapUpdateUI(id, this, &CPeriodInfoFrame::OnUpdatePeriodTarget);
    }
}

CPeriodInfoView* CPeriodInfoFrame::Upper() const {
    return static_cast<CPeriodInfoView*>(UpperList());
}

CPeriodInfoViewD* CPeriodInfoFrame::Lower() const {
    return static_cast<CPeriodInfoViewD*>(LowerList());
}

// The lists work with their own copies, so this has to run after every change of the choice and
// before they are filled.
void CPeriodInfoFrame::PassChoice() {
    Upper()->m_SubDir = m_SubDir;
    Upper()->m_TimeKind = m_TimeKind;
    Upper()->m_Unit = m_Unit;
    Lower()->m_SubDir = m_SubDir;
}

void CPeriodInfoFrame::SetFolder(CItemFolder* folder) {
    if (!folder || WindowClosing(this))
        return;
    m_Folder = folder;
    m_StartFolder = folder;
    SetCaptionFor(folder);
    // A second call within the delay restarts the timer, so the dialog opens once, for the folder
    // given last.
    m_Timer->start();
}

void CPeriodInfoFrame::OnTimer() {
    if (!m_StartFolder || !Folder())
        return; // closed meanwhile
    // Locals take the dialog's answer, so a cancel can't disturb the choice held in the members.
    int kind = -1, unit = -1;
    const bool ok = m_RunUnitDialog && m_RunUnitDialog(this, kind, unit);
    // The dialog ran an event loop in which the window may have closed; this has to be tested
    // again before the lists are touched.
    if (WindowClosing(this) || !Folder())
        return;
    if (ok) {
        m_TimeKind = kind;
        m_Unit = unit;
        // Has to precede the two SetFolder calls, which fill the lists by the choice they hold.
        PassChoice();
        UpperList()->SetFolder(m_StartFolder);
        LowerList()->SetFolder(m_StartFolder);
    } else {
        // Empty lists that know the folder, until a unit or time is chosen.
        UpperList()->m_Folder = m_StartFolder;
        LowerList()->m_Folder = m_StartFolder;
    }
    OnUpdateStatus(3, 0);
}

void CPeriodInfoFrame::Recompute() {
    PassChoice();
    // The lower list is emptied first, so that it doesn't go on showing files of the old choice
    // while the upper one is rebuilt.
    LowerList()->Clear();
    UpperList()->SetFolder(nullptr); // the same folder, rebuilt
}

void CPeriodInfoFrame::StoreSettings() {
    m_IniData->m_PeriodInfoSubDir = m_SubDir;
    // What the window last showed; a window that never showed anything (its
    // dialog cancelled) leaves the dialog's settings as they were.
    if (m_TimeKind >= 0 && m_Unit >= 0) {
        m_IniData->m_PeriodInfoDate = m_TimeKind;
        m_IniData->m_Type = m_Unit;
    }
}

void CPeriodInfoFrame::OnSubFolders() {
    // Any value but 0 counts as on: a stored 5 becomes 0 at the first toggle, then 1.
    m_SubDir = m_SubDir ? 0 : 1;
    // After a cancelled dialog the settings supply the rest: with a stored Date of 2 and Type of 7
    // the window starts with time kind 2 and unit 0.
    if (m_TimeKind < 0)
        m_TimeKind = ChoiceOf(m_IniData->m_PeriodInfoDate);
    if (m_Unit < 0)
        m_Unit = ChoiceOf(m_IniData->m_Type);
    Recompute();
}

void CPeriodInfoFrame::OnUpdateSubFolders(CCmdUI* ui) {
    ui->SetCheck(m_SubDir ? 1 : 0);
}

void CPeriodInfoFrame::OnPeriodUnit(unsigned id) {
    // The command ids have to follow each other in the order of the units: the first gives 0 (by
    // day), the next 1, the last 2.
    m_Unit = int(id - ID_FILE_PERIOD_DAY);
    if (m_TimeKind < 0)
        m_TimeKind = ChoiceOf(m_IniData->m_PeriodInfoDate);
    Recompute();
}

void CPeriodInfoFrame::OnUpdatePeriodUnit(CCmdUI* ui) {
    // While nothing is chosen m_Unit is negative and matches none of the three ids, so no entry is
    // marked.
    ui->SetRadio(int(ui->m_nID - ID_FILE_PERIOD_DAY) == m_Unit);
}

void CPeriodInfoFrame::OnPeriodTarget(unsigned id) {
    m_TimeKind = TimeKindOf(id);
    // Only the unit can be missing here, as the time kind has just been set; both are then known
    // before the lists are rebuilt.
    if (m_Unit < 0)
        m_Unit = ChoiceOf(m_IniData->m_Type);
    Recompute();
}

void CPeriodInfoFrame::OnUpdatePeriodTarget(CCmdUI* ui) {
    ui->SetRadio(TimeKindOf(ui->m_nID) == m_TimeKind);
}
