/*
 * Lets the user choose one criterion by radio button, with a threshold and unit for the three size
 * criteria, and runs the search on m_Worker. accept() saves the inputs, numbers the search in
 * m_Search and starts the worker. The worker ends by posting UWM_WORKER_DONE, and OnSearchDone
 * then waits for it, takes the results and either closes the dialog or opens the inputs again.
 * m_Searching and m_Search together decide whether such a message still counts, so code that ends
 * a search early has to change both.
 */
#include "compare/ui/CompFindDlg.h"

#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kIconFind = 375;
constexpr unsigned IDS_NOT_FOUND = 178; // "対象ファイルは見つかりませんでした。"

// Normalises a threshold edit whenever it loses the focus.
class CThresholdFocusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // The text is rewritten only when the edit loses the focus, so half-typed numbers are left
    // alone while the user is in the field.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                edit->setText(compare::NormalizeThresholdText(edit->text()));
        // False passes the event on, so the edit still does its own focus-out handling.
        return false;
    }
};

} // namespace

// Builds the widgets first and calls LoadSettings last, because loading fills the edits and ends
// in OnCriterionClicked, which dereferences all three size inputs.
CCompFindDlg::CCompFindDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()),
      m_Group(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("検索"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconFind));
    // Modal to the results window alone: the main window stays usable meanwhile.
    setWindowModality(Qt::WindowModal);

    for (int c = 0; c < COMPFIND_COUNT; ++c) {
        m_Radios[size_t(c)] =
            SetControlId(new QRadioButton(compare::CompFindCriterionName(c), this), IDC_FIRST_CRITERION + c);
        // The button id is the criterion itself, so the group's checkedId() needs no translation,
        // and its -1 for "none checked" is also the dialog's value for no criterion.
        m_Group->addButton(m_Radios[size_t(c)], c);
    }
    auto* filter = new CThresholdFocusFilter(this);
    auto makeInput = [&](int editId, int unitId) {
        SizeInput in{SetControlId(new QLineEdit(this), editId), SetControlId(new QComboBox(this), unitId)};
        // Digits only, and an empty field is accepted too. The validator restricts typing;
        // setText, as used by LoadSettings and the focus filter, does not consult it.
        in.edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), in.edit));
        in.edit->setAlignment(Qt::AlignRight);
        in.edit->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 12);
        in.edit->installEventFilter(filter);
        FillUnitCombo(in.unit);
        return in;
    };
    m_Changed = makeInput(IDC_SIZE_CHANGED, IDC_UNIT_CHANGED);
    m_Increased = makeInput(IDC_SIZE_INCREASED, IDC_UNIT_INCREASED);
    m_Decreased = makeInput(IDC_SIZE_DECREASED, IDC_UNIT_DECREASED);

    auto radio = [this](int c) { return m_Radios[size_t(c)]; };
    auto* presence = new QGroupBox(QStringLiteral("ファイルの存在"), this);
    auto* presenceRow = new QHBoxLayout(presence);
    presenceRow->addWidget(radio(COMPFIND_ADDED));
    presenceRow->addWidget(radio(COMPFIND_DELETED));
    presenceRow->addStretch(1);

    auto* times = new QGroupBox(QStringLiteral("ファイルの日時"), this);
    auto* timesGrid = new QGridLayout(times);
    timesGrid->addWidget(radio(COMPFIND_UPDATED), 0, 0);
    timesGrid->addWidget(radio(COMPFIND_NEWER), 0, 1);
    timesGrid->addWidget(radio(COMPFIND_OLDER), 0, 2);
    timesGrid->addWidget(radio(COMPFIND_CREATED), 1, 0, 1, 3);
    timesGrid->addWidget(radio(COMPFIND_ACCESSED), 2, 0, 1, 3);
    timesGrid->setColumnStretch(3, 1);

    auto* sizes = new QGroupBox(QStringLiteral("ファイルのサイズ"), this);
    auto* sizesGrid = new QGridLayout(sizes);
    // The rows point at the members, so makeInput must have filled all three before this table is
    // walked.
    const std::tuple<int, SizeInput*, const char*> sizeRows[] = {
        {COMPFIND_SIZE_CHANGED, &m_Changed, "以上変化したファイル"},
        {COMPFIND_SIZE_INCREASED, &m_Increased, "以上増加したファイル"},
        {COMPFIND_SIZE_DECREASED, &m_Decreased, "以上減少したファイル"},
    };
    int row = 0;
    for (const auto& [criterion, input, label] : sizeRows) {
        sizesGrid->addWidget(radio(criterion), row, 0);
        sizesGrid->addWidget(input->edit, row, 1);
        sizesGrid->addWidget(input->unit, row, 2);
        sizesGrid->addWidget(new QLabel(QString::fromUtf8(label), sizes), row, 3);
        ++row;
    }
    sizesGrid->setColumnStretch(4, 1);

    auto* attributes = new QGroupBox(QStringLiteral("ファイルの属性"), this);
    auto* attributesRow = new QHBoxLayout(attributes);
    attributesRow->addWidget(radio(COMPFIND_ATTRIBUTES));
    attributesRow->addStretch(1);

    const COkCancel buttons = MakeOkCancel(this);
    m_Ok = buttons.ok;
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* box : {presence, times, sizes, attributes})
        layout->addWidget(box);
    layout->addLayout(OkCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked follows user clicks but not setChecked, which is why LoadSettings calls
    // OnCriterionClicked itself.
    connect(m_Group, &QButtonGroup::idClicked, this, &CCompFindDlg::OnCriterionClicked);
    MapMessage(this, UWM_WORKER_DONE, &CCompFindDlg::OnSearchDone);
    LoadSettings();
}

