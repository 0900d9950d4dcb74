// CMainFrameCompare: the comparison files and the compare-find windows:
// saving the comparison shown into the history folder, opening a saved one
// in MODE_COMPARE_RESULT, the compare tree's 検索..., and a row of a
// compare-find window shown in the compare views.
//
// An opened comparison brings both its analyses; everything shown before is
// released only once the file has been read, so a file that cannot be read
// leaves the window as it was.
#include "app/MainFrameCompare.h"

#include "app/CommentDlg.h"
#include "app/MainFrame.h"
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirTreeView.h"
#include "compare/ui/CompFileInfoView.h"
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

constexpr unsigned IDS_CANNOT_READ = 265; // "%s を取得できませんでした。"

} // namespace

void CMainFrameCompare::MapCompareFileCommands() {
    m_Frame.MapCommand(ID_FILE_SAVE_COMPARE_RESULT, this, &CMainFrameCompare::OnSaveCompareResult);
    m_Frame.MapUpdateUI(ID_FILE_SAVE_COMPARE_RESULT, this, &CMainFrameCompare::OnUpdateSaveCompareResult);
    m_Frame.MapCommand(ID_FILE_OPEN_COMPARE_RESULT, this, &CMainFrameCompare::OnOpenCompareResult);
    // 検索... of the compare tree (the lists answer it themselves): its
    // selected pair. The normal side's views answer it for themselves too.
    m_Frame.MapCommand(ID_EDIT_FIND, ID_EDIT_FIND, [this](unsigned) {
        if (IsCompareMode(m_Frame.m_Mode))
            m_Frame.OpenCompFindInfo(m_wndCompTree->GetSelectedFolder());
    });
    m_Frame.MapUpdateUI(ID_EDIT_FIND, ID_EDIT_FIND, [this](CCmdUI* ui) {
        ui->Enable(m_Frame.CanOpenAnalysisWindow(ANALYSIS_COMPFIND) && m_wndCompTree->GetSelectedFolder());
    });
}

// --- Saving ---

void CMainFrameCompare::OnSaveCompareResult() {
    SaveCompareResult();
}

void CMainFrameCompare::OnUpdateSaveCompareResult(CCmdUI* ui) {
    const int mode = m_Frame.m_Mode;
    ui->Enable((mode == MODE_COMPARE_ANALYZED || mode == MODE_COMPARE_OPENED) && m_Frame.m_CompareRoot);
}

bool CMainFrameCompare::SaveCompareResult() {
    const int mode = m_Frame.m_Mode;
    CCompareItemRoot* root = m_Frame.m_CompareRoot;
    if ((mode != MODE_COMPARE_ANALYZED && mode != MODE_COMPARE_OPENED) || !root)
        return false;
    CIniData* settings = m_Frame.m_Settings;
    QString comment;
    if (settings && settings->m_Comment) {
        CCommentDlg dlg(&m_Frame);
        dlg.m_IniData = settings;
        if (dlg.exec() != QDialog::Accepted)
            return false; // nothing saved, nothing reported
        comment = dlg.GetComment();
    }
    QString name;
    {
        CWaitCursor wait;
        // A fresh analysis has no date of its own until it is saved with its comparison.
        if (mode == MODE_COMPARE_ANALYZED && root->m_Source && root->m_Source->m_Root) {
            root->m_Source->m_Root->m_Time = COleDateTime::GetCurrentTime();
            m_Frame.m_CompareSides.m_SourceTime = root->m_Source->m_Root->m_Time;
        }
        name = root->Save(comment);
    }
    if (name.isEmpty()) {
        AfxMessageBox(IDS_SAVE_FAILED, MB_OK | MB_ICONSTOP, &m_Frame);
        return false;
    }
    m_Frame.SetMessageText(LoadResString(IDS_SAVE_DONE));
    return true;
}

// --- Opening ---

void CMainFrameCompare::OnOpenCompareResult() {
    CFileCompOpenDlg dlg(&m_Frame, m_Frame.m_Settings);
    if (dlg.exec() == QDialog::Accepted)
        OpenCompareResult(dlg.m_FilePath);
}

bool CMainFrameCompare::OpenCompareResult(const QString& path) {
    if (m_Frame.ProgressDlg() || m_CompareDlg)
        return false; // a scan or a comparison works on the trees that this would free
    CCompareItemRoot* root = nullptr;
    {
        CWaitCursor wait;
        root = CCompareItemRoot::Load(path);
    }
    if (!root || !root->m_RootFolder) {
        DeleteComparison(root, true);
        AfxMessageBox(LoadResString(IDS_CANNOT_READ).replace(QStringLiteral("%s"), path), MB_OK | MB_ICONSTOP,
                      &m_Frame);
        return false;
    }
    m_Frame.CloseAllAnalysisWindows();
    m_Frame.ResetBookmarks();
    m_Frame.ClearAnalysis();
    m_Frame.repaint();
    m_Frame.m_CompareRoot = root;
    ShowComparison(MODE_COMPARE_RESULT);
    return true;
}

// --- A compare-find row ---

void CMainFrameCompare::ShowCompareFile(CCompareItemFile* pair) {
    if (!pair || !pair->m_Parent || !IsCompareMode(m_Frame.m_Mode) || !m_Frame.m_CompareRoot)
        return;
    ShowComparePairFile(pair);
    m_Frame.raise();
    m_Frame.activateWindow();
}
