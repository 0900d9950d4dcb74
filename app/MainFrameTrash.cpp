// CMainFrame: the two trash commands of the ツール menu. The trash is the
// freedesktop one: the home trash and the .Trash folders of the mounted
// volumes (platform/Trash.h). Emptying asks first, with what it would delete,
// and runs off the UI thread; opening shows the trash in the file manager.
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "framework/globalhelper_ui.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "res/StringTable.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <cstring>
#include <initializer_list>

namespace {

QString FromBytes(const std::string& bytes) {
    return platform::NameToQString(bytes);
}

// The home trash's own folder of files, for a file manager that does not
// know trash:///.
void OpenHomeTrashFolder(QWidget* owner) {
    platform::MakeHomeTrashFolder();
    OpenExplorer(FromBytes(platform::HomeTrashFolder() + "/files"), 1, owner);
}

} // namespace

std::vector<std::string> CMainFrame::TrashFolders() const {
    std::vector<std::string> tops;
    if (m_TrashVolumeTops) {
        tops = *m_TrashVolumeTops;
    } else {
        // Network volumes are left out: looking into a share whose server
        // does not answer would hang the window.
        for (const platform::CVolume& v : platform::ListVolumes())
            if (!v.isNetwork)
                tops.push_back(v.mountPointBytes);
    }
    return platform::ListTrashFolders(tops);
}

void CMainFrame::OnUpdateEmptyRecycleBin(CCmdUI* ui) {
    ui->Enable(!IsEmptyingTrash());
}

void CMainFrame::OnEmptyRecycleBin() {
    if (IsEmptyingTrash())
        return;
    const std::vector<std::string> folders = TrashFolders();
    platform::CTrashSummary summary;
    {
        CWaitCursor wait;
        summary = platform::QueryTrash(folders);
    }
    // A trash that cannot be read counts as empty, as a failed query always did.
    if (summary.items == 0) {
        AfxMessageBox(117, MB_OK | MB_ICONINFORMATION, this); // "ごみ箱は、既に空です。"
        return;
    }
    const int grouping = m_Settings ? m_Settings->m_FigureEnd : 1;
    const QString question =
        LoadResString(IDS_ASK_EMPTY_TRASH,
                      {FormatNumberU64(summary.items), FormatSizeWithUnit(0, grouping, summary.bytes)});
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != IDYES)
        return;
    SetMessageText(LoadResString(IDS_EMPTYING_TRASH));
    m_TrashResult = {};
    m_TrashWorker = std::jthread([this, folders] {
        m_TrashResult = platform::EmptyTrash(folders);
        PostWindowMessage(this, UWM_TRASH_EMPTIED);
    });
    m_Router->RequestUpdate();
}

LRESULT CMainFrame::OnTrashEmptied(WPARAM, LPARAM) {
    if (m_TrashWorker.joinable())
        m_TrashWorker.join();
    SetMessageText(QString());
    m_Router->RequestUpdate();
    if (!m_TrashResult.Ok()) {
        AfxMessageBox(LoadResString(IDS_TRASH_NOT_EMPTIED,
                                    {FromBytes(m_TrashResult.failedPath),
                                     QString::fromLocal8Bit(std::strerror(m_TrashResult.error))}),
                      MB_OK | MB_ICONSTOP, this);
    }
    return 0;
}

void CMainFrame::OnOpenRecycleBin() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenHomeTrashFolder(this);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    call << QStringList{QStringLiteral("trash:///")} << QString();
    // Not waited for: without a file manager that answers, the home trash's
    // folder opens instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    const QPointer<QWidget> owner(this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [owner](QDBusPendingCallWatcher* w) {
        const QDBusError error = w->error();
        w->deleteLater();
        if (error.isValid() && error.type() != QDBusError::NoReply && error.type() != QDBusError::Timeout &&
            error.type() != QDBusError::TimedOut)
            OpenHomeTrashFolder(owner);
    });
}