CCompFindDlg::~CCompFindDlg() {
    // Stopped here, while the dialog is still whole: the worker's callback posts to this object.
    m_Worker.Stop();
}

// --- Settings ---

void CCompFindDlg::LoadSettings() {
    int command = -1;
    if (m_IniData) {
        const CIniData& ini = *m_IniData;
        command = ini.m_CompFindCommand;
        m_Increased.edit->setText(ini.m_CompFindFromSize);
        m_Decreased.edit->setText(ini.m_FromSize2);
        m_Changed.edit->setText(ini.m_FromSize3);
        auto unit = [](QComboBox* combo, int index) {
            // An index outside the combo's entries selects nothing instead of a wrong unit; an
            // index equal to count() is already outside.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        };
        unit(m_Increased.unit, ini.m_CompFindUnitFromSize);
        unit(m_Decreased.unit, ini.m_UnitFromSize2);
        unit(m_Changed.unit, ini.m_UnitFromSize3);
    }
    // A stored criterion outside the eleven leaves every radio off.
    if (command >= 0 && command < COMPFIND_COUNT)
        m_Radios[size_t(command)]->setChecked(true);
    // The raw stored value may be passed: InputOf gives null for one that is no size criterion,
    // and all three inputs go off.
    OnCriterionClicked(command);
}

void CCompFindDlg::StoreSettings() {
    if (!m_IniData)
        return;
    CIniData& ini = *m_IniData;
    const int checked = CheckedCriterion();
    // With no radio checked, the criterion stored earlier is kept, while thresholds and units are
    // saved regardless.
    if (checked >= 0)
        ini.m_CompFindCommand = checked;
    // The settings names do not say which input they belong to: the plain one is the increase, 2
    // the decrease and 3 the change. LoadSettings uses the same pairing, and both must stay in
    // step.
    ini.m_CompFindFromSize = m_Increased.edit->text();
    ini.m_FromSize2 = m_Decreased.edit->text();
    ini.m_FromSize3 = m_Changed.edit->text();
    ini.m_CompFindUnitFromSize = m_Increased.unit->currentIndex();
    ini.m_UnitFromSize2 = m_Decreased.unit->currentIndex();
    ini.m_UnitFromSize3 = m_Changed.unit->currentIndex();
}

// --- Inputs ---

const CCompFindDlg::SizeInput* CCompFindDlg::InputOf(int criterion) const {
    switch (criterion) {
    case COMPFIND_SIZE_CHANGED:
        return &m_Changed;
    case COMPFIND_SIZE_INCREASED:
        return &m_Increased;
    case COMPFIND_SIZE_DECREASED:
        return &m_Decreased;
    default:
        return nullptr;
    }
}

int CCompFindDlg::CheckedCriterion() const {
    const int id = m_Group->checkedId();
    return id >= 0 && id < COMPFIND_COUNT ? id : -1;
}

void CCompFindDlg::OnCriterionClicked(int criterion) {
    // Only the clicked size criterion's threshold and unit take input.
    const SizeInput* own = InputOf(criterion);
    // A null own matches none of the three addresses, so a criterion without a threshold disables
    // every input.
    for (const SizeInput* input : {&m_Changed, &m_Increased, &m_Decreased}) {
        input->edit->setEnabled(input == own);
        input->unit->setEnabled(input == own);
    }
}

// The cancel button is left out on purpose of use: during a search it is the way to reject(),
// which stops the worker.
void CCompFindDlg::EnableControls(bool enable) {
    for (QRadioButton* radio : m_Radios)
        radio->setEnabled(enable);
    m_Ok->setEnabled(enable);
    // Turning the controls back on must not open all three size inputs, so the checked criterion
    // decides again; -1 closes them all.
    if (enable)
        OnCriterionClicked(CheckedCriterion());
    else
        OnCriterionClicked(-1);
}

// --- Searching ---

void CCompFindDlg::accept() {
    // A second start would raise m_Search and make the running search's own message look outdated.
    if (m_Searching)
        return;
    const int criterion = CheckedCriterion();
    uint64_t threshold = 0;
    if (const SizeInput* input = InputOf(criterion))
        threshold = compare::CompFindThreshold(input->edit->text(), input->unit->currentIndex());
    // Stored before the search, whatever it gives.
    StoreSettings();
    m_Results.clear();
    // The callback captures this number by value, since m_Search may have moved on by the time the
    // message arrives. The first search is number 1.
    const WPARAM search = ++m_Search;
    m_Searching = true;
    // Kept apart from m_Criterion, which goes on describing the last finished search until
    // OnSearchDone copies this over.
    m_Running = criterion;
    EnableControls(false);
    // The worker's last act; it never touches a widget.
    if (!m_Worker.Start(m_Folder, criterion, threshold,
                        [this, search] { PostWindowMessage(this, UWM_WORKER_DONE, search, 0); }))
        PostWindowMessage(this, UWM_WORKER_DONE, search, 0); // no folder: nothing found
}

void CCompFindDlg::reject() {
    // Cancelling only asks the worker to end. The outcome still comes through OnSearchDone, so
    // pairs found up to then close the dialog with Accepted.
    if (m_Searching) {
        m_Worker.Cancel(); // the dialog stays; the worker reports as it ends
        return;
    }
    QDialog::reject();
}

void CCompFindDlg::StopSearch() {
    // Unlike reject(), this waits for the worker and drops what it found: the results are not
    // taken and the dialog does not close.
    if (!m_Searching)
        return;
    m_Worker.Stop();
    m_Searching = false;
    ++m_Search; // its message, still on its way, is not for the dialog any more
    EnableControls(true);
}

LRESULT CCompFindDlg::OnSearchDone(WPARAM search, LPARAM) {
    // If search 3 is stopped, m_Search becomes 4 and the late message carrying 3 is ignored; the
    // next accept() runs as 5.
    if (search != m_Search || !m_Searching)
        return 0; // a search that was stopped meanwhile
    // The message is posted from within the worker's run, so the worker may not have ended yet;
    // the results are read only after this wait.
    m_Worker.Wait();
    m_Results = m_Worker.TakeResults();
    m_Searching = false;
    m_Criterion = m_Running;
    if (m_Results.empty()) {
        AfxMessageBox(IDS_NOT_FOUND, MB_OK | MB_ICONINFORMATION, this);
        EnableControls(true);
        return 0;
    }
    // The inputs have been off since accept(), so they still hold what was searched for. A
    // threshold of 10 gives "10", the unit's name and "以上"; with no unit chosen the name is simply
    // left out.
    if (const SizeInput* input = InputOf(m_Criterion))
        m_ThresholdText =
            input->edit->text() +
            (input->unit->currentIndex() >= 0 ? GetUnitName(input->unit->currentIndex()) : QString()) +
            QStringLiteral("以上");
    done(QDialog::Accepted);
    return 0;
}

QString CCompFindDlg::GetCriterionText() const {
    return compare::CompFindCriterionText(m_Criterion, m_ThresholdText);
}
