// CMainFrame: command and update-UI handlers: saving and opening a result,
// back and forward.
//
// Commands without a handler anywhere on the route are shown disabled by the
// router: a command is enabled only where a handler for it is mapped, here, in
// the views or in the application.
#include "app/MainFrame.h"

#include "app/FileOpenDlg.h"
#include "compare/ui/CompDirTreeView.h"
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "res/CommandIds.h"
#include "views/DirTreeView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

void CMainFrame::MapCommands() {
    MapCommand(ID_FILE_SAVE_RESULT, this, &CMainFrame::OnSaveResult);
    MapUpdateUI(ID_FILE_SAVE_RESULT, this, &CMainFrame::OnUpdateSaveResult);
    MapCommand(ID_FILE_OPEN_RESULT, this, &CMainFrame::OnOpenResult);
    MapHistoryCommands();
    MapExportCommands();
}

void CMainFrame::OnSaveResult() {
    if (m_Mode == MODE_ANALYZED)
        SaveAnalysisResult(m_Root);
}

void CMainFrame::OnUpdateSaveResult(CCmdUI* ui) {
    ui->Enable(m_Mode == MODE_ANALYZED);
}

void CMainFrame::OnOpenResult() {
    CFileOpenDlg dlg(this, m_Settings);
    if (dlg.exec() == QDialog::Accepted)
        OpenAnalysisResult(dlg.m_FilePath);
}

// --- Back and forward ---
// In the history of the tree on screen: the folder tree's in modes 1 and 2,
// the compare tree's in modes 3 to 5; nothing in mode 0.

namespace {

// The mouse's back and forward buttons anywhere in the frame step as the
// commands do (when the command is enabled).
class CBrowserButtons : public QObject {
public:
    explicit CBrowserButtons(CMainFrame* frame) : QObject(frame), m_Frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_Frame)
            return false;
        m_Frame->Router()->Execute(button == Qt::BackButton ? ID_VIEW_BACK : ID_VIEW_FORWARD);
        return true;
    }

private:
    CMainFrame* m_Frame;
};

} // namespace

void CMainFrame::MapHistoryCommands() {
    MapCommand(ID_VIEW_BACK, this, &CMainFrame::OnViewBack);
    MapUpdateUI(ID_VIEW_BACK, this, &CMainFrame::OnUpdateViewBack);
    MapCommand(ID_VIEW_FORWARD, this, &CMainFrame::OnViewForward);
    MapUpdateUI(ID_VIEW_FORWARD, this, &CMainFrame::OnUpdateViewForward);
    MapCommandRange(ID_HISTORY_BACK_FIRST, ID_HISTORY_FORWARD_LAST, this, &CMainFrame::OnHistoryStep);
    MapUpdateUIRange(ID_HISTORY_BACK_FIRST, ID_HISTORY_FORWARD_LAST, this, &CMainFrame::OnUpdateHistoryStep);
    MapMessage(this, UWM_GET_BACK_HISTORY, &CMainFrame::OnGetBackHistory);
    MapMessage(this, UWM_GET_FORWARD_HISTORY, &CMainFrame::OnGetForwardHistory);
    qApp->installEventFilter(new CBrowserButtons(this));
    // The tree's re-analyse and delete are disabled for opened results.
    m_wndTree->m_FrameHost = this;
}

void CMainFrame::OnViewBack() {
    if (IsCompareMode(m_Mode))
        CompTreeView()->GoBack();
    else if (m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED)
        m_wndTree->GoBack();
}

void CMainFrame::OnViewForward() {
    if (IsCompareMode(m_Mode))
        CompTreeView()->GoForward();
    else if (m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED)
        m_wndTree->GoForward();
}

void CMainFrame::OnUpdateViewBack(CCmdUI* ui) {
    if (IsCompareMode(m_Mode))
        ui->Enable(CompTreeView()->m_History->CanGoBack());
    else
        ui->Enable((m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED) && m_wndTree->m_History->CanGoBack());
}

void CMainFrame::OnUpdateViewForward(CCmdUI* ui) {
    if (IsCompareMode(m_Mode))
        ui->Enable(CompTreeView()->m_History->CanGoForward());
    else
        ui->Enable((m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED) &&
                   m_wndTree->m_History->CanGoForward());
}

// 6000 + i steps i + 1 back, 7000 + i steps i + 1 forward: entry i of the
// drop-down lists. The step is selected without being recorded again.
void CMainFrame::OnHistoryStep(unsigned id) {
    const bool back = id <= ID_HISTORY_BACK_LAST;
    const int n = int(id - (back ? ID_HISTORY_BACK_FIRST : ID_HISTORY_FORWARD_FIRST)) + 1;
    if (IsCompareMode(m_Mode)) {
        CCompDirTreeView& tree = *CompTreeView();
        CHistoryOperation& history = *tree.m_History;
        if (const HTREEITEM item = back ? history.Back(tree, n) : history.Forward(tree, n))
            tree.SelectItem(item);
        return;
    }
    if (m_Mode != MODE_ANALYZED && m_Mode != MODE_OPENED)
        return;
    CHistoryOperation& history = *m_wndTree->m_History;
    if (const HTREEITEM item = back ? history.Back(*m_wndTree, n) : history.Forward(*m_wndTree, n))
        m_wndTree->SelectItem(item);
}

void CMainFrame::OnUpdateHistoryStep(CCmdUI* ui) {
    ui->Enable(m_Mode != MODE_NONE);
}

// wParam: the most entries wanted; lParam: the QStringList to fill, nearest
// first (entry i is command 6000 + i, or 7000 + i). Mode 0 leaves it alone.
LRESULT CMainFrame::OnGetBackHistory(WPARAM max, LPARAM list) {
    if (list && IsCompareMode(m_Mode))
        CompTreeView()->m_History->GetBackList(*CompTreeView(), *FromLParam<QStringList>(list), int(max));
    else if (list && (m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED))
        m_wndTree->m_History->GetBackList(*m_wndTree, *FromLParam<QStringList>(list), int(max));
    return 0;
}

LRESULT CMainFrame::OnGetForwardHistory(WPARAM max, LPARAM list) {
    if (list && IsCompareMode(m_Mode))
        CompTreeView()->m_History->GetForwardList(*CompTreeView(), *FromLParam<QStringList>(list), int(max));
    else if (list && (m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED))
        m_wndTree->m_History->GetForwardList(*m_wndTree, *FromLParam<QStringList>(list), int(max));
    return 0;
}
