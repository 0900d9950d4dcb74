/*
 * Builds the name, date and size inputs of a file criteria dialog and moves their values to and
 * from variables that the caller owns. The constructor makes and connects the controls, Load then
 * fills them, CheckRanges tests the input and Store writes it back. The settings hold pointers, so
 * Store and the history button change the caller's variables directly. Without settings, Load only
 * refreshes the enabled states and Store does nothing. The three group boxes are not placed in the
 * dialog's layout here.
 */
#include "scan/ui/FileCriteriaGroups.h"

#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "framework/MessageBox.h"
#include "model/Format.h"
#include "res/StringTable.h"
#include "scan/ScanFilterSettings.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace {

constexpr int kMaxPatterns = 20;

// String ids of the texts the groups use.
enum : unsigned {
    IDS_LAST_WRITE = 196,     // "更新日時"
    IDS_BAD_DATE_RANGE = 253, // "更新日時の設定が誤っています。"
    IDS_ENTER_SIZE = 254,     // "サイズを入力してください。"
    IDS_BAD_SIZE_RANGE = 255, // "サイズの設定が誤っています。"
    IDS_PICKER_FORMAT = 256,  // "yyyy年MM月dd日 HH時mm分ss秒"
    IDS_SIZE = 270,
    IDS_FILE_NAME = 311,
    IDS_CREATION = 314,    // "作成日時"
    IDS_LAST_ACCESS = 316, // "アクセス日時"
};

// The stored form of a picker's time: Store writes it and RestoreDate reads it back through
// FilterDateFromText. Each part has a fixed width, so 5 March 07:08:09 ends in 0305070809.
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");

// Sunday 1 .. Saturday 7, as the quick ranges count.
int WeekdayOf(const QDate& day) {
    // Qt counts Monday 1 to Sunday 7. The remainder turns Sunday into 0 and so into 1, while
    // Monday becomes 2 and Saturday 7.
    return day.dayOfWeek() % 7 + 1;
}

// A stored text that makes no valid date leaves the picker unticked.
void RestoreDate(CDateTimePicker* picker, const QString& text, int check) {
    picker->SetCheck(false);
    int y, mo, d, h, mi, s;
    if (!text.isEmpty() && FilterDateFromText(text).GetCivil(y, mo, d, h, mi, s))
        picker->SetTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
    // The stored flag is applied last, so a valid date with a zero flag ends unticked whatever
    // SetTime did to the tick.
    if (!check)
        picker->SetCheck(false);
}

} // namespace

