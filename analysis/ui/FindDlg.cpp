#include "analysis/ui/FindDlg.h"

#include "framework/DateTimePicker.h"
#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "res/StringTable.h"
#include "scan/ScanFilterSettings.h"
#include "scan/ui/FilterDlg.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kIconFind = 375;

enum : unsigned {
    IDS_NOT_FOUND = 178,      // "対象ファイルは見つかりませんでした。"
    IDS_LAST_WRITE = 196,     // "更新日時"
    IDS_ENTER_NAME = 252,     // "ファイル名を入力してください。"
    IDS_BAD_DATE_RANGE = 253, // "更新日時の設定が誤っています。"
    IDS_ENTER_SIZE = 254,     // "サイズを入力してください。"
    IDS_BAD_SIZE_RANGE = 255, // "サイズの設定が誤っています。"
    IDS_PICKER_FORMAT = 256,  // "yyyy年MM月dd日 HH時mm分ss秒"
    IDS_SIZE = 270,
    IDS_CANCELLED = 291, // "中断しました。"
    IDS_FILE_NAME = 311,
    IDS_CREATION = 314,    // "作成日時"
    IDS_LAST_ACCESS = 316, // "アクセス日時"
};

const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");

COleDateTime ToOleDate(const QDateTime& t) {
    const QDate d = t.date();
    const QTime h = t.time();
    return COleDateTime(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
}

} // namespace

CFindDlg::CFindDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()) {
    setWindowTitle(QStringLiteral("検索"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconFind));
    // Modal to the find window alone: the main window stays usable meanwhile.
    setWindowModality(Qt::WindowModal);

    m_Pattern = SetControlId(new QComboBox(this), IDC_PATTERN);
    MakeHistoryCombo(m_Pattern);
    m_Pattern->setMinimumContentsLength(30);
    m_MatchPath = SetControlId(new QCheckBox(QStringLiteral("パス名も対象にする"), this), IDC_MATCH_PATH);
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
    auto* namesGrid = new QGridLayout(names);
    namesGrid->addWidget(m_Pattern, 0, 0);
    namesGrid->addWidget(m_ClearHistory, 0, 1);
    namesGrid->addWidget(m_MatchPath, 1, 0, 1, 2);
    namesGrid->setColumnStretch(0, 1);

    auto* dates = new QGroupBox(QStringLiteral("日時"), this);
    auto* datesGrid = new QGridLayout(dates);
    datesGrid->addWidget(m_DateKind, 0, 0, 1, 3, Qt::AlignLeft);
    datesGrid->addWidget(m_DateFrom, 1, 0);
    datesGrid->addWidget(new QLabel(QStringLiteral("～"), dates), 1, 1);
    datesGrid->addWidget(m_DateTo, 1, 2);
    auto* quick = new QHBoxLayout;
    const std::pair<int, const char*> quickButtons[] = {
        {IDC_LAST_MONTH, "先月"}, {IDC_THIS_MONTH, "今月"}, {IDC_LAST_WEEK, "先週"},
        {IDC_THIS_WEEK, "今週"},  {IDC_YESTERDAY, "昨日"},  {IDC_TODAY, "今日"},
    };
    for (const auto& [id, text] : quickButtons) {
        auto* button = SetControlId(new QPushButton(QString::fromUtf8(text), dates), id);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnQuickRange(id); });
        quick->addWidget(button);
        m_QuickButtons.push_back(button);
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
    const COkCancel buttons = MakeOkCancel(this);
    m_Start = buttons.ok;
    m_Start->setText(QStringLiteral("検索"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(dates);
    layout->addWidget(sizes);
    layout->addLayout(OkCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_CheckSizeFrom, &QCheckBox::toggled, this, &CFindDlg::UpdateSizeInputs);
    connect(m_CheckSizeTo, &QCheckBox::toggled, this, &CFindDlg::UpdateSizeInputs);
    connect(m_CheckSizeFrom, &QCheckBox::clicked, this, [this] { OnSizeCheck(m_CheckSizeFrom, m_SizeFrom); });
    connect(m_CheckSizeTo, &QCheckBox::clicked, this, [this] { OnSizeCheck(m_CheckSizeTo, m_SizeTo); });
    connect(m_ClearHistory, &QPushButton::clicked, this, &CFindDlg::OnClearHistory);
    // The history button follows the list, whatever changes it.
    QAbstractItemModel* list = m_Pattern->model();
    connect(list, &QAbstractItemModel::rowsInserted, this, &CFindDlg::UpdateClearHistory);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &CFindDlg::UpdateClearHistory);
    connect(list, &QAbstractItemModel::modelReset, this, &CFindDlg::UpdateClearHistory);
    MapMessage(this, UWM_WORKER_DONE, &CFindDlg::OnWorkerDone);

    // OnInitDialog.
    m_DateKind->addItems(
        {LoadResString(IDS_LAST_WRITE), LoadResString(IDS_CREATION), LoadResString(IDS_LAST_ACCESS)});
    m_DateFrom->SetFormat(LoadResString(IDS_PICKER_FORMAT));
    m_DateTo->SetFormat(LoadResString(IDS_PICKER_FORMAT));
    FillUnitCombo(m_UnitFrom);
    FillUnitCombo(m_UnitTo);
    LoadConditions();
    UpdateSizeInputs();
    UpdateClearHistory();
}

