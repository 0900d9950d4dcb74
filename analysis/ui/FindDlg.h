#pragma once
// The find criteria dialog ("検索"): name patterns with a history (or the full
// path), a date range on one of the three time stamps with six quick ranges,
// and a size range with units. "検索" checks and stores the conditions
// ([Find] of the settings) and searches the tree below m_Folder on a worker
// (analysis/FindWorker.h) while the dialog stays open with its inputs off;
// "キャンセル" then cancels the search instead of closing. The dialog closes
// with Accepted only when something was found (also after a cancel that had
// found files: m_Cancelled says so); otherwise it says that nothing was found,
// or that the search was cancelled, and stays open for new conditions.
//
//   CFindDlg dlg(this, m_IniData);
//   dlg.m_Folder = m_Folder;
//   if (RunModalFor(this, dlg) == QDialog::Accepted && !WindowClosing(this))
//       Show(dlg.m_Results, dlg.m_LastCondition);
//
// The dialog is modal to its own window only, so the main window stays usable
// while a search runs; whoever changes the tree first calls StopSearch (the
// find window does it when it closes). The worker reports by a posted
// message; the dialog reads the results only after it has waited for it.
//
// Controls keep their template ids as object names ("id1049" ...).
//
// UI thread only (but for the worker).
#include "analysis/FindCondition.h"
#include "analysis/FindWorker.h"
#include "framework/WindowMessage.h"

#include <QDialog>
#include <vector>

class CDateTimePicker;
class CIniData;
class CItemFile;
class CItemFolder;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_PATTERN = 1049,
        IDC_MATCH_PATH = 1021,
        IDC_CLEAR_HISTORY = 1115,
        IDC_DATE_KIND = 1113,
        IDC_DATE_FROM = 1065,
        IDC_DATE_TO = 1067,
        IDC_LAST_MONTH = 1094,
        IDC_THIS_MONTH = 1098,
        IDC_LAST_WEEK = 1095,
        IDC_THIS_WEEK = 1099,
        IDC_YESTERDAY = 1096,
        IDC_TODAY = 1097,
        IDC_START_MONDAY = 1100,
        IDC_CHECK_SIZE_FROM = 1070,
        IDC_SIZE_FROM = 1069,
        IDC_UNIT_FROM = 1071,
        IDC_CHECK_SIZE_TO = 1074,
        IDC_SIZE_TO = 1072,
        IDC_UNIT_TO = 1073,
    };

    // settings: the settings object (null: the process's, GetIniData()).
    explicit CFindDlg(QWidget* parent, CIniData* settings = nullptr);
    // A search still running is stopped first.
    ~CFindDlg() override;

    // Whether a worker still reads the tree.
    bool IsSearching() const { return m_Searching; }
    // Cancels a running search and waits for its worker; the dialog is idle
    // again (inputs on) and nothing is reported.
    void StopSearch();
    // The worker (the tests hold a search inside it).
    CFindWorker& Worker() { return m_Worker; }

    // OnOK: checks, stores, starts the search.
    void accept() override;
    // OnCancel: cancels a running search, else closes.
    void reject() override;

    CItemFolder* m_Folder = nullptr; // where the search starts; not owned
    CIniData* m_IniData;
    // The conditions of the last search started, for the window's status text.
    CFindCondition m_LastCondition;
    // What the last search found, in search order (files of the tree).
    std::vector<CItemFile*> m_Results;
    // Whether the last search was cancelled before it had looked everywhere.
    bool m_Cancelled = false;

private:
    void LoadConditions();
    void StoreConditions();
    void UpdateSizeInputs();
    void EnableInputs(bool enable);
    void OnSizeCheck(QCheckBox* box, QLineEdit* edit);
    void OnQuickRange(int buttonId);
    void OnClearHistory();
    void UpdateClearHistory();
    // A rejected input: the message, the focus, nothing else changes.
    void Refuse(unsigned messageId, QWidget* focus, bool selectAll);
    // UWM_WORKER_DONE: wParam the number of the search that ended.
    LRESULT OnWorkerDone(WPARAM search, LPARAM);

    QComboBox* m_Pattern;
    QCheckBox* m_MatchPath;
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
    QPushButton* m_Start;
    std::vector<QPushButton*> m_QuickButtons;

    CFindWorker m_Worker;
    bool m_Searching = false;
    WPARAM m_Search = 0; // the number of the search running or last run
};
