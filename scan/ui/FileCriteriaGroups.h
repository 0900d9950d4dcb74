#pragma once
// The three criteria groups the scan filter dialog (scan/ui/FilterDlg.h) and
// the find dialog (analysis/ui/FindDlg.h) share: "ファイル名" (a pattern
// combo with its history, "履歴消去", and in the find dialog "パス名も対象に
// する"), "日時" (the kind of time stamp, the two bounds, six quick ranges,
// "月曜始まり") and "サイズ" (two bounds with check, digits and unit). The
// piece makes the controls as the dialog's children, in the dialog's tab
// order, with their template ids as object names ("id1049" ...), keeps their
// enables, reads and writes one dialog's settings keys (CCriteriaSettings),
// and checks the ranges before the dialog goes on. It is a child of the
// dialog made before the controls, so that it goes first as the dialog closes
// and no control's last signal reaches it.
//
//   m_Criteria = new CFileCriteriaGroups(this, false, settings);
//   layout->addWidget(m_Criteria->m_NamesGroup);   // then dates, sizes
//   m_Criteria->Load(false);
//
// UI thread only.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class CDateTimePicker;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Where one dialog keeps its criteria in the settings ([Filter] or [Find]).
struct CCriteriaSettings {
    QStringList* patterns; // newest first
    int* dateKind;
    int* checkFromDate;
    int* checkToDate;
    QString* fromDate; // "yyyyMMddHHmmss", empty when unticked
    QString* toDate;
    int* checkFromSize;
    int* checkToSize;
    QString* fromSize;
    QString* toSize;
    int* unitFrom;
    int* unitTo;
    int* startMonday;
};

class CFileCriteriaGroups : public QObject {
public:
    enum ControlId : int {
        IDC_PATTERN = 1049,
        IDC_MATCH_PATH = 1021,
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

    // The controls and groups as children of dialog; withMatchPath adds the
    // path check under the pattern. settings null: nothing is read or kept.
    CFileCriteriaGroups(QDialog* dialog, bool withMatchPath, const CCriteriaSettings* settings);

    // The controls from the settings. clampChoices: a time-stamp kind or
    // unit out of range starts on the first entry (else the combo is left
    // without a current entry).
    void Load(bool clampChoices);
    // The date and size inputs into the settings (the patterns are the
    // dialog's to push).
    void Store() const;
    // The range checks of OK: a ticked pair of dates in the wrong order, a
    // ticked size without digits, sizes (by sizeOf) in the wrong order. On
    // the first that fails the dialog is told (Refuse) and false returned.
    bool CheckRanges(uint64_t (*sizeOf)(const QString& text, int unit)) const;

    // The size edits and units follow their checks, and are off while
    // m_SizesAllowed says no.
    void UpdateSizeInputs();
    std::function<bool()> m_SizesAllowed;

    // A rejected input: the message, the focus (the text selected with
    // selectAll), the dialog stays open.
    static void Refuse(QWidget* dialog, unsigned messageId, QWidget* focus, bool selectAll);

    // The first and last day of a quick range (button IDC_TODAY ..
    // IDC_LAST_MONTH) for today; weeks run Monday to Sunday with startMonday,
    // else Sunday to Saturday, and always hold today (last week: the one
    // before). False for another id.
    static bool QuickRange(int buttonId, const QDate& today, bool startMonday, QDate* first, QDate* last);

    // The pattern history after OK with pattern: an entry equal to it apart
    // from case leaves its place, the pattern goes first (also when empty),
    // at most 20 entries stay.
    static void PushPattern(QStringList& history, const QString& pattern);

    QGroupBox* m_NamesGroup;
    QGroupBox* m_DatesGroup;
    QGroupBox* m_SizesGroup;

    QComboBox* m_Pattern;
    QCheckBox* m_MatchPath = nullptr; // the find dialog's only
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

private:
    void OnSizeCheck(QCheckBox* box, QLineEdit* edit);
    void OnQuickRange(int buttonId);
    void OnClearHistory();
    void UpdateClearHistory();

    QDialog* m_Dialog;
    bool m_HasSettings;
    CCriteriaSettings m_Settings{};
};
