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
#include "export/ExcelTool.h"
#include "export/ExportKinds.h"
#include "export/Text.h"
#include "export/ui/FolderFileDlg.h"
#include "framework/MessageBox.h"
#include "framework/globalhelper_ui.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "views/DirTreeView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The wait cursor for as long as an export works.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The folder of a chosen file, ending with "/", as the settings keep the
// folders the exports last wrote to.
QString FolderOf(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The save dialog of the exports: one file type per filter, each with its
// extension, added to a name typed without one; an existing file is replaced
// only after a question. Empty when the user cancels; filterIndex: the
// 0-based index of the file type chosen.
QString AskSavePath(QWidget* owner, const QStringList& filters, const QStringList& suffixes,
                    const QString& startFolder, int* filterIndex = nullptr) {
    QFileDialog dialog(owner, QStringLiteral("名前を付けて保存"),
                       QDir(startFolder).exists() && !startFolder.isEmpty() ? startFolder : QDir::homePath());
    dialog.setObjectName(QStringLiteral("ExportSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes.value(0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes.value(0)));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filterIndex)
        *filterIndex = std::max<int>(int(filters.indexOf(dialog.selectedNameFilter())), 0);
    return dialog.selectedFiles().first();
}

} // namespace

void CMainFrame::MapExportCommands() {
    MapCommand(ID_FILE_EXPORT_EXCEL, this, &CMainFrame::OnExportExcel);
    MapUpdateUI(ID_FILE_EXPORT_EXCEL, this, &CMainFrame::OnUpdateNeedTreeSelection);
    MapCommand(ID_FILE_EXPORT_TEXT, this, &CMainFrame::OnExportText);
    MapUpdateUI(ID_FILE_EXPORT_TEXT, this, &CMainFrame::OnUpdateNeedAnalysisTree);
}

void CMainFrame::OnUpdateNeedTreeSelection(CCmdUI* ui) {
    if (IsCompareMode(m_Mode))
        ui->Enable(m_wndCompTree->GetSelectedFolder() != nullptr);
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
    QString extension, error;
    bool known = false;
    {
        CWaitCursor wait;
        known = CExcelTool::GetExtension(extension, error);
    }
    if (!known) {
        MessageBox(this, error, QStringLiteral("Velmorak"), MB_OK | MB_ICONSTOP);
        return;
    }
    const QString path =
        AskSavePath(this, {QStringLiteral("Excel(*.%1)").arg(extension)}, {extension}, m_Settings->m_EXCEL);
    if (path.isEmpty())
        return;
    m_Settings->m_EXCEL = FolderOf(path);
    CItemFolder* folder = compare ? nullptr : m_wndTree->GetSelectedFolder();
    CCompareItemFolder* pair = compare ? m_wndCompTree->GetSelectedFolder() : nullptr;
    if (!folder && !pair)
        return;
    bool done = false;
    {
        CWaitCursor wait;
        CExcel excel(m_Settings);
        done = pair ? ExportCompFolderFile(excel, pair, path, m_PerDisp)
                    : excel.ExportFolderFile(folder, path, m_PerDisp);
        error = excel.GetErrorText();
    }
    if (!done) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP, this);
        return;
    }
    if (AfxMessageBox(157, MB_YESNO | MB_ICONQUESTION, this) == IDYES)
        QDesktopServices::openUrl(LocalFileUrl(path)); // the desktop's application for workbooks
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
    int filter = 0;
    const QString path = AskSavePath(
        this,
        {LoadResString(198) + QStringLiteral("(*.csv)"), LoadResString(199) + QStringLiteral("(*.txt)")},
        {QStringLiteral("csv"), QStringLiteral("txt")}, m_Settings->m_TEXT, &filter);
    if (path.isEmpty())
        return;
    m_Settings->m_TEXT = FolderOf(path);
    // The tree's folder: one of the filtered tree while a name filter is shown.
    CItemFolder* folder = m_wndTree->GetSelectedFolder();
    if (!folder)
        return;
    bool done = false;
    QString error;
    {
        CWaitCursor wait;
        CText text(m_Settings);
        const int separator = filter + 1; // 1 the comma type, 2 the tab type
        done = g_TextExportFolderMode ? text.ExportFolderTree(folder, path, separator, g_TextExportLevels)
                                      : text.ExportFileTree(folder, path, separator, g_TextExportLevels);
        error = text.GetErrorText();
        if (!done && !text.GetErrorDetail().isEmpty())
            error += u'\n' + text.GetErrorDetail(); // say why, as the spreadsheet export does
    }
    if (!done)
        AfxMessageBox(error, MB_OK | MB_ICONSTOP, this);
    else
        AfxMessageBox(158, MB_OK | MB_ICONINFORMATION, this);
}
