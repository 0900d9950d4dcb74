/*
 * Turns the dialog's inputs into a search condition, runs the search on a worker and closes as
 * accepted once something is found. accept checks and stores the inputs, copies them into the
 * condition and starts the worker, whose end comes back as a posted message to OnWorkerDone. Each
 * search has a number that travels in that message, so a message from a stopped search is ignored.
 * m_Searching blocks a second start and turns reject into a request to cancel. After a search
 * without results the dialog stays open for another try.
 */
#include "analysis/ui/FindDlg.h"

#include "analysis/FindCondition.h"
#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr unsigned kIconFind = 375;

enum : unsigned {
    IDS_NOT_FOUND = 178,  // "対象ファイルは見つかりませんでした。"
    IDS_ENTER_NAME = 252, // "ファイル名を入力してください。"
    IDS_CANCELLED = 291,  // "中断しました。"
};

// Whole seconds only: 12:30:45.900 becomes 12:30:45.
COleDateTime ToOleDate(const QDateTime& t) {
    const QDate d = t.date();
    const QTime h = t.time();
    return COleDateTime(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
}

// Holds pointers into the settings, so the criteria groups work on the stored values themselves;
// empty when there are no settings.
std::optional<CCriteriaSettings> FindKeys(CIniData* ini) {
    if (!ini)
        return std::nullopt;
    return CCriteriaSettings{&ini->m_FindString,        &ini->m_FindDate,         &ini->m_FindCheckFromDate,
                             &ini->m_FindCheckToDate,   &ini->m_FindFromDate,     &ini->m_FindToDate,
                             &ini->m_FindCheckFromSize, &ini->m_FindCheckToSize,  &ini->m_FindFromSize,
                             &ini->m_FindToSize,        &ini->m_FindUnitFromSize, &ini->m_FindUnitToSize,
                             &ini->m_FindStartMonday};
}

} // namespace

CFindDlg::CFindDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()) {
    setWindowTitle(QStringLiteral("検索"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconFind));
    // Modal to the find window alone: the main window stays usable meanwhile.
    setWindowModality(Qt::WindowModal);

    const std::optional<CCriteriaSettings> keys = FindKeys(m_IniData);
    m_Criteria = new CFileCriteriaGroups(this, true, keys ? &*keys : nullptr);
    // Says no while a search runs, so that the size inputs are not switched on in the middle of
    // it.
    m_Criteria->m_SizesAllowed = [this] { return !m_Searching; };
    const COkCancel buttons = MakeOkCancel(this);
    m_Start = buttons.ok;
    m_Start->setText(QStringLiteral("検索"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Criteria->m_NamesGroup);
    layout->addWidget(m_Criteria->m_DatesGroup);
    layout->addWidget(m_Criteria->m_SizesGroup);
    layout->addLayout(OkCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    MapMessage(this, UWM_WORKER_DONE, &CFindDlg::OnWorkerDone);

    // OnInitDialog.
    LoadConditions();
}

CFindDlg::~CFindDlg() {
    // The worker's last act captures this dialog, so the worker has to be stopped before the
    // members go.
    m_Worker.Stop();
}

void CFindDlg::LoadConditions() {
    // A stored kind or unit out of range starts on the first entry.
    m_Criteria->Load(true);
    if (m_IniData)
        m_Criteria->m_MatchPath->setChecked(m_IniData->m_Path != 0);
}

// Switches the size inputs without regard to their check boxes, which is why the callers that
// enable them call UpdateSizeInputs right after.
void CFindDlg::EnableInputs(bool enable) {
    const CFileCriteriaGroups& c = *m_Criteria;
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.m_Pattern, m_Start, c.m_DateFrom, c.m_DateTo, c.m_CheckSizeFrom,
                                         c.m_SizeFrom, c.m_UnitFrom, c.m_CheckSizeTo, c.m_SizeTo, c.m_UnitTo})
        w->setEnabled(enable);
}

// --- Searching ---

