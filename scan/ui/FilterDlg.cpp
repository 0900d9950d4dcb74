#include "scan/ui/FilterDlg.h"

#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "res/StringTable.h"
#include "scan/ScanFilterSettings.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPatterns = 20;
constexpr unsigned kIconFilter = 388;

// String ids of the texts the dialog uses.
enum : unsigned {
    IDS_LAST_WRITE = 196,
    IDS_CREATION = 314,
    IDS_LAST_ACCESS = 316,
    IDS_PICKER_FORMAT = 256,
    IDS_BAD_DATE_RANGE = 253,
    IDS_ENTER_SIZE = 254,
    IDS_BAD_SIZE_RANGE = 255,
    IDS_FILE_NAME = 311,
    IDS_SIZE = 270,
};

// Sunday 1 .. Saturday 7, as the quick ranges count.
int WeekdayOf(const QDate& day) {
    return day.dayOfWeek() % 7 + 1;
}

} // namespace

CFilterDlg::CFilterDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()) {
    setWindowTitle(QStringLiteral("フィルター"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconFilter));

    m_Pattern = SetControlId(new QComboBox(this), IDC_PATTERN);
    MakeHistoryCombo(m_Pattern);
    m_Pattern->setMinimumContentsLength(30);
    m_ClearHistory = SetControlId(new QPushButton(QStringLiteral("履歴消去"), this), IDC_CLEAR_HISTORY);
    m_DateKind = SetControlId(new QComboBox(this), IDC_DATE_KIND);
    m_DateFrom = SetControlId(new CDateTimePicker(this), IDC_DATE_FROM);
    m_DateTo = SetControlId(new CDateTimePicker(this), IDC_DATE_TO);
    m_StartMonday = SetControlId(new QCheckBox(QStringLiteral("月曜始まり"), this), IDC_START_MONDAY);
    m_CheckSizeFrom = SetControlId(new QCheckBox(this), IDC_CHECK_SIZE_FROM);
    m_SizeFrom = SetControlId(new QLineEdit(this), IDC_SIZE_FROM);
    m_UnitFrom = SetControlId(new QComboBox(this), IDC_UNIT_FROM);
    m_CheckSizeTo = SetControlId(new QCheckBox(this), IDC_CHECK_SIZE_TO);
    m_SizeTo = SetControlId(new QLineEdit(this), IDC_SIZE_TO);
    m_UnitTo = SetControlId(new QComboBox(this), IDC_UNIT_TO);
    for (QLineEdit* edit : {m_SizeFrom, m_SizeTo}) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setAlignment(Qt::AlignRight);
    }

    auto* names = new QGroupBox(LoadResString(IDS_FILE_NAME), this);
    auto* namesRow = new QHBoxLayout(names);
    namesRow->addWidget(m_Pattern, 1);
    namesRow->addWidget(m_ClearHistory);

    auto* dates = new QGroupBox(QStringLiteral("日時"), this);
    auto* datesGrid = new QGridLayout(dates);
    datesGrid->addWidget(m_DateKind, 0, 0, 1, 3, Qt::AlignLeft);
    datesGrid->addWidget(m_DateFrom, 1, 0);
    datesGrid->addWidget(new QLabel(QStringLiteral("～"), dates), 1, 1);
    datesGrid->addWidget(m_DateTo, 1, 2);
    auto* quick = new QHBoxLayout;
    // Left to right as the template had them.
    const std::pair<int, const char*> quickButtons[] = {
        {IDC_LAST_MONTH, "先月"}, {IDC_THIS_MONTH, "今月"}, {IDC_LAST_WEEK, "先週"},
        {IDC_THIS_WEEK, "今週"},  {IDC_YESTERDAY, "昨日"},  {IDC_TODAY, "今日"},
    };
    for (const auto& [id, text] : quickButtons) {
        auto* button = SetControlId(new QPushButton(QString::fromUtf8(text), dates), id);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnQuickRange(id); });
        quick->addWidget(button);
    }
    quick->addStretch(1);
    quick->addWidget(m_StartMonday);
    datesGrid->addLayout(quick, 2, 0, 1, 3);

    auto* sizes = new QGroupBox(LoadResString(IDS_SIZE), this);
    auto* sizesRow = new QHBoxLayout(sizes);
    sizesRow->addWidget(m_CheckSizeFrom);
    sizesRow->addWidget(m_SizeFrom, 1);
    sizesRow->addWidget(m_UnitFrom);
    sizesRow->addWidget(new QLabel(QStringLiteral("～"), sizes));
    sizesRow->addWidget(m_CheckSizeTo);
    sizesRow->addWidget(m_SizeTo, 1);
    sizesRow->addWidget(m_UnitTo);

    m_ClearHistory->setAutoDefault(false);
    QHBoxLayout* buttons = OkCancelRow(MakeOkCancel(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(dates);
    layout->addWidget(sizes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_CheckSizeFrom, &QCheckBox::toggled, this, &CFilterDlg::UpdateSizeEnables);
    connect(m_CheckSizeTo, &QCheckBox::toggled, this, &CFilterDlg::UpdateSizeEnables);
    connect(m_CheckSizeFrom, &QCheckBox::clicked, this, [this] { OnSizeCheck(m_CheckSizeFrom, m_SizeFrom); });
    connect(m_CheckSizeTo, &QCheckBox::clicked, this, [this] { OnSizeCheck(m_CheckSizeTo, m_SizeTo); });
    connect(m_ClearHistory, &QPushButton::clicked, this, &CFilterDlg::OnClearHistory);
    // The history button follows the list, whatever changes it.
    QAbstractItemModel* list = m_Pattern->model();
    connect(list, &QAbstractItemModel::rowsInserted, this, &CFilterDlg::UpdateClearHistory);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &CFilterDlg::UpdateClearHistory);
    connect(list, &QAbstractItemModel::modelReset, this, &CFilterDlg::UpdateClearHistory);

    OnInitDialog();
}