CFileCriteriaGroups::CFileCriteriaGroups(QDialog* dialog, bool withMatchPath,
                                         const CCriteriaSettings* settings)
    : QObject(dialog), m_Dialog(dialog), m_HasSettings(settings != nullptr) {
    // This copies the pointers, not the values behind them: the caller's variables must stay valid
    // for as long as Load, Store or the history button can use them.
    if (settings)
        m_Settings = *settings;
    // Made in tab order.
    m_Pattern = SetControlId(new QComboBox(dialog), IDC_PATTERN);
    MakeHistoryCombo(m_Pattern);
    m_Pattern->setMinimumContentsLength(30);
    if (withMatchPath)
        m_MatchPath =
            SetControlId(new QCheckBox(QStringLiteral("パス名も対象にする"), dialog), IDC_MATCH_PATH);
    m_ClearHistory = SetControlId(new QPushButton(QStringLiteral("履歴消去"), dialog), IDC_CLEAR_HISTORY);
    m_DateKind = SetControlId(new QComboBox(dialog), IDC_DATE_KIND);
    m_DateFrom = SetControlId(new CDateTimePicker(dialog), IDC_DATE_FROM);
    m_DateTo = SetControlId(new CDateTimePicker(dialog), IDC_DATE_TO);
    m_StartMonday = SetControlId(new QCheckBox(QStringLiteral("月曜始まり"), dialog), IDC_START_MONDAY);
    m_CheckSizeFrom = SetControlId(new QCheckBox(dialog), IDC_CHECK_SIZE_FROM);
    m_SizeFrom = SetControlId(new QLineEdit(dialog), IDC_SIZE_FROM);
    m_UnitFrom = SetControlId(new QComboBox(dialog), IDC_UNIT_FROM);
    m_CheckSizeTo = SetControlId(new QCheckBox(dialog), IDC_CHECK_SIZE_TO);
    m_SizeTo = SetControlId(new QLineEdit(dialog), IDC_SIZE_TO);
    m_UnitTo = SetControlId(new QComboBox(dialog), IDC_UNIT_TO);
    // The pattern admits digits only, but also an empty text, which CheckRanges has to catch. The
    // validator limits typing; setText in Load bypasses it.
    for (QLineEdit* edit : {m_SizeFrom, m_SizeTo}) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setAlignment(Qt::AlignRight);
    }

    m_NamesGroup = new QGroupBox(LoadResString(IDS_FILE_NAME), dialog);
    if (m_MatchPath) {
        auto* namesGrid = new QGridLayout(m_NamesGroup);
        namesGrid->addWidget(m_Pattern, 0, 0);
        namesGrid->addWidget(m_ClearHistory, 0, 1);
        namesGrid->addWidget(m_MatchPath, 1, 0, 1, 2);
        namesGrid->setColumnStretch(0, 1);
    } else {
        auto* namesRow = new QHBoxLayout(m_NamesGroup);
        namesRow->addWidget(m_Pattern, 1);
        namesRow->addWidget(m_ClearHistory);
    }

    m_DatesGroup = new QGroupBox(QStringLiteral("日時"), dialog);
    auto* datesGrid = new QGridLayout(m_DatesGroup);
    datesGrid->addWidget(m_DateKind, 0, 0, 1, 3, Qt::AlignLeft);
    datesGrid->addWidget(m_DateFrom, 1, 0);
    datesGrid->addWidget(new QLabel(QStringLiteral("～"), m_DatesGroup), 1, 1);
    datesGrid->addWidget(m_DateTo, 1, 2);
    auto* quick = new QHBoxLayout;
    // Left to right as the template had them.
    const std::pair<int, const char*> quickButtons[] = {
        {IDC_LAST_MONTH, "先月"}, {IDC_THIS_MONTH, "今月"}, {IDC_LAST_WEEK, "先週"},
        {IDC_THIS_WEEK, "今週"},  {IDC_YESTERDAY, "昨日"},  {IDC_TODAY, "今日"},
    };
    for (const auto& [id, text] : quickButtons) {
        auto* button = SetControlId(new QPushButton(QString::fromUtf8(text), m_DatesGroup), id);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of these instead of the dialog's default button. The history button gets the
        // same setting below.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnQuickRange(id); });
        quick->addWidget(button);
    }
    quick->addStretch(1);
    quick->addWidget(m_StartMonday);
    datesGrid->addLayout(quick, 2, 0, 1, 3);

    m_SizesGroup = new QGroupBox(LoadResString(IDS_SIZE), dialog);
    auto* sizesRow = new QHBoxLayout(m_SizesGroup);
    sizesRow->addWidget(m_CheckSizeFrom);
    sizesRow->addWidget(m_SizeFrom, 1);
    sizesRow->addWidget(m_UnitFrom);
    sizesRow->addWidget(new QLabel(QStringLiteral("～"), m_SizesGroup));
    sizesRow->addWidget(m_CheckSizeTo);
    sizesRow->addWidget(m_SizeTo, 1);
    sizesRow->addWidget(m_UnitTo);
    m_ClearHistory->setAutoDefault(false);

    // toggled also fires when Load sets a box, so the inputs follow every change of state.
    // clicked, used below for moving the focus, comes only from the user, and after toggled: the
    // edit is already enabled by then, which it must be to take the focus.
    connect(m_CheckSizeFrom, &QCheckBox::toggled, this, [this] { UpdateSizeInputs(); });
    connect(m_CheckSizeTo, &QCheckBox::toggled, this, [this] { UpdateSizeInputs(); });
    connect(m_CheckSizeFrom, &QCheckBox::clicked, dialog,
            [this] { OnSizeCheck(m_CheckSizeFrom, m_SizeFrom); });
    connect(m_CheckSizeTo, &QCheckBox::clicked, dialog, [this] { OnSizeCheck(m_CheckSizeTo, m_SizeTo); });
    connect(m_ClearHistory, &QPushButton::clicked, this, [this] { OnClearHistory(); });
    // The history button follows the list, whatever changes it.
    QAbstractItemModel* list = m_Pattern->model();
    connect(list, &QAbstractItemModel::rowsInserted, this, [this] { UpdateClearHistory(); });
    connect(list, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateClearHistory(); });
    connect(list, &QAbstractItemModel::modelReset, this, [this] { UpdateClearHistory(); });

    // The position in this list is the stored dateKind: 0 last write, 1 creation, 2 last access.
    // Reordering the items would change the meaning of saved settings.
    m_DateKind->addItems(
        {LoadResString(IDS_LAST_WRITE), LoadResString(IDS_CREATION), LoadResString(IDS_LAST_ACCESS)});
    m_DateFrom->SetFormat(LoadResString(IDS_PICKER_FORMAT));
    m_DateTo->SetFormat(LoadResString(IDS_PICKER_FORMAT));
    FillUnitCombo(m_UnitFrom);
    FillUnitCombo(m_UnitTo);
}

// --- The settings ---

