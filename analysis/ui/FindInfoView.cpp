/*
 * Runs the criteria dialog over the window's folder and shows the files it found. OnInitialUpdate
 * starts a one-shot timer that ends in OnFind, the same method the find command calls; OnFind
 * keeps the dialog on its stack and publishes it in m_Dialog while it runs. Detach and the
 * destructor reach a running search through that pointer. Results are taken over only after the
 * dialog was accepted and the window is still open.
 */
#include "analysis/ui/FindInfoView.h"

#include "analysis/ui/FindDlg.h"
#include "analysis/ui/FindInfoFrame.h"
#include "export/Excel.h"
#include "export/Text.h"
#include "framework/FrameHost.h"
#include "framework/ModalGuard.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QTimer>

namespace {

constexpr int kDialogDelay = 350;            // ms after the list is set up
constexpr int kConditionPane = 1;            // the pane of indicator 147 "検索条件"
constexpr unsigned IDS_CANCELLED_MARK = 293; // "中断"

} // namespace

CFindInfoView::CFindInfoView(QWidget* parent, CIniData* settings)
    : CFileListView(parent, settings), m_Timer(new QTimer(this)) {
    setObjectName(QStringLiteral("CFindInfoView"));
    Bind(FileXBinding(&m_IniData->m_FindInfoColumnInfo, &m_IniData->m_FindInfoSortColumn,
                      &m_IniData->m_FindInfoSortAsc, &m_IniData->m_SizeDispFind));
    m_BarIndex = 5; // ColFrame6 / ColGraph6
    m_TextColumns = &m_IniData->m_Option3TFind;
    m_TextFolder = &m_IniData->m_TEXTFIND;
    m_TextExport = &CText::ExportFind;
    m_ExcelColumns = &m_IniData->m_Option3Find;
    m_ExcelFolder = &m_IniData->m_EXCELFIND;
    m_ExcelExport = [](CExcel& excel, const std::vector<CItemFile*>& rows, const QString& path) {
        return excel.ExportFind(rows, path);
    };
    MapExcelExport();
    m_Timer->setSingleShot(true);
    m_Timer->setInterval(kDialogDelay);
    connect(m_Timer, &QTimer::timeout, this, &CFindInfoView::OnFind);
    MapCommand(ID_EDIT_FIND, this, &CFindInfoView::OnFind);
    MapUpdateUI(ID_EDIT_FIND, this, &CFindInfoView::OnUpdateFind);
}

CFindInfoView::~CFindInfoView() {
    // The dialog (on the stack of OnFind) stops its worker as it goes.
    if (m_Dialog)
        m_Dialog->StopSearch();
}

void CFindInfoView::OnInitialUpdate() {
    // The unit is set before the base's set-up, so that the list starts with it and not with a
    // default.
    m_SizeUnit = m_IniData->m_SizeDispFind;
    CFileListView::OnInitialUpdate();
    m_Timer->start();
}

void CFindInfoView::Refresh() {
    uint64_t total = 0;
    for (const CItemFile* f : m_Files)
        total += f->m_Size;
    // The files stay the ones already found; only their total is summed again, in 64 bits, because
    // the shares are taken from it.
    SetFiles(m_Files, total);
}

void CFindInfoView::Detach() {
    // Stopped first: a timer still pending would otherwise call OnFind on a list that has closed.
    m_Timer->stop();
    // Nothing reads the tree once the window has closed.
    if (m_Dialog)
        m_Dialog->StopSearch();
    CFileListView::Detach();
}

CFindDlg* CFindInfoView::Dialog() const {
    return m_Dialog;
}

bool CFindInfoView::IsWorking() const {
    return m_Dialog && m_Dialog->IsSearching();
}

void CFindInfoView::OnUpdateFind(CCmdUI* ui) {
    ui->Enable(m_Folder && !m_Dialog && !IsDetached());
}

void CFindInfoView::OnFind() {
    // On Ctrl+F within the first 350 ms the timer is still pending; left running, it could open
    // the dialog a second time after the user had closed this one.
    m_Timer->stop();
    if (!m_Folder || m_Dialog || IsDetached())
        return;
    CFindDlg dlg(this, m_IniData);
    dlg.m_Folder = m_Folder;
    m_Dialog = &dlg;
    const int result = RunModalFor(this, dlg);
    m_Dialog = nullptr;
    // The dialog's own event loop lets the window close while it runs, so an accepted result is
    // not enough to touch the list or the frame.
    if (result != QDialog::Accepted || WindowClosing(this) || IsDetached())
        return;
    QString condition = FindConditionText(dlg.m_LastCondition);
    if (dlg.m_Cancelled)
        condition += QStringLiteral(" (%1)").arg(LoadResString(IDS_CANCELLED_MARK));
    if (auto* frame = qobject_cast<CFindInfoFrame*>(window()))
        frame->SetConditionText(condition, kConditionPane);
    // Summed before the vector is moved into SetFiles below, after which dlg.m_Results can't be
    // relied on.
    uint64_t total = 0;
    for (const CItemFile* f : dlg.m_Results)
        total += f->m_Size;
    setUpdatesEnabled(false);
    SetFiles(std::move(dlg.m_Results), total);
    setUpdatesEnabled(true);
}

void CFindInfoView::ShowContextMenu(const QPoint& globalPos) {
    TrackInfoContextMenu(IDR_POPUP_FIND, ID_ITEM_SHOW_IN_MAIN, globalPos);
}
