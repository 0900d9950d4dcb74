#pragma once
// The wait of every export: the export runs on a worker thread while the UI
// thread waits for it. For its first second nothing shows but the wait
// cursor (input waits, so a short export looks like any other command);
// an export still running then gets a modal dialog with the rows written so
// far and キャンセル, which asks the export to stop and waits for it to do so.
// While the dialog is up no window takes input, so the tree and the settings
// the export reads stay as they are.
//
//   const ExportOutcome outcome = RunExportWithProgress(this, [&](CExportProgress& progress) {
//       text.SetProgress(&progress);
//       return text.ExportFileTree(folder, path, separator, levels);
//   });
//
// work must only read what other code may also read meanwhile (the tree, the
// settings) and report nothing but through progress. UI thread only.
#include "export/ExportProgress.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

enum class ExportOutcome { Done, Failed, Cancelled };

// Runs work as above; Done when it returned true, Cancelled when it failed
// after キャンセル, else Failed. delayMs: how long the export may run before
// the dialog shows.
ExportOutcome RunExportWithProgress(QWidget* owner, const std::function<bool(CExportProgress&)>& work,
                                    int delayMs = 1000);

// The dialog itself ("Velmorak": "エクスポート中です。しばらく、お待ちください。",
// the bar, "<done> / <total> 行" and キャンセル; "保存中です。..." once every row
// is in and the file is being completed). It closes only once the export has
// ended (Finish); closing it before asks the export to stop.
class CExportProgressDlg : public QDialog {
    Q_OBJECT
public:
    CExportProgressDlg(QWidget* parent, CExportProgress& progress);

    // The export has ended: the dialog closes.
    void Finish();
    bool CancelAsked() const { return m_CancelAsked; }

    void reject() override; // Esc and the close button: as キャンセル

private:
    void OnCancel();
    void Update();

    CExportProgress& m_Progress;
    QLabel* m_Text;
    QProgressBar* m_Bar;
    QLabel* m_Rows;
    QPushButton* m_Cancel;
    QTimer* m_Timer;
    bool m_Finished = false;
    bool m_CancelAsked = false;
};