void CFindDlg::accept() {
    if (m_Searching)
        return;
    const CFileCriteriaGroups& in = *m_Criteria;
    const QString pattern = in.m_Pattern->currentText().trimmed();
    // The pattern is trimmed first, so one made of spaces alone is refused as empty.
    if (pattern.isEmpty())
        return CFileCriteriaGroups::Refuse(this, IDS_ENTER_NAME, in.m_Pattern, false);
    // The same conversion is used here and for the condition below, so the range that is checked
    // is the range that is searched.
    if (!in.CheckRanges(&FindSizeFromText))
        return;
    const bool fromOn = in.m_DateFrom->GetCheck(), toOn = in.m_DateTo->GetCheck();
    const bool minOn = in.m_CheckSizeFrom->isChecked(), maxOn = in.m_CheckSizeTo->isChecked();

    // Comes after the checks, so refused input never reaches the settings.
    if (m_IniData) {
        in.Store();
        m_IniData->m_Path = in.m_MatchPath->isChecked() ? 1 : 0;
    }
    // The condition takes values out of the widgets, because the worker must not read them while
    // it runs.
    CFindCondition c;
    c.m_Folder = m_Folder;
    c.m_MatchPath = in.m_MatchPath->isChecked() ? 1 : 0;
    c.m_Pattern = pattern;
    c.m_DateKind = in.m_DateKind->currentIndex();
    c.m_CheckFromDate = fromOn ? 1 : 0;
    c.m_CheckToDate = toOn ? 1 : 0;
    // An unchecked end keeps the condition's initial date; the flag set above tells that it does
    // not count.
    if (fromOn)
        c.m_FromDate = ToOleDate(in.m_DateFrom->GetTime());
    if (toOn)
        c.m_ToDate = ToOleDate(in.m_DateTo->GetTime());
    c.m_CheckFromSize = minOn ? 1 : 0;
    c.m_CheckToSize = maxOn ? 1 : 0;
    if (minOn)
        c.m_FromSize = FindSizeFromText(in.m_SizeFrom->text(), in.m_UnitFrom->currentIndex());
    if (maxOn)
        c.m_ToSize = FindSizeFromText(in.m_SizeTo->text(), in.m_UnitTo->currentIndex());
    c.m_FromSizeText = in.m_SizeFrom->text();
    c.m_FromUnitText = in.m_UnitFrom->currentText();
    c.m_ToSizeText = in.m_SizeTo->text();
    c.m_ToUnitText = in.m_UnitTo->currentText();
    m_LastCondition = c;

    if (m_IniData) {
        CFileCriteriaGroups::PushPattern(m_IniData->m_FindString, pattern);
        in.m_Pattern->clear();
        in.m_Pattern->addItems(m_IniData->m_FindString);
        // Clearing the box also removed the typed text. The first entry brings it back, which
        // relies on PushPattern putting the newest pattern in front.
        in.m_Pattern->setCurrentIndex(0);
    }

    m_Results.clear();
    m_Cancelled = false;
    // Suppose search 3 is stopped: StopSearch raises the counter to 4, so a late message carrying
    // 3 fails the test in OnWorkerDone.
    const WPARAM search = ++m_Search;
    m_Searching = true;
    EnableInputs(false);
    // The worker's last act; it never touches a widget.
    if (!m_Worker.Start(c, [this, search] { PostWindowMessage(this, UWM_WORKER_DONE, search, 0); }))
        PostWindowMessage(this, UWM_WORKER_DONE, search, 0); // no folder: nothing found
}

// Escape and the close button come here too. During a search the first call only cancels; the
// dialog closes on a call made after the search has ended.
void CFindDlg::reject() {
    if (m_Searching) {
        m_Worker.Cancel(); // the dialog stays; the worker reports as it ends
        return;
    }
    QDialog::reject();
}

void CFindDlg::StopSearch() {
    if (!m_Searching)
        return;
    m_Worker.Stop();
    m_Searching = false;
    ++m_Search; // its message, still on its way, is not for the dialog any more
    EnableInputs(true);
    m_Criteria->UpdateSizeInputs();
}

LRESULT CFindDlg::OnWorkerDone(WPARAM search, LPARAM) {
    if (search != m_Search || !m_Searching)
        return 0; // a search that was stopped meanwhile
    // The message is posted from the worker's last act, so the thread may still be finishing; its
    // results are taken only after the wait.
    m_Worker.Wait();
    m_Results = m_Worker.TakeResults();
    m_Cancelled = m_Worker.WasCancelled();
    // Cleared before UpdateSizeInputs below, since m_SizesAllowed reads it.
    m_Searching = false;
    // A cancelled search that had already found files closes the dialog with them as well, and
    // m_Cancelled tells the two cases apart. The message box is for an empty result only.
    if (!m_Results.empty()) {
        done(QDialog::Accepted);
        return 0;
    }
    AfxMessageBox(m_Cancelled ? IDS_CANCELLED : IDS_NOT_FOUND, MB_OK | MB_ICONINFORMATION, this);
    EnableInputs(true);
    m_Criteria->UpdateSizeInputs();
    m_Criteria->m_Pattern->setFocus(Qt::OtherFocusReason);
    return 0;
}