CFindDlg::~CFindDlg() {
    m_Worker.Stop();
}

// --- Conditions and the settings ---

void CFindDlg::LoadConditions() {
    if (!m_IniData) {
        m_DateKind->setCurrentIndex(0);
        return;
    }
    const CIniData& ini = *m_IniData;
    m_Pattern->addItems(ini.m_FindString);
    if (m_Pattern->count() > 0)
        m_Pattern->setCurrentIndex(0);
    m_MatchPath->setChecked(ini.m_Path != 0);
    // A stored kind that names no time stamp starts on the first one.
    m_DateKind->setCurrentIndex(ini.m_FindDate >= 0 && ini.m_FindDate <= 2 ? ini.m_FindDate : 0);
    auto restore = [](CDateTimePicker* picker, const QString& text, int check) {
        picker->SetCheck(false);
        int y, mo, d, h, mi, s;
        if (!text.isEmpty() && FilterDateFromText(text).GetCivil(y, mo, d, h, mi, s))
            picker->SetTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
        if (!check)
            picker->SetCheck(false);
    };
    restore(m_DateFrom, ini.m_FindFromDate, ini.m_FindCheckFromDate);
    restore(m_DateTo, ini.m_FindToDate, ini.m_FindCheckToDate);
    m_CheckSizeFrom->setChecked(ini.m_FindCheckFromSize != 0);
    m_CheckSizeTo->setChecked(ini.m_FindCheckToSize != 0);
    m_SizeFrom->setText(ini.m_FindFromSize);
    m_SizeTo->setText(ini.m_FindToSize);
    m_UnitFrom->setCurrentIndex(std::clamp(ini.m_FindUnitFromSize, 0, m_UnitFrom->count() - 1));
    m_UnitTo->setCurrentIndex(std::clamp(ini.m_FindUnitToSize, 0, m_UnitTo->count() - 1));
    m_StartMonday->setChecked(ini.m_FindStartMonday != 0);
}

void CFindDlg::StoreConditions() {
    if (!m_IniData)
        return;
    CIniData& ini = *m_IniData;
    const bool fromOn = m_DateFrom->GetCheck(), toOn = m_DateTo->GetCheck();
    ini.m_Path = m_MatchPath->isChecked() ? 1 : 0;
    ini.m_FindDate = m_DateKind->currentIndex();
    ini.m_FindCheckFromDate = fromOn ? 1 : 0;
    ini.m_FindCheckToDate = toOn ? 1 : 0;
    ini.m_FindFromDate = fromOn ? m_DateFrom->GetTime().toString(kStampFormat) : QString();
    ini.m_FindToDate = toOn ? m_DateTo->GetTime().toString(kStampFormat) : QString();
    ini.m_FindCheckFromSize = m_CheckSizeFrom->isChecked() ? 1 : 0;
    ini.m_FindCheckToSize = m_CheckSizeTo->isChecked() ? 1 : 0;
    ini.m_FindFromSize = m_SizeFrom->text();
    ini.m_FindToSize = m_SizeTo->text();
    ini.m_FindUnitFromSize = m_UnitFrom->currentIndex();
    ini.m_FindUnitToSize = m_UnitTo->currentIndex();
    ini.m_FindStartMonday = m_StartMonday->isChecked() ? 1 : 0;
}

// --- Inputs ---

void CFindDlg::UpdateSizeInputs() {
    const bool searching = m_Searching;
    m_SizeFrom->setEnabled(!searching && m_CheckSizeFrom->isChecked());
    m_UnitFrom->setEnabled(!searching && m_CheckSizeFrom->isChecked());
    m_SizeTo->setEnabled(!searching && m_CheckSizeTo->isChecked());
    m_UnitTo->setEnabled(!searching && m_CheckSizeTo->isChecked());
}

void CFindDlg::EnableInputs(bool enable) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_Pattern, m_Start, m_DateFrom, m_DateTo, m_CheckSizeFrom,
                                         m_SizeFrom, m_UnitFrom, m_CheckSizeTo, m_SizeTo, m_UnitTo})
        w->setEnabled(enable);
}

