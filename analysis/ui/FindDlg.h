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
#include "scan/ui/FileCriteriaGroups.h"

#include <QDialog>
#include <vector>

class CIniData;
class CItemFile;
class CItemFolder;
class QPushButton;

class CFindDlg : public QDialog {
    Q_OBJECT
public:
    // The controls' ids are the criteria groups'.
    using enum CFileCriteriaGroups::ControlId;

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
    void EnableInputs(bool enable);
    // UWM_WORKER_DONE: wParam the number of the search that ended.
    LRESULT OnWorkerDone(WPARAM search, LPARAM);

    CFileCriteriaGroups* m_Criteria; // a child
    QPushButton* m_Start;

    CFindWorker m_Worker;
    bool m_Searching = false;
    WPARAM m_Search = 0; // the number of the search running or last run
};