CFilterDlg::~CFilterDlg() = default;

void CFilterDlg::OnInitDialog() {
    m_DateKind->addItems(
        {LoadResString(IDS_LAST_WRITE), LoadResString(IDS_CREATION), LoadResString(IDS_LAST_ACCESS)});
    m_DateFrom->SetFormat(LoadResString(IDS_PICKER_FORMAT));
    m_DateTo->SetFormat(LoadResString(IDS_PICKER_FORMAT));
    FillUnitCombo(m_UnitFrom);
    FillUnitCombo(m_UnitTo);
    if (!m_IniData) {
        UpdateSizeEnables();
        UpdateClearHistory();
        return;
    }
    const CIniData& ini = *m_IniData;
    m_Pattern->addItems(ini.m_FilterString);
    if (m_Pattern->count() > 0)
        m_Pattern->setCurrentIndex(0);
    m_DateKind->setCurrentIndex(ini.m_FilterDate);

    auto restore = [](CDateTimePicker* picker, const QString& text, int check) {
        picker->SetCheck(false);
        if (!text.isEmpty()) {
            // A stored text that makes no valid date leaves the picker unticked.
            int y, mo, d, h, mi, s;
            if (FilterDateFromText(text).GetCivil(y, mo, d, h, mi, s))
                picker->SetTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
        }
        if (!check)
            picker->SetCheck(false);
    };
    restore(m_DateFrom, ini.m_FilterFromDate, ini.m_FilterCheckFromDate);
    restore(m_DateTo, ini.m_FilterToDate, ini.m_FilterCheckToDate);

    m_CheckSizeFrom->setChecked(ini.m_FilterCheckFromSize != 0);
    m_CheckSizeTo->setChecked(ini.m_FilterCheckToSize != 0);
    m_SizeFrom->setText(ini.m_FilterFromSize);
    m_SizeTo->setText(ini.m_FilterToSize);
    m_UnitFrom->setCurrentIndex(ini.m_FilterUnitFromSize);
    m_UnitTo->setCurrentIndex(ini.m_FilterUnitToSize);
    m_StartMonday->setChecked(ini.m_FilterStartMonday != 0);
    UpdateSizeEnables();
    UpdateClearHistory();
}

void CFilterDlg::UpdateSizeEnables() {
    m_SizeFrom->setEnabled(m_CheckSizeFrom->isChecked());
    m_UnitFrom->setEnabled(m_CheckSizeFrom->isChecked());
    m_SizeTo->setEnabled(m_CheckSizeTo->isChecked());
    m_UnitTo->setEnabled(m_CheckSizeTo->isChecked());
}

