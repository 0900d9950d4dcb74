#pragma once
// The compare-find criteria dialog ("検索"): one of eleven criteria (added,
// deleted, updated, newer, older, created or accessed at another time, size
// changed, grown or shrunk by at least a threshold with its unit, attributes
// changed). OK stores the choice ([CompFind] of the settings) and searches
// the pairs below m_Folder on a worker (compare/CompFind.h) while the dialog
// stays open with its inputs off; "キャンセル" then stops the search instead
// of closing. The dialog closes with Accepted only when a search found
// something (also a cancelled one); otherwise it says that nothing was found
// and stays open for another criterion.
//
//   CCompFindDlg dlg(this, m_IniData);
//   dlg.m_Folder = pair;
//   if (RunModalFor(this, dlg) == QDialog::Accepted && !WindowClosing(this))
//       Show(dlg.m_Results, dlg.m_Criterion, dlg.GetCriterionText());
//
// Modal to its own window only; whoever releases the comparison first calls
// StopSearch (the results window does it when it closes, and the main frame
// closes those windows before the comparison goes). The worker reports by a
// posted message; the dialog reads the results only after it has waited.
//
// Controls keep their template ids as object names ("id1116" ...): the
// radios 1116 to 1126, the thresholds 1076 / 1069 / 1073 with their units
// 1077 / 1071 / 1074.
//
// UI thread only (but for the worker).
#include "compare/CompFind.h"
#include "compare/CompFindWorker.h"
#include "framework/WindowMessage.h"

#include <QDialog>
#include <array>
#include <vector>

class CCompareItemFile;
class CCompareItemFolder;
class CIniData;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCompFindDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_FIRST_CRITERION = 1116, // + COMPFIND_*
        IDC_SIZE_INCREASED = 1069,
        IDC_UNIT_INCREASED = 1071,
        IDC_SIZE_DECREASED = 1073,
        IDC_UNIT_DECREASED = 1074,
        IDC_SIZE_CHANGED = 1076,
        IDC_UNIT_CHANGED = 1077,
    };

    // settings: the settings object (null: the process's, GetIniData()).
    explicit CCompFindDlg(QWidget* parent, CIniData* settings = nullptr);
    ~CCompFindDlg() override; // a search still running is stopped first

    bool IsSearching() const { return m_Searching; }
    // Stops a running search and waits for its worker; the dialog is idle
    // again and nothing is reported.
    void StopSearch();
    CCompFindWorker& Worker() { return m_Worker; }

    // The description of the last finished search (the window's pane).
    QString GetCriterionText() const;

    void accept() override; // OnOK: stores the choice, starts the search
    void reject() override; // OnCancel: cancels a running search, else closes

    const CCompareItemFolder* m_Folder = nullptr; // where the search starts; not owned
    CIniData* m_IniData;
    // What the last finished search found, in search order; the pairs are the comparison's.
    std::vector<CCompareItemFile*> m_Results;
    // The criterion of the last finished search (COMPFIND_*; -1 none).
    int m_Criterion = -1;
    // For a finished size search: the threshold as written, its unit and "以上".
    QString m_ThresholdText;

private:
    struct SizeInput {
        QLineEdit* edit;
        QComboBox* unit;
    };
    void LoadSettings();
    void StoreSettings();
    void OnCriterionClicked(int criterion);
    void EnableControls(bool enable);
    int CheckedCriterion() const;
    // The threshold input of a size criterion; null for the others.
    const SizeInput* InputOf(int criterion) const;
    LRESULT OnSearchDone(WPARAM search, LPARAM);

    std::array<QRadioButton*, COMPFIND_COUNT> m_Radios{};
    QButtonGroup* m_Group;
    SizeInput m_Changed{}, m_Increased{}, m_Decreased{};
    QPushButton* m_Ok;
    CCompFindWorker m_Worker;
    bool m_Searching = false;
    int m_Running = -1;  // the criterion of the search running
    WPARAM m_Search = 0; // the number of the search running or last run
};
