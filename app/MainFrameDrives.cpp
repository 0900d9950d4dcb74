// CMainFrame: the drive menu under the drive-analysis button, folders dropped
// on the window, the toolbar's customisation, the command-line wizard, and
// the dialog of a running job brought back after a restore.
#include "app/CommandLineDlg.h"
#include "app/DriveConfirmDlg.h"
#include "app/MainFrame.h"
#include "app/ProgressDlg.h"
#include "framework/CommandRouter.h"
#include "framework/DropAction.h"
#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "framework/MessageBox.h"
#include "framework/ToolBarEx.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "platform/MountWatcher.h"
#include "platform/NameBytes.h"
#include "platform/VolumeQuery.h"
#include "platform/Volumes.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/StringTable.h"

#include <QAction>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr auto kDefaultMountInfo = "/proc/self/mountinfo";
constexpr size_t kDriveSlots = ID_DRIVE_LAST - ID_DRIVE_FIRST + 1;

std::string ReadFile(const QString& path) {
    std::ifstream in(platform::QStringToName(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A path of a dropped file URL from its bytes, so that a name that is not
// valid UTF-8 reaches the scan as the same name.
QString DroppedPath(const QUrl& url) {
    if (!url.isLocalFile())
        return QString();
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
    return platform::NameToQString(std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace

void CMainFrame::MapFrameCommands() {
    MapCommandRange(ID_DRIVE_FIRST, ID_DRIVE_LAST, this, &CMainFrame::OnDriveCommand);
    MapUpdateUIRange(ID_DRIVE_FIRST, ID_DRIVE_LAST, this, &CMainFrame::OnUpdateDriveCommand);
    MapCommand(ID_DRIVE_LIST_REFRESH, this, &CMainFrame::OnRefreshDriveList);
    MapCommand(ID_TOOL_CUSTOMIZE_TOOLBAR, this, &CMainFrame::OnCustomizeToolbar);
    MapCommand(ID_FILE_COMMAND_LINE, this, &CMainFrame::OnCommandLineWizard);
    MapCommand(ID_TOOL_EMPTY_RECYCLE_BIN, this, &CMainFrame::OnEmptyRecycleBin);
    MapUpdateUI(ID_TOOL_EMPTY_RECYCLE_BIN, this, &CMainFrame::OnUpdateEmptyRecycleBin);
    MapCommand(ID_TOOL_OPEN_RECYCLE_BIN, this, &CMainFrame::OnOpenRecycleBin);
    MapMessage(this, UWM_TRASH_EMPTIED, &CMainFrame::OnTrashEmptied);
    setAcceptDrops(true);

    m_MountInfoPath = QString::fromLatin1(kDefaultMountInfo);
    BuildDriveMenu(false);
    m_wndToolBar->SetDropDownMenu(ID_FILE_OPEN, m_DriveMenu);
    SetMountInfoPath(m_MountInfoPath);
}

// --- The drive menu ---

void CMainFrame::SetMountInfoPath(const QString& path) {
    const bool changed = path != m_MountInfoPath;
    m_MountInfoPath = path;
    delete m_MountWatcher;
    m_MountWatcher = new platform::CMountWatcher(path, this);
    connect(m_MountWatcher, &platform::CMountWatcher::changed, this, &CMainFrame::OnMountsChanged);
    if (changed)
        BuildDriveMenu(true);
}

QString CMainFrame::DrivePathOf(unsigned id) const {
    if (id < ID_DRIVE_FIRST || id > ID_DRIVE_LAST)
        return QString();
    const size_t index = id - ID_DRIVE_FIRST;
    return index < m_DrivePaths.size() ? m_DrivePaths[index] : QString();
}

void CMainFrame::BuildDriveMenu(bool rebuild) {
    if (!m_DriveMenu) {
        m_DriveMenu = new QMenu(this);
        m_DriveMenu->setObjectName(QStringLiteral("id%1").arg(unsigned(IDR_POPUP_DRIVE_LIST)));
    }
    if (rebuild)
        m_DriveMenu->clear();
    m_DrivePaths.clear();
    // The resource holds what follows the drives: a separator, 最新に更新.
    if (const CMenuItemRes* res = LoadMenuRes(IDR_POPUP_DRIVE_LIST); res && !res->items.empty())
        m_Router->FillMenu(m_DriveMenu, res->items.front());
    QAction* before = nullptr;
    for (QAction* a : m_DriveMenu->actions())
        if (a->isSeparator()) {
            before = a;
            break;
        }

    const std::vector<platform::CVolume> volumes = platform::ParseMountInfo(ReadFile(m_MountInfoPath));
    std::vector<QString> local;
    for (const platform::CVolume& v : volumes)
        if (!v.isNetwork)
            local.push_back(v.mountPoint);
    const std::vector<platform::CTimedVolumeSpace> spaces =
        platform::QueryVolumeSpaces(local, platform::kVolumeQueryTimeout);
    size_t next = 0;
    for (const platform::CVolume& volume : volumes) {
        // A network drive is listed without asking its server; any other only
        // when it answers as a folder (a removable drive without its medium
        // is not mounted at all here).
        if (!volume.isNetwork) {
            const platform::CTimedVolumeSpace& space = spaces[next++];
            if (!space.answered || !space.ok || !space.isFolder)
                continue;
        }
        if (m_DrivePaths.size() >= kDriveSlots)
            break;
        const unsigned id = ID_DRIVE_FIRST + unsigned(m_DrivePaths.size());
        const QString label = platform::VolumeLabel(volume);
        QString text =
            label.isEmpty() ? volume.mountPoint : QStringLiteral("%1[%2]").arg(volume.mountPoint, label);
        text.replace(u'&', QStringLiteral("&&")); // a mount point's "&" is no mnemonic
        int icon = -1;
        GetFolderIconIndexes(volume.mountPoint, &icon, nullptr);
        m_Router->InsertCommandItem(m_DriveMenu, before, id, text, CIconCache::Instance().Icon(icon));
        m_DrivePaths.push_back(volume.mountPoint);
    }
}

void CMainFrame::OnMountsChanged() {
    // Not under the user's hands: an open menu is rebuilt once it has closed.
    if (m_DriveMenu && m_DriveMenu->isVisible()) {
        QTimer::singleShot(500, this, &CMainFrame::OnMountsChanged);
        return;
    }
    BuildDriveMenu(true);
}

void CMainFrame::OnRefreshDriveList() {
    BuildDriveMenu(true);
}

void CMainFrame::OnUpdateDriveCommand(CCmdUI* ui) {
    ui->Enable(!DrivePathOf(ui->m_nID).isEmpty());
}

void CMainFrame::OnDriveCommand(unsigned id) {
    const QString path = DrivePathOf(id);
    if (path.isEmpty())
        return; // no drive stands behind this id (any more)
    if (m_Settings && m_Settings->m_Drive) {
        CDriveConfirmDlg dlg(this);
        dlg.m_IniData = m_Settings;
        dlg.m_Drive = path;
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    StartAnalysis(path, -1, -1, 0);
}

// --- Dropped folders ---

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile())
        AcceptDropAsCopy(event);
    else
        QMainWindow::dragEnterEvent(event);
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    if (!AcceptDropAsCopy(event))
        return;
    // The question waits until the drag has ended in the source too.
    const QString path = DroppedPath(data->urls().front());
    QTimer::singleShot(0, this, [this, path] { AnalyzeDroppedPath(path); });
}

void CMainFrame::AnalyzeDroppedPath(const QString& dropped) {
    QString path;
    int isFile = 0;
    if (!dropped.isEmpty()) {
        const QString longPath = GetLongPath(dropped);
        if (FolderExists(longPath, &isFile))
            path = longPath;
        else if (isFile)
            path = longPath.left(std::max<qsizetype>(longPath.lastIndexOf(u'/'), 1));
    }
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    raise();
    activateWindow();
    if (path.isEmpty())
        return;
    if (AfxMessageBox(LoadResString(263).replace(QStringLiteral("%s"), path), MB_YESNO | MB_ICONQUESTION,
                      this) == IDYES)
        StartAnalysis(path, -1, -1, 0);
}

// --- Toolbar, wizard ---

void CMainFrame::OnCustomizeToolbar() {
    m_wndToolBar->Customize();
}

void CMainFrame::OnCommandLineWizard() {
    // Without a parent: the wizard is a window of its own beside the main one.
    CCommandLineDlg dlg;
    dlg.exec();
}

// --- A running dialog after a restore ---

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &CMainFrame::ReactivateRunningDialog);
}

void CMainFrame::ReactivateRunningDialog() {
    // The scan's progress dialog, else another job's dialog of this window
    // (a comparison): the restored window stays blocked while it runs.
    QWidget* dialog = ProgressDlg();
    if (!dialog) {
        for (QDialog* d : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (d->isVisible() && !d->isModal()) {
                dialog = d;
                break;
            }
    }
    if (!dialog || !dialog->isVisible())
        return;
    setEnabled(false);
    dialog->setEnabled(true);
    dialog->raise();
    dialog->activateWindow();
}