void CFilterDlg::OnSizeCheck(QCheckBox* box, QLineEdit* edit) {
    if (box->isChecked()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

bool CFilterDlg::QuickRange(int buttonId, const QDate& today, bool startMonday, QDate* first, QDate* last) {
    const int weekday = WeekdayOf(today);
    auto thisWeek = [&](QDate* f, QDate* l) {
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
    case IDC_THIS_MONTH:
        *first = firstOfMonth;
        *last = firstOfMonth.addMonths(1).addDays(-1);
        return true;
    case IDC_LAST_MONTH:
        *last = firstOfMonth.addDays(-1);
        *first = QDate(last->year(), last->month(), 1);
        return true;
    default:
        return false;
    }
}

void CFilterDlg::OnQuickRange(int buttonId) {
    QDate first, last;
    if (!QuickRange(buttonId, QDate::currentDate(), m_StartMonday->isChecked(), &first, &last))
        return;
    m_DateFrom->SetTime(QDateTime(first, QTime(0, 0, 0)));
    m_DateTo->SetTime(QDateTime(last, QTime(23, 59, 59)));
}

void CFilterDlg::OnClearHistory() {
    // Gone from the settings at once: a later Cancel does not bring it back.
    const QString text = m_Pattern->currentText();
    m_Pattern->clear();
    if (m_IniData)
        m_IniData->m_FilterString.clear();
    m_Pattern->setEditText(text);
}

void CFilterDlg::UpdateClearHistory() {
    m_ClearHistory->setEnabled(m_Pattern->count() > 0);
}

void CFilterDlg::Reject(unsigned messageId, QWidget* focus, bool selectAll) {
    AfxMessageBox(messageId, MB_OK | MB_ICONEXCLAMATION, this);
    focus->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && selectAll)
        edit->selectAll();
}

void CFilterDlg::PushPattern(QStringList& history, const QString& pattern) {
    for (qsizetype i = 0; i < history.size(); ++i)
        if (history[i].compare(pattern, Qt::CaseInsensitive) == 0) {
            history.removeAt(i);
            break;
        }
    history.insert(0, pattern);
    while (history.size() > kMaxPatterns)
        history.removeLast();
}

void CFilterDlg::accept() {
    const QString pattern = m_Pattern->currentText().trimmed();

    const bool fromOn = m_DateFrom->GetCheck(), toOn = m_DateTo->GetCheck();
    if (fromOn && toOn && m_DateFrom->GetTime() > m_DateTo->GetTime())
        return Reject(IDS_BAD_DATE_RANGE, m_DateFrom, false);
    const bool minOn = m_CheckSizeFrom->isChecked(), maxOn = m_CheckSizeTo->isChecked();
    if (minOn && m_SizeFrom->text().isEmpty())
        return Reject(IDS_ENTER_SIZE, m_SizeFrom, false);
    if (maxOn && m_SizeTo->text().isEmpty())
        return Reject(IDS_ENTER_SIZE, m_SizeTo, false);
    if (minOn && maxOn &&
        FilterSizeFromText(m_SizeFrom->text(), m_UnitFrom->currentIndex()) >
            FilterSizeFromText(m_SizeTo->text(), m_UnitTo->currentIndex()))
        return Reject(IDS_BAD_SIZE_RANGE, m_SizeFrom, true);

    if (m_IniData) {
        CIniData& ini = *m_IniData;
        ini.m_FilterDate = m_DateKind->currentIndex();
        ini.m_FilterCheckFromDate = fromOn ? 1 : 0;
        ini.m_FilterCheckToDate = toOn ? 1 : 0;
        const QString stamp = QStringLiteral("yyyyMMddHHmmss");
        ini.m_FilterFromDate = fromOn ? m_DateFrom->GetTime().toString(stamp) : QString();
        ini.m_FilterToDate = toOn ? m_DateTo->GetTime().toString(stamp) : QString();
        ini.m_FilterCheckFromSize = minOn ? 1 : 0;
        ini.m_FilterCheckToSize = maxOn ? 1 : 0;
        ini.m_FilterFromSize = m_SizeFrom->text();
        ini.m_FilterToSize = m_SizeTo->text();
        ini.m_FilterUnitFromSize = m_UnitFrom->currentIndex();
        ini.m_FilterUnitToSize = m_UnitTo->currentIndex();
        ini.m_FilterStartMonday = m_StartMonday->isChecked() ? 1 : 0;
        PushPattern(ini.m_FilterString, pattern);
    }
    QDialog::accept();
}
