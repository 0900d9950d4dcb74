// CMainFrame: the export commands of the main window. The spreadsheet export
// writes the folder and file lists of the folder the tree selects and offers
// to open the workbook; the text export writes the folders or the files below
// it, down to the levels its dialog asks for.
//
// While a comparison is shown only the spreadsheet export belongs to the
// window, with the pair sheets of the pair the compare tree selects
// (compare/CompareExcel.h).
#include "app/MainFrame.h"

#include "compare/CompareExcel.h"
#include "compare/ui/CompDirTreeView.h"
#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "export/ui/ExportPaths.h"
#include "export/ui/FolderFileDlg.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/DirTreeView.h"

void CMainFrame::MapExportCommands() {
    MapCommand(ID_FILE_EXPORT_EXCEL, this, &CMainFrame::OnExportExcel);
    MapUpdateUI(ID_FILE_EXPORT_EXCEL, this, &CMainFrame::OnUpdateNeedTreeSelection);
    MapCommand(ID_FILE_EXPORT_TEXT, this, &CMainFrame::OnExportText);
    MapUpdateUI(ID_FILE_EXPORT_TEXT, this, &CMainFrame::OnUpdateNeedAnalysisTree);
}

void CMainFrame::OnUpdateNeedTreeSelection(CCmdUI* ui) {
    if (IsCompareMode(m_Mode))
        ui->Enable(CompTreeView()->GetSelectedFolder() != nullptr);
    else
        OnUpdateNeedAnalysisTree(ui);
}

void CMainFrame::OnUpdateNeedAnalysisTree(CCmdUI* ui) {
    ui->Enable((m_Mode == MODE_ANALYZED || m_Mode == MODE_OPENED) && m_wndTree->GetSelectedFolder());
}

void CMainFrame::OnExportExcel() {
    if (m_Mode < MODE_ANALYZED || m_Mode > MODE_COMPARE_RESULT || !m_Settings)
        return;
    const bool compare = IsCompareMode(m_Mode);
    if (!AnyExportColumnEnabled(compare ? m_Settings->m_CompFolder : m_Settings->m_Option3Folder) &&
        !AnyExportColumnEnabled(compare ? m_Settings->m_CompFile : m_Settings->m_Option3File)) {
        AfxMessageBox(262, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    QString path;
    if (!AskExcelExportPath(this, m_Settings->m_EXCEL, path))
        return;
    CItemFolder* folder = compare ? nullptr : m_wndTree->GetSelectedFolder();
    CCompareItemFolder* pair = compare ? CompTreeView()->GetSelectedFolder() : nullptr;
    if (!folder && !pair)
        return;
    FinishExcelExport(this, path, [&](QString& error, CExportProgress& progress) {
        CExcel excel(m_Settings);
        excel.SetProgress(&progress);
        const bool done = pair ? ExportCompFolderFile(excel, pair, path, m_PerDisp)
                               : excel.ExportFolderFile(folder, path, m_PerDisp);
        error = excel.GetErrorText();
        return done;
    });
}

void CMainFrame::OnExportText() {
    if (!m_Settings)
        return;
    if (!AnyExportColumnEnabled(m_Settings->m_Option3TFolder) &&
        !AnyExportColumnEnabled(m_Settings->m_Option3TFile)) {
        AfxMessageBox(262, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    CFolderFile options(this);
    if (options.exec() != QDialog::Accepted)
        return;
    QString path;
    int separator = 0; // 1 the comma type, 2 the tab type
    if (!AskTextExportPath(this, m_Settings->m_TEXT, path, separator))
        return;
    // The tree's folder: one of the filtered tree while a name filter is shown.
    CItemFolder* folder = m_wndTree->GetSelectedFolder();
    if (!folder)
        return;
    CText text(m_Settings);
    const bool folderMode = g_TextExportFolderMode;
    const int levels = g_TextExportLevels;
    const ExportOutcome outcome = RunTextExportWithProgress(this, text, [&](CText& t) {
        return folderMode ? t.ExportFolderTree(folder, path, separator, levels)
                          : t.ExportFileTree(folder, path, separator, levels);
    });
    if (outcome == ExportOutcome::Failed) {
        QString error = text.GetErrorText();
        if (!text.GetErrorDetail().isEmpty())
            error += u'\n' + text.GetErrorDetail(); // say why, as the spreadsheet export does
        AfxMessageBox(error, MB_OK | MB_ICONSTOP, this);
    } else if (outcome == ExportOutcome::Done) {
        AfxMessageBox(158, MB_OK | MB_ICONINFORMATION, this);
    }
}
