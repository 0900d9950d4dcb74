#include "platform/MountWatcher.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Long enough for a desktop's automounter to finish a device's partitions.
constexpr int kSettleMs = 300;

} // namespace

CMountWatcher::CMountWatcher(const QString& path, QObject* parent) : QObject(parent) {
    m_Settle = new QTimer(this);
    m_Settle->setSingleShot(true);
    m_Settle->setInterval(kSettleMs);
    connect(m_Settle, &QTimer::timeout, this, &CMountWatcher::changed);
    m_Fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_Fd < 0)
        return;
    m_Notifier = new QSocketNotifier(qintptr(m_Fd), QSocketNotifier::Exception, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &CMountWatcher::OnEvent);
}

CMountWatcher::~CMountWatcher() {
    delete m_Notifier;
    if (m_Fd >= 0)
        ::close(m_Fd);
}

void CMountWatcher::OnEvent() {
    // The kernel clears the event when it has been reported; reading the
    // table again (as the menu does) is not needed for that.
    m_Settle->start();
}

} // namespace platform