void CFindDlg::OnSizeCheck(QCheckBox* box, QLineEdit* edit) {
    if (box->isChecked()) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void CFindDlg::OnQuickRange(int buttonId) {
    QDate first, last;
    // The filter dialog's ranges, whose buttons carry the same ids.
    if (!CFilterDlg::QuickRange(buttonId, QDate::currentDate(), m_StartMonday->isChecked(), &first, &last))
        return;
    m_DateFrom->SetTime(QDateTime(first, QTime(0, 0, 0)));
    m_DateTo->SetTime(QDateTime(last, QTime(23, 59, 59)));
}

void CFindDlg::OnClearHistory() {
    // Gone from the settings at once: a later Cancel does not bring it back.
    const QString text = m_Pattern->currentText();
    m_Pattern->clear();
    if (m_IniData)
        m_IniData->m_FindString.clear();
    m_Pattern->setEditText(text);
}

void CFindDlg::UpdateClearHistory() {
    m_ClearHistory->setEnabled(m_Pattern->count() > 0);
}

void CFindDlg::Refuse(unsigned messageId, QWidget* focus, bool selectAll) {
    AfxMessageBox(messageId, MB_OK | MB_ICONEXCLAMATION, this);
    focus->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && selectAll)
        edit->selectAll();
}

// --- Searching ---

void CFindDlg::accept() {
    if (m_Searching)
        return;
    const QString pattern = m_Pattern->currentText().trimmed();
    if (pattern.isEmpty())
        return Refuse(IDS_ENTER_NAME, m_Pattern, false);
    const bool fromOn = m_DateFrom->GetCheck(), toOn = m_DateTo->GetCheck();
    const QDateTime from = m_DateFrom->GetTime(), to = m_DateTo->GetTime();
    if (fromOn && toOn && from.isValid() && to.isValid() && from > to)
        return Refuse(IDS_BAD_DATE_RANGE, m_DateFrom, false);
    const bool minOn = m_CheckSizeFrom->isChecked(), maxOn = m_CheckSizeTo->isChecked();
    if (minOn && m_SizeFrom->text().isEmpty())
        return Refuse(IDS_ENTER_SIZE, m_SizeFrom, false);
    if (maxOn && m_SizeTo->text().isEmpty())
        return Refuse(IDS_ENTER_SIZE, m_SizeTo, false);
    const uint64_t minSize = FindSizeFromText(m_SizeFrom->text(), m_UnitFrom->currentIndex());
    const uint64_t maxSize = FindSizeFromText(m_SizeTo->text(), m_UnitTo->currentIndex());
    if (minOn && maxOn && minSize > maxSize)
        return Refuse(IDS_BAD_SIZE_RANGE, m_SizeFrom, true);

    StoreConditions();
    CFindCondition c;
    c.m_Folder = m_Folder;
    c.m_MatchPath = m_MatchPath->isChecked() ? 1 : 0;
    c.m_Pattern = pattern;
    c.m_DateKind = m_DateKind->currentIndex();
    c.m_CheckFromDate = fromOn ? 1 : 0;
    c.m_CheckToDate = toOn ? 1 : 0;
    if (fromOn)
        c.m_FromDate = ToOleDate(from);
    if (toOn)
        c.m_ToDate = ToOleDate(to);
    c.m_CheckFromSize = minOn ? 1 : 0;
    c.m_CheckToSize = maxOn ? 1 : 0;
    if (minOn)
        c.m_FromSize = minSize;
    if (maxOn)
        c.m_ToSize = maxSize;
    c.m_FromSizeText = m_SizeFrom->text();
    c.m_FromUnitText = m_UnitFrom->currentText();
    c.m_ToSizeText = m_SizeTo->text();
    c.m_ToUnitText = m_UnitTo->currentText();
    m_LastCondition = c;

    if (m_IniData) {
        CFilterDlg::PushPattern(m_IniData->m_FindString, pattern);
        m_Pattern->clear();
        m_Pattern->addItems(m_IniData->m_FindString);
        m_Pattern->setCurrentIndex(0);
    }

    m_Results.clear();
    m_Cancelled = false;
    const WPARAM search = ++m_Search;
    m_Searching = true;
    EnableInputs(false);
    // The worker's last act; it never touches a widget.
    if (!m_Worker.Start(c, [this, search] { PostWindowMessage(this, UWM_WORKER_DONE, search, 0); }))
        PostWindowMessage(this, UWM_WORKER_DONE, search, 0); // no folder: nothing found
}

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
    UpdateSizeInputs();
}

LRESULT CFindDlg::OnWorkerDone(WPARAM search, LPARAM) {
    if (search != m_Search || !m_Searching)
        return 0; // a search that was stopped meanwhile
    m_Worker.Wait();
    m_Results = m_Worker.TakeResults();
    m_Cancelled = m_Worker.WasCancelled();
    m_Searching = false;
    if (!m_Results.empty()) {
        done(QDialog::Accepted);
        return 0;
    }
    AfxMessageBox(m_Cancelled ? IDS_CANCELLED : IDS_NOT_FOUND, MB_OK | MB_ICONINFORMATION, this);
    EnableInputs(true);
    UpdateSizeInputs();
    m_Pattern->setFocus(Qt::OtherFocusReason);
    return 0;
}