void CFileCriteriaGroups::Load(bool clampChoices) {
    if (m_HasSettings) {
        const CCriteriaSettings& s = m_Settings;
        // addItems appends, so a second Load would list the patterns twice. Index 0 shows the
        // newest pattern, since PushPattern inserts at the front.
        m_Pattern->addItems(*s.patterns);
        if (m_Pattern->count() > 0)
            m_Pattern->setCurrentIndex(0);
        const int kind = *s.dateKind;
        // With clampChoices an unknown kind falls back to 0, so 3 becomes 0 and not 2. The units
        // below go to the nearest valid index instead.
        m_DateKind->setCurrentIndex(!clampChoices || (kind >= 0 && kind <= 2) ? kind : 0);
        RestoreDate(m_DateFrom, *s.fromDate, *s.checkFromDate);
        RestoreDate(m_DateTo, *s.toDate, *s.checkToDate);
        m_CheckSizeFrom->setChecked(*s.checkFromSize != 0);
        m_CheckSizeTo->setChecked(*s.checkToSize != 0);
        m_SizeFrom->setText(*s.fromSize);
        m_SizeTo->setText(*s.toSize);
        // The clamp needs a filled combo, which the constructor provides; an empty one would give
        // an upper bound of -1. Without clampChoices, an index outside the list leaves nothing
        // selected.
        auto unit = [clampChoices](int value, const QComboBox* combo) {
            return clampChoices ? std::clamp(value, 0, combo->count() - 1) : value;
        };
        m_UnitFrom->setCurrentIndex(unit(*s.unitFrom, m_UnitFrom));
        m_UnitTo->setCurrentIndex(unit(*s.unitTo, m_UnitTo));
        m_StartMonday->setChecked(*s.startMonday != 0);
    }
    // Called explicitly because setting a box to the state it already has sends no toggled signal,
    // and because this must also happen without settings.
    UpdateSizeInputs();
    UpdateClearHistory();
}

// The pattern list and the path check box are not written here.
void CFileCriteriaGroups::Store() const {
    if (!m_HasSettings)
        return;
    const CCriteriaSettings& s = m_Settings;
    // An unticked date is stored as an empty text, so its time is lost. The size texts and units
    // are kept even when their boxes are off.
    const bool fromOn = m_DateFrom->GetCheck(), toOn = m_DateTo->GetCheck();
    *s.dateKind = m_DateKind->currentIndex();
    *s.checkFromDate = fromOn ? 1 : 0;
    *s.checkToDate = toOn ? 1 : 0;
    *s.fromDate = fromOn ? m_DateFrom->GetTime().toString(kStampFormat) : QString();
    *s.toDate = toOn ? m_DateTo->GetTime().toString(kStampFormat) : QString();
    *s.checkFromSize = m_CheckSizeFrom->isChecked() ? 1 : 0;
    *s.checkToSize = m_CheckSizeTo->isChecked() ? 1 : 0;
    *s.fromSize = m_SizeFrom->text();
    *s.toSize = m_SizeTo->text();
    *s.unitFrom = m_UnitFrom->currentIndex();
    *s.unitTo = m_UnitTo->currentIndex();
    *s.startMonday = m_StartMonday->isChecked() ? 1 : 0;
}

// --- Checks ---

bool CFileCriteriaGroups::CheckRanges(uint64_t (*sizeOf)(const QString& text, int unit)) const {
    // The checks stop at the first failure, which gets the message and the focus. Equal bounds
    // pass, and a range is compared only when both its ends are on.
    if (m_DateFrom->GetCheck() && m_DateTo->GetCheck() && m_DateFrom->GetTime() > m_DateTo->GetTime()) {
        Refuse(m_Dialog, IDS_BAD_DATE_RANGE, m_DateFrom, false);
        return false;
    }
    const bool minOn = m_CheckSizeFrom->isChecked(), maxOn = m_CheckSizeTo->isChecked();
    for (auto [on, edit] : {std::pair(minOn, m_SizeFrom), std::pair(maxOn, m_SizeTo)})
        if (on && edit->text().isEmpty()) {
            Refuse(m_Dialog, IDS_ENTER_SIZE, edit, false);
            return false;
        }
    // The sizes are compared after conversion, since 2 in a larger unit may exceed 900 in a
    // smaller one. The loop above ensures that sizeOf is never given an empty text here.
    if (minOn && maxOn &&
        sizeOf(m_SizeFrom->text(), m_UnitFrom->currentIndex()) >
            sizeOf(m_SizeTo->text(), m_UnitTo->currentIndex())) {
        Refuse(m_Dialog, IDS_BAD_SIZE_RANGE, m_SizeFrom, true);
        return false;
    }
    return true;
}

