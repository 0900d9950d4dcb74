// CMainFrame: the two trash commands of the ツール menu. The trash is the
// freedesktop one: the home trash and the .Trash folders of the mounted
// volumes, network ones included (platform/Trash.h, platform/VolumeTrash.h).
// Emptying counts, asks first with what it would delete, empties, and says
// in the status bar that it is done; counting and emptying run off the UI
// thread. Opening shows the trash in the file manager.
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"
#include "platform/VolumeQuery.h"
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

std::pair<std::vector<std::string>, std::vector<std::string>> CMainFrame::TrashVolumeTops() const {
    std::vector<std::string> local, network;
    if (m_TrashVolumeTops)
        local = *m_TrashVolumeTops;
    if (m_NetworkTrashTops)
        network = *m_NetworkTrashTops;
    if (!m_TrashVolumeTops || !m_NetworkTrashTops) {
        for (const platform::CVolume& v : platform::ListVolumes()) {
            if (v.isNetwork && !m_NetworkTrashTops)
                network.push_back(v.mountPointBytes);
            else if (!v.isNetwork && !m_TrashVolumeTops)
                local.push_back(v.mountPointBytes);
        }
    }
    return {local, network};
}

void CMainFrame::OnUpdateEmptyRecycleBin(CCmdUI* ui) {
    ui->Enable(!IsEmptyingTrash());
}

namespace {

enum : WPARAM { kTrashCounted = 0, kTrashEmptied = 1 };

// The note on volumes that did not answer, after a blank line; empty for none.
QString SilentNote(unsigned id, const std::vector<std::string>& tops) {
    if (tops.empty())
        return QString();
    QStringList names;
    for (const std::string& top : tops)
        names << FromBytes(top);
    return QStringLiteral("\n\n") + LoadResString(id, {names.join(u'\n')});
}

platform::TrashFolderLister ListerOr(const platform::TrashFolderLister& lister) {
    return lister ? lister : platform::TrashFolderLister(platform::ListVolumeTrashFolders);
}

} // namespace

// Counting runs on the worker too: a network volume whose server does not
// answer would hold the window for as long as the server keeps silent. Each
// one gets the drive listing's time-out; one that does not answer in time is
// left out and named.
void CMainFrame::OnEmptyRecycleBin() {
    if (IsEmptyingTrash())
        return;
    // Named copies, not a structured binding: clang 14 cannot capture one.
    auto tops = TrashVolumeTops();
    SetMessageText(LoadResString(IDS_COUNTING_TRASH));
    m_TrashWork = {};
    m_TrashWorker = std::jthread([this, local = std::move(tops.first), network = std::move(tops.second),
                                  lister = ListerOr(m_NetworkTrashLister)](std::stop_token stop) {
        CTrashWork work;
        work.localFolders = platform::ListTrashFolders(local);
        work.summary = platform::QueryTrash(work.localFolders);
        const platform::CVolumeTrashCount count =
            platform::CountVolumeTrash(network, platform::kVolumeQueryTimeout, stop, lister);
        work.networkTops = count.answeredTops;
        work.silentTops = count.silentTops;
        work.summary.items += count.summary.items;
        work.summary.bytes += count.summary.bytes;
        m_TrashWork = std::move(work);
        PostWindowMessage(this, UWM_TRASH_EMPTIED, kTrashCounted);
    });
    m_Router->RequestUpdate();
}

void CMainFrame::StartEmptyingTrash() {
    SetMessageText(LoadResString(IDS_EMPTYING_TRASH));
    m_TrashWorker = std::jthread([this, lister = ListerOr(m_NetworkTrashLister)](std::stop_token stop) {
        CTrashWork& work = m_TrashWork; // the UI thread leaves it alone until the message
        work.result = platform::EmptyTrash(work.localFolders);
        const platform::CVolumeTrashEmptied emptied =
            platform::EmptyVolumeTrash(work.networkTops, platform::kVolumeQueryTimeout, stop, lister);
        work.result.removedItems += emptied.result.removedItems;
        if (work.result.Ok() && !emptied.result.Ok()) {
            work.result.error = emptied.result.error;
            work.result.failedPath = emptied.result.failedPath;
        }
        work.silentTops = emptied.silentTops;
        PostWindowMessage(this, UWM_TRASH_EMPTIED, kTrashEmptied);
    });
    m_Router->RequestUpdate();
}

LRESULT CMainFrame::OnTrashEmptied(WPARAM phase, LPARAM) {
    if (m_TrashWorker.joinable())
        m_TrashWorker.join();
    SetMessageText(QString());
    m_Router->RequestUpdate();
    const CTrashWork& work = m_TrashWork;
    if (phase == kTrashCounted) {
        const QString note = SilentNote(IDS_TRASH_NOT_COUNTED, work.silentTops);
        // A trash that cannot be read counts as empty; the note names what could
        // not be counted.
        if (work.summary.items == 0) {
            AfxMessageBox(LoadResString(117) + note, MB_OK | MB_ICONINFORMATION,
                          this); // "ごみ箱は、既に空です。"
            return 0;
        }
        const int grouping = m_Settings ? m_Settings->m_FigureEnd : 1;
        const QString question =
            LoadResString(IDS_ASK_EMPTY_TRASH, {FormatNumberU64(work.summary.items),
                                                FormatSizeWithUnit(0, grouping, work.summary.bytes)}) +
            note;
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) == IDYES)
            StartEmptyingTrash();
        return 0;
    }
    if (!work.result.Ok()) {
        AfxMessageBox(
            LoadResString(IDS_TRASH_NOT_EMPTIED, {FromBytes(work.result.failedPath),
                                                  QString::fromLocal8Bit(std::strerror(work.result.error))}),
            MB_OK | MB_ICONSTOP, this);
        return 0;
    }
    SetMessageText(LoadResString(IDS_TRASH_EMPTIED));
    if (!work.silentTops.empty())
        AfxMessageBox(SilentNote(IDS_TRASH_NOT_EMPTIED_ON, work.silentTops).mid(2),
                      MB_OK | MB_ICONINFORMATION, this);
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
