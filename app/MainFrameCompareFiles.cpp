// CMainFrame: the comparison files and the compare-find windows: saving the
// comparison shown into the history folder, opening a saved one in
// MODE_COMPARE_RESULT, a new compare-find window for a pair, and a row of
// such a window shown in the compare views.
//
// An opened comparison brings both its analyses; everything shown before is
// released only once the file has been read, so a file that cannot be read
// leaves the window as it was.
#include "app/CommentDlg.h"
#include "app/MainFrame.h"

#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
#include "compare/ui/CompFindInfoFrame.h"
#include "compare/ui/FileCompOpenDlg.h"
#include "framework/CommandRouter.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

namespace {

enum : unsigned {
    IDS_CANNOT_READ = 265,     // "%s を取得できませんでした。"
    IDS_COMPARE_STARTED = 266, // "比較を開始しました。"
};

} // namespace

void CMainFrame::MapCompareFileCommands() {
    MapCommand(ID_FILE_SAVE_COMPARE_RESULT, this, &CMainFrame::OnSaveCompareResult);
    MapUpdateUI(ID_FILE_SAVE_COMPARE_RESULT, this, &CMainFrame::OnUpdateSaveCompareResult);
    MapCommand(ID_FILE_OPEN_COMPARE_RESULT, this, &CMainFrame::OnOpenCompareResult);
    // 検索... of the compare tree (the lists answer it themselves): its
    // selected pair. The normal side's views answer it for themselves too.
    MapCommand(ID_EDIT_FIND, ID_EDIT_FIND, [this](unsigned) {
        if (IsCompareMode(m_Mode))
            OpenCompFindInfo(m_wndCompTree->GetSelectedFolder());
    });
    MapUpdateUI(ID_EDIT_FIND, ID_EDIT_FIND, [this](CCmdUI* ui) {
        ui->Enable(CanOpenAnalysisWindow(ANALYSIS_COMPFIND) && m_wndCompTree->GetSelectedFolder());
    });
}

// --- Saving ---

void CMainFrame::OnSaveCompareResult() {
    SaveCompareResult();
}

void CMainFrame::OnUpdateSaveCompareResult(CCmdUI* ui) {
    ui->Enable((m_Mode == MODE_COMPARE_ANALYZED || m_Mode == MODE_COMPARE_OPENED) && m_CompareRoot);
}

bool CMainFrame::SaveCompareResult() {
    if ((m_Mode != MODE_COMPARE_ANALYZED && m_Mode != MODE_COMPARE_OPENED) || !m_CompareRoot)
        return false;
    QString comment;
    if (m_Settings && m_Settings->m_Comment) {
        CCommentDlg dlg(this);
        dlg.m_IniData = m_Settings;
        if (dlg.exec() != QDialog::Accepted)
            return false; // nothing saved, nothing reported
        comment = dlg.GetComment();
    }
    QString name;
    {
        CWaitCursor wait;
        // A fresh analysis has no date of its own until it is saved with its comparison.
        if (m_Mode == MODE_COMPARE_ANALYZED && m_CompareRoot->m_Source && m_CompareRoot->m_Source->m_Root) {
            m_CompareRoot->m_Source->m_Root->m_Time = COleDateTime::GetCurrentTime();
            m_CompareSides.m_SourceTime = m_CompareRoot->m_Source->m_Root->m_Time;
        }
        name = m_CompareRoot->Save(comment);
    }
    if (name.isEmpty()) {
        AfxMessageBox(IDS_SAVE_FAILED, MB_OK | MB_ICONSTOP, this);
        return false;
    }
    SetMessageText(LoadResString(IDS_SAVE_DONE));
    return true;
}

// --- Opening ---

void CMainFrame::OnOpenCompareResult() {
    CFileCompOpenDlg dlg(this, m_Settings);
    if (dlg.exec() == QDialog::Accepted)
        OpenCompareResult(dlg.m_FilePath);
}

bool CMainFrame::OpenCompareResult(const QString& path) {
    if (ProgressDlg() || m_CompareDlg)
        return false; // a scan or a comparison works on the trees that this would free
    CCompareItemRoot* root = nullptr;
    {
        CWaitCursor wait;
        root = CCompareItemRoot::Load(path);
    }
    if (!root || !root->m_RootFolder) {
        DeleteComparison(root, true);
        AfxMessageBox(LoadResString(IDS_CANNOT_READ).replace(QStringLiteral("%s"), path), MB_OK | MB_ICONSTOP,
                      this);
        return false;
    }
    CloseAllAnalysisWindows();
    ResetBookmarks();
    ClearAnalysis();
    repaint();
    m_CompareRoot = root;
    const CItemRoot* sourceRoot = root->m_Source ? root->m_Source->m_Root : nullptr;
    const CItemRoot* targetRoot = root->m_Target ? root->m_Target->m_Root : nullptr;
    m_CompareSides.m_SourcePath = root->m_Source ? root->m_Source->GetFullPath() : QString();
    m_CompareSides.m_SourceTime = sourceRoot ? sourceRoot->m_Time : COleDateTime();
    m_CompareSides.m_TargetTime = targetRoot ? targetRoot->m_Time : COleDateTime();
    SetMode(MODE_COMPARE_RESULT);
    m_wndCompTree->SetRoot(m_CompareRoot);
    UpdateTitle();
    m_Router->SetActiveView(m_wndCompTree);
    m_wndCompTree->setFocus(Qt::OtherFocusReason);
    SetMessageText(LoadResString(IDS_COMPARE_STARTED));
    m_Router->RequestUpdate();
    return true;
}

// --- The compare-find windows ---

void CMainFrame::OpenCompFindInfo(CCompareItemFolder* pair) {
    CIniData* settings = m_Settings ? m_Settings : GetIniData();
    if (!pair || !settings || !IsCompareMode(m_Mode) || !m_CompareRoot)
        return;
    auto* frame = new CCompFindInfoFrame(settings, this);
    // Nothing runs between the window's creation and its pair, so it never
    // acts (on a command, a timer, a close) before it has one.
    frame->ShowWindow();
    frame->SetFolder(pair);
}

void CMainFrame::ShowCompareFile(CCompareItemFile* pair) {
    if (!pair || !pair->m_Parent || !IsCompareMode(m_Mode) || !m_CompareRoot)
        return;
    ShowComparePair(1, pair->m_Parent);
    m_wndCompFileInfo->SelectFile(pair);
    m_Router->SetActiveView(m_wndCompFileInfo);
    m_wndCompFileInfo->setFocus(Qt::OtherFocusReason);
    raise();
    activateWindow();
}
