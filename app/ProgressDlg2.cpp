/*
 * Estimates the remaining time on each timer tick by comparing the files found so far with the
 * total of the count pass. Both figures are loaded from atomics reached through the scan context,
 * so no tick waits for the scan.
 */
#include "app/ProgressDlg2.h"

#include "app/ProgressDlgTexts.h"
#include "model/ItemFolder.h"
#include "scan/AnalyContext.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

CProgressDlg2::CProgressDlg2(CMainFrame* frame) : CProgressDlg(frame) {}

void CProgressDlg2::AddRowsAboveElapsed(QVBoxLayout* layout) {
    layout->addLayout(TimeRow(QStringLiteral("残り時間"), IDC_REMAIN, 172, &m_RemainText));
}

uint32_t CProgressDlg2::FoundFiles() const {
    const CAnalyContext* c = GetContext();
    return c && c->m_StartFolder ? c->m_StartFolder->m_FileCount.load(std::memory_order_relaxed) : 0;
}

uint32_t CProgressDlg2::CountedFiles() const {
    const CAnalyContext* c = GetContext();
    return c ? uint32_t(std::max(c->m_TotalFiles.load(), 0)) : 0;
}

void CProgressDlg2::OnTimer() {
    CProgressDlg::OnTimer();
    // With nothing found yet the line keeps its last text.
    const QString text = FormatRemainText(ElapsedSeconds(), FoundFiles(), CountedFiles());
    if (!text.isEmpty())
        m_RemainText->setText(text);
    m_RemainText->repaint();
}

LRESULT CProgressDlg2::OnScanCounted(WPARAM, LPARAM) {
    // A count message handled after the end must not restart the timer or overwrite the closing
    // message.
    if (IsFinished())
        return 0;
    m_Counting = false;
    StartTimer();
    SetMessage(285); // "%s を解析中です。しばらく、お待ちください。"
    return 0;
}

void CProgressDlg2::OnFinished(bool completed) {
    // A run stopped during its count pass gets no UWM_SCAN_COUNTED, so counting also ends here.
    m_Counting = false;
    if (completed)
        m_RemainText->setText(FormatRemainDoneText(FoundFiles(), CountedFiles()));
}
