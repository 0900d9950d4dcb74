#pragma once
// The progress dialog that the main frame opens instead of CProgressDlg when
// [Option1] RemainTime is on: it first counts every file the scan will create
// (the count pass of the scan family), then scans and shows, every second,
// the time remaining with the files found so far against the count:
// "00:02:28 1200/5000(24%)" (app/ProgressDlgTexts.h). The elapsed time runs
// from the start of the count pass. Everything else is CProgressDlg.
#include "app/ProgressDlg.h"

class CProgressDlg2 : public CProgressDlg {
    Q_OBJECT
public:
    enum : int { IDD = 332, IDC_REMAIN = 1004 };

    explicit CProgressDlg2(CMainFrame* frame);

    // Counting until UWM_SCAN_COUNTED arrives, then scanning.
    bool IsCounting() const { return m_Counting; }

protected:
    bool CountsFirst() const override { return true; }
    void AddRowsAboveElapsed(QVBoxLayout* layout) override;
    void OnTimer() override;
    void OnFinished(bool completed) override;
    LRESULT OnScanCounted(WPARAM, LPARAM) override;

private:
    uint32_t FoundFiles() const;
    uint32_t CountedFiles() const;

    QLabel* m_RemainText = nullptr;
    bool m_Counting = true;
};
