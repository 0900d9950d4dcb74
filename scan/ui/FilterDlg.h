#pragma once
// The scan filter dialog ("フィルター"): name patterns with a history, a date
// range on one of the three times with six quick ranges, and a size range with
// units. It edits only the [Filter] settings of the settings object; the
// drive-selection dialog's OK turns them into g_ScanFilter for the next scan.
//
// Controls keep their template ids as object names ("id1049" ...): 1049
// pattern box, 1115 "履歴消去", 1113 time kind, 1065 and 1067 the date bounds,
// 1094 to 1099 the quick ranges, 1100 "月曜始まり", 1070/1069/1071 and
// 1074/1072/1073 the size bounds (check, digits, unit), 1 OK, 2 Cancel.
#include <QDate>
#include <QDialog>

class CDateTimePicker;
class CIniData;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CFilterDlg : public QDialog {
    Q_OBJECT
public:
    // settings: the settings object (nullptr: the process's, GetIniData()).
    explicit CFilterDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFilterDlg() override;

    enum : int {
        IDC_PATTERN = 1049,
        IDC_CLEAR_HISTORY = 1115,
        IDC_DATE_KIND = 1113,
        IDC_DATE_FROM = 1065,
        IDC_DATE_TO = 1067,
        IDC_LAST_MONTH = 1094,
        IDC_LAST_WEEK = 1095,
        IDC_YESTERDAY = 1096,
        IDC_TODAY = 1097,
        IDC_THIS_MONTH = 1098,
        IDC_THIS_WEEK = 1099,
        IDC_START_MONDAY = 1100,
        IDC_SIZE_FROM = 1069,
        IDC_CHECK_SIZE_FROM = 1070,
        IDC_UNIT_FROM = 1071,
        IDC_SIZE_TO = 1072,
        IDC_UNIT_TO = 1073,
        IDC_CHECK_SIZE_TO = 1074,
    };

    // The first and last day of a quick range (button IDC_TODAY ..
    // IDC_LAST_MONTH) for today; weeks run Monday to Sunday with startMonday,
    // else Sunday to Saturday, and always hold today (last week: the one
    // before). False for another id.
    static bool QuickRange(int buttonId, const QDate& today, bool startMonday, QDate* first, QDate* last);

    // The pattern history after OK with pattern: an entry equal to it apart
    // from case leaves its place, the pattern goes first (also when empty),
    // at most 20 entries stay.
    static void PushPattern(QStringList& history, const QString& pattern);

    void accept() override; // OnOK: checks, stores, closes

private:
    void OnInitDialog();
    void UpdateSizeEnables();
    void OnSizeCheck(QCheckBox* box, QLineEdit* edit);
    void OnQuickRange(int buttonId);
    void OnClearHistory();
    void UpdateClearHistory();
    // A rejected input: the message, the focus, the dialog stays open.
    void Reject(unsigned messageId, QWidget* focus, bool selectAll);

    CIniData* m_IniData;
    QComboBox* m_Pattern;
    QPushButton* m_ClearHistory;
    QComboBox* m_DateKind;
    CDateTimePicker* m_DateFrom;
    CDateTimePicker* m_DateTo;
    QCheckBox* m_StartMonday;
    QCheckBox* m_CheckSizeFrom;
    QLineEdit* m_SizeFrom;
    QComboBox* m_UnitFrom;
    QCheckBox* m_CheckSizeTo;
    QLineEdit* m_SizeTo;
    QComboBox* m_UnitTo;
};