void CFileCriteriaGroups::Refuse(QWidget* dialog, unsigned messageId, QWidget* focus, bool selectAll) {
    AfxMessageBox(messageId, MB_OK | MB_ICONEXCLAMATION, dialog);
    // The focus moves only after the message box has closed. selectAll has an effect on a
    // QLineEdit alone.
    focus->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && selectAll)
        edit->selectAll();
}

// --- Inputs ---

void CFileCriteriaGroups::UpdateSizeInputs() {
    // An unset m_SizesAllowed counts as permission. Its answer is read only here, so this must be
    // called again when that answer changes. The check boxes themselves stay as they are.
    const bool allowed = !m_SizesAllowed || m_SizesAllowed();
    m_SizeFrom->setEnabled(allowed && m_CheckSizeFrom->isChecked());
    m_UnitFrom->setEnabled(allowed && m_CheckSizeFrom->isChecked());
    m_SizeTo->setEnabled(allowed && m_CheckSizeTo->isChecked());
    m_UnitTo->setEnabled(allowed && m_CheckSizeTo->isChecked());
}

void CFileCriteriaGroups::OnSizeCheck(QCheckBox* box, QLineEdit* edit) {
    if (box->isChecked()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

// Works from the given day alone and includes both ends. An unknown button id returns false and
// leaves first and last untouched.
bool CFileCriteriaGroups::QuickRange(int buttonId, const QDate& today, bool startMonday, QDate* first,
                                     QDate* last) {
    const int weekday = WeekdayOf(today);
    auto thisWeek = [&](QDate* f, QDate* l) {
        // For Wednesday the 15th (weekday 4) a Monday start gives the 13th to the 19th, a Sunday
        // start the 12th to the 18th. Sunday needs its own case with a Monday start: it ends the
        // week, and 2 - weekday would lead to the next day's week.
        if (startMonday) {
            *f = weekday == 1 ? today.addDays(-6) : today.addDays(2 - weekday);
            *l = weekday == 1 ? today : today.addDays(8 - weekday);
        } else {
            *f = today.addDays(1 - weekday);
            *l = today.addDays(7 - weekday);
        }
    };
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (buttonId) {
    case IDC_TODAY:
        *first = *last = today;
        return true;
    case IDC_YESTERDAY:
        *first = *last = today.addDays(-1);
        return true;
    case IDC_THIS_WEEK:
        thisWeek(first, last);
        return true;
    case IDC_LAST_WEEK:
        thisWeek(first, last);
        *first = first->addDays(-7);
        *last = last->addDays(-7);
        return true;
    // One day before the first of the next month is the last day of this one, whatever its length.
    case IDC_THIS_MONTH:
        *first = firstOfMonth;
        *last = firstOfMonth.addMonths(1).addDays(-1);
        return true;
    // The year is taken from the last day found, so in January the range falls in December of the
    // year before.
    case IDC_LAST_MONTH:
        *last = firstOfMonth.addDays(-1);
        *first = QDate(last->year(), last->month(), 1);
        return true;
    default:
        return false;
    }
}

void CFileCriteriaGroups::OnQuickRange(int buttonId) {
    QDate first, last;
    if (!QuickRange(buttonId, QDate::currentDate(), m_StartMonday->isChecked(), &first, &last))
        return;
    // The two times make both end days count in full, down to the second. Only the pickers change;
    // the settings wait for Store.
    m_DateFrom->SetTime(QDateTime(first, QTime(0, 0, 0)));
    m_DateTo->SetTime(QDateTime(last, QTime(23, 59, 59)));
}

// The newest spelling wins: pushing *.txt onto *.TXT, *.doc gives *.txt, *.doc. With 20 other
// patterns already there, the insertion makes 21 and the oldest is dropped.
void CFileCriteriaGroups::PushPattern(QStringList& history, const QString& pattern) {
    for (qsizetype i = 0; i < history.size(); ++i)
        if (history[i].compare(pattern, Qt::CaseInsensitive) == 0) {
            history.removeAt(i);
            break;
        }
    history.insert(0, pattern);
    while (history.size() > kMaxPatterns)
        history.removeLast();
}

void CFileCriteriaGroups::OnClearHistory() {
    // Gone from the settings at once: a later Cancel does not bring it back.
    const QString text = m_Pattern->currentText();
    // clear also empties the edit field of the combo, so the text being typed is saved before and
    // put back after.
    m_Pattern->clear();
    if (m_HasSettings)
        m_Settings.patterns->clear();
    m_Pattern->setEditText(text);
}

// Load calls this too, because an empty stored history inserts no rows and so sends no signal.
void CFileCriteriaGroups::UpdateClearHistory() {
    m_ClearHistory->setEnabled(m_Pattern->count() > 0);
}
