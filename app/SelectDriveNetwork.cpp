// CSelectDrive: mapping and disconnecting network drives. Mapping connects
// to a server through GIO and GVfs, whose FUSE bridge then shows the mount
// as a folder that the list shows as a network drive; disconnecting takes
// such a mount away again, or a kernel network mount that fstab lets users
// unmount. Both run on a worker (app/NetworkDriveJob.h): the dialog never
// waits on the network.
#include "app/ConnectServerDlg.h"
#include "app/DriveListModel.h"
#include "app/ListCtrlSelectDrive.h"
#include "app/NetworkDriveJob.h"
#include "app/SelectDrive.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"
#include "platform/NetworkMount.h"
#include "platform/Volumes.h"
#include "res/StringTable.h"

using platform::CMountOutcome;
using platform::CNetworkMountJob;

namespace {

constexpr auto kFstab = "/etc/fstab";

void ReportFailure(QWidget* owner, unsigned id, const QString& what, const CMountOutcome& outcome) {
    if (outcome.status == CMountOutcome::Failed)
        AfxMessageBox(LoadResString(id, {what, outcome.message}), MB_OK | MB_ICONSTOP, owner);
}

} // namespace

void CSelectDrive::OnNetwork() {
    // Asked before the address: without GVfs no address could be mapped.
    if (!platform::IsGvfsRunning()) {
        AfxMessageBox(IDS_NO_GVFS, MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    CConnectServerDlg dlg(this, m_IniData ? m_IniData->m_ServerString : QStringList());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString address = dlg.Address();
    const CMountOutcome outcome =
        RunNetworkJob(this, CNetworkMountJob::Kind::Mount, address, LoadResString(IDS_CONNECTING, {address}));
    ReportFailure(this, IDS_CONNECT_FAILED, address, outcome);
    if (outcome.status != CMountOutcome::Done)
        return;
    // Only an address that worked goes into the history.
    if (m_IniData)
        m_IniData->m_ServerString = CConnectServerDlg::WithAddress(m_IniData->m_ServerString, address);
    m_DrivesChanged = true;
    ListDrives();
}

void CSelectDrive::OnDisconnect(int row) {
    if (row < 0 || row >= m_List->Model()->rowCount())
        return;
    const QString drive = m_List->Model()->Item(row).m_Drive;
    const std::vector<platform::CVolume> volumes =
        m_MountInfoPath.isEmpty()
            ? platform::ListVolumes()
            : platform::ParseMountInfo(platform::ReadSystemFile(platform::QStringToName(m_MountInfoPath)));
    platform::CVolume volume;
    for (const platform::CVolume& v : volumes)
        if (v.mountPoint == drive)
            volume = v;
    if (volume.mountPoint.isEmpty()) {
        ListDrives(); // gone meanwhile
        return;
    }
    const std::string fstab = platform::ReadSystemFile(
        m_FstabPath.isEmpty() ? std::string(kFstab) : platform::QStringToName(m_FstabPath));
    CNetworkMountJob::Kind kind;
    switch (platform::HowToDisconnect(volume, fstab)) {
    case platform::DisconnectMethod::Gvfs:
        if (!platform::IsGvfsRunning()) { // a bridge left behind by a session that is gone
            AfxMessageBox(LoadResString(IDS_NO_GVFS_DISCONNECT, {drive}), MB_OK | MB_ICONINFORMATION, this);
            return;
        }
        kind = CNetworkMountJob::Kind::UnmountGvfs;
        break;
    case platform::DisconnectMethod::Umount:
        kind = CNetworkMountJob::Kind::Umount;
        break;
    default:
        AfxMessageBox(LoadResString(IDS_CANNOT_DISCONNECT, {drive}), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    const CMountOutcome outcome = RunNetworkJob(this, kind, drive, LoadResString(IDS_DISCONNECTING, {drive}));
    ReportFailure(this, IDS_DISCONNECT_FAILED, drive, outcome);
    if (outcome.status != CMountOutcome::Done)
        return;
    m_DrivesChanged = true;
    ListDrives();
}
