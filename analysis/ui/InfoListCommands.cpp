/*
 * Carries the steps that several analysis lists share, with the list passed in as owner, source of
 * the settings and target of commands. The Excel export goes from the column check over the save
 * dialog to the write, and each step that fails ends it with false.
 */
#include "analysis/ui/InfoListCommands.h"

#include "export/Excel.h"
#include "export/ExportKinds.h"
#include "export/ui/ExportPaths.h"
#include "framework/CommandRouter.h"
#include "framework/MessageBox.h"
#include "framework/OwnerDataListView.h"
#include "model/IniData.h"
#include "views/ExternalTools.h"

namespace {

constexpr unsigned IDS_NO_EXPORT_COLUMNS = 156; // "出力する項目が未設定です。..."

} // namespace

bool ExportListToExcel(COwnerDataListView* list, const std::vector<CExportData>& layout, QString& folder,
                       const std::function<bool(CExcel& excel, const QString& path)>& write) {
    // Checked before the save dialog, so that nobody picks a file name for a workbook that would
    // have no columns.
    if (!AnyExportColumnEnabled(layout)) {
        AfxMessageBox(IDS_NO_EXPORT_COLUMNS, MB_OK | MB_ICONEXCLAMATION, list);
        return false;
    }
    QString path;
    // False also when the window closed while its save dialog ran.
    if (!AskExcelExportPath(list, folder, path))
        return false;
    const CIniData* settings = list->m_IniData;
    // The workbook object lives only inside this callback, so its error text is copied out before
    // it goes.
    return FinishExcelExport(list, path, [&](QString& error) {
        CExcel excel(settings);
        const bool done = write(excel, path);
        error = excel.GetErrorText();
        return done;
    });
}

void TrackFolderListMenu(COwnerDataListView* list, unsigned menuId, unsigned defaultId,
                         const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(list);
    if (!router || !list->m_IniData)
        return;
    // Focus and active view are set before the menu opens, as its commands are routed to the
    // active view.
    list->setFocus(Qt::PopupFocusReason);
    router->SetActiveView(list);
    const QStringList titles = list->m_IniData->m_ToolFolderTitle;
    const QStringList commands = list->m_IniData->m_ToolFolderCommand;
    router->TrackPopupMenu(menuId, 0, globalPos, defaultId, [router, &titles, &commands](QMenu* menu) {
        InsertExternalToolItems(*router, FindExternalToolsMenu(menu), titles, commands);
    });
}
