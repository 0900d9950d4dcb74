// CMainFrame: the status-bar panes and the disk-space thread.
#include "app/MainFrame.h"

#include "app/FolderStatusBar.h"
#include "app/StatusBarDiskSpaceThread.h"
#include "res/StringTable.h"

void CMainFrame::SetPaneTextFit(unsigned id, const QString& text) {
    const int index = m_wndStatusBar->CommandToIndex(id);
    if (index < 0)
        return;
    m_wndStatusBar->SetPaneInfo(index, id, CFolderStatusBar::SBPS_NORMAL, m_wndStatusBar->TextWidth(text));
    m_wndStatusBar->SetPaneText(index, text);
}

QString CMainFrame::GetPaneText(unsigned id) const {
    return m_wndStatusBar->GetPaneText(m_wndStatusBar->CommandToIndex(id));
}

void CMainFrame::SetMessageText(const QString& text) {
    m_wndStatusBar->SetPaneText(0, text);
}

QString CMainFrame::GetMessageText() const {
    return m_wndStatusBar->GetPaneText(0);
}

void CMainFrame::StartDiskSpaceThread(const QString& path) {
    CStatusBarDiskSpaceThread::Start(this, path);
}

// wParam: the request's number; lParam: std::array<QString, 4> (capacity,
// used, free, usage), read during the send only.
LRESULT CMainFrame::OnDiskSpaceInfo(WPARAM number, LPARAM lParam) {
    // A report of an older request never replaces the figures of a newer one;
    // a hidden window takes none.
    if (!lParam || number != CStatusBarDiskSpaceThread::Newest() || !isVisible())
        return 0;
    const auto& values = *FromLParam<const std::array<QString, 4>>(lParam);
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned id = 130 + i; // "容量", "使用量", "空き容量", "使用率"
        QString text = LoadResString(id) + u' ' + values[i];
        if (id == 133)
            text += u'%';
        SetPaneTextFit(id, text);
    }
    return 0;
}
