#pragma once
// What the file and the folder property dialogs share ("プロパティ"): the
// item's path, the size unit, sizes, times and owner of the entry shown, and
// the size-history chart (options/NSChartCtrl.h) with one bar per saved
// analysis that holds the item, plus the analysis in memory. The history is
// read by a worker (options/PropertyHistory.h) that starts when the dialog
// first shows: the fields stay empty and the unit list disabled until it
// reports, the chart counts the entries found meanwhile. A click on a bar
// shows that analysis's values. Closing while the history is read stops the
// worker before its next saved result; the dialog then ends when the worker
// has reported, without filling its fields.
//
//   CPropertyFileDlg dlg(this, frameHost);
//   dlg.m_pFile = file;
//   dlg.exec();
//
// Control ids (objectName "id<n>"): 1021 path, 1024 size unit, 1105 size,
// 1106 size on disk, 1114 last write, 1115 creation, 1116 last access, 1057
// owner, 1108 the chart, 1 OK.
//
// The worker reads only the result files and the values copied from the item
// beforehand; it hands each entry over under a lock and posts
// UWM_HISTORY_ENTRY, then UWM_HISTORY_READY. Only the UI thread touches the
// chart, the history and the fields.
#include "framework/WindowMessage.h"
#include "options/PropertyHistory.h"

#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CFrameHost;
class CNSChartCtrl;
class QComboBox;
class QFormLayout;
class QLineEdit;

class CPropertyDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_PATH = 1021,
        IDC_UNIT = 1024,
        IDC_OWNER = 1057,
        IDC_SIZE = 1105,
        IDC_DISK_SIZE = 1106,
        IDC_CHART = 1108,
        IDC_LAST_WRITE = 1114,
        IDC_CREATION = 1115,
        IDC_LAST_ACCESS = 1116,
    };

    ~CPropertyDlg() override; // a worker still reading is stopped and waited for

    CNSChartCtrl* Chart() const { return m_Chart; }
    // The entries in bar order, once the history has been read.
    const std::vector<std::unique_ptr<CPropertyData>>& History() const { return m_History; }
    // The entry the fields show; -1 for none.
    int m_Selected = -1;
    bool IsReading() const { return m_pThread.joinable(); }

    // OnOK and OnCancel: while the history is read, the dialog only asks the
    // worker to stop and closes when it has reported.
    void accept() override;
    void reject() override;

protected:
    using AddEntry = std::function<void(std::unique_ptr<CPropertyData>, bool current)>;
    // The worker's body: reads the history, handing each entry to add; true
    // when it ran to its end.
    using HistoryReader = std::function<bool(const std::atomic<bool>& stop, const AddEntry& add)>;

    // frameHost: the main window, whose mode says whether the analysis shown
    // was opened from a file (null: a fresh analysis).
    CPropertyDlg(QWidget* parent, CFrameHost* frameHost, int templateHeight);

    // For the derived dialog, at its first show: the item's full path and the
    // reader of its history (the in-memory entry copied into it).
    virtual QString ItemFullPath() const = 0;
    virtual HistoryReader MakeReader() = 0;
    // The fields of its own (attributes, counts) for an entry.
    virtual void ShowExtraFields(const CPropertyData& entry) = 0;

    // The request for the item: its path (for a file the folder's), its
    // file name, and the shown analysis's date and kind.
    CPropertyHistoryRequest BaseRequest(const QString& itemPath, const QString& fileName,
                                        const COleDateTime& shownTime) const;
    // Rows of the derived dialog go into the form from this row on.
    QFormLayout* Form() const { return m_Form; }
    int m_ExtraRow = 0;

    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    LRESULT OnHistoryEntry(WPARAM, LPARAM);
    LRESULT OnHistoryReady(WPARAM complete, LPARAM);
    LRESULT OnChartBarClicked(WPARAM bar, LPARAM);
    void TakeEntries();
    void ShowEntry();
    void ShowSizes();

    struct CPending {
        std::mutex lock;
        std::vector<std::pair<std::unique_ptr<CPropertyData>, bool>> entries;
    };

    CFrameHost* m_pMainWnd;
    QString m_Caption; // "プロパティ"
    bool m_bClosing = false;
    bool m_Started = false;
    std::vector<std::unique_ptr<CPropertyData>> m_History;
    std::shared_ptr<CPending> m_Pending = std::make_shared<CPending>();
    std::atomic<bool> m_Stop{false};
    std::thread m_pThread;

    QFormLayout* m_Form;
    QLineEdit* m_Path;
    QComboBox* m_UnitCombo;
    QLineEdit* m_SizeEdit;
    QLineEdit* m_DiskSizeEdit;
    QLineEdit* m_LastWrite;
    QLineEdit* m_Creation;
    QLineEdit* m_LastAccess;
    QLineEdit* m_OwnerEdit;
    CNSChartCtrl* m_Chart;
};

// A read-only edit of a property dialog (control id as objectName).
QLineEdit* MakePropertyField(QWidget* parent, int id);
