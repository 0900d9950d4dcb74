/*
 * Elects one process with a QLockFile and lets later ones wake it through a QLocalServer. Acquire
 * has to succeed before Listen will start; a process told AlreadyRunning can call ActivateRunning,
 * whose single line reaches the handlers set up in Listen and triggers the stored callback. Both
 * paths derive from m_Folder, so the processes meet only if they use the same folder.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

namespace {

// What a later instance writes; anything else on the socket is ignored.
constexpr char kActivate[] = "activate\n";

} // namespace

CSingleInstance::CSingleInstance(const QString& folder) : m_Folder(folder) {
    if (m_Folder.isEmpty())
        m_Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_Folder.isEmpty())
        m_Folder = QDir::tempPath();
}

CSingleInstance::~CSingleInstance() {
    // The socket closes while the lock is still held, since m_Lock is destroyed after this body.
    if (m_Server)
        m_Server->close();
}

QString CSingleInstance::BaseName() {
    // The uid keeps users apart when the folder is the shared temporary one.
    return QStringLiteral("VelmorakR-%1").arg(getuid());
}

QString CSingleInstance::LockPath() const {
    return m_Folder + u'/' + BaseName() + QStringLiteral(".lock");
}

QString CSingleInstance::ServerPath() const {
    return m_Folder + u'/' + BaseName();
}

CSingleInstance::AcquireResult CSingleInstance::Acquire() {
    if (HoldsLock())
        return AcquireResult::First;
    QDir().mkpath(m_Folder);
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Never stale by age: only a lock whose process has died is taken over.
    lock->setStaleLockTime(0);
    // Does not wait; m_Lock changes only on success.
    if (lock->tryLock(0)) {
        m_Lock = std::move(lock);
        return AcquireResult::First;
    }
    return lock->error() == QLockFile::LockFailedError ? AcquireResult::AlreadyRunning
                                                       : AcquireResult::Failed;
}

bool CSingleInstance::HoldsLock() const {
    return m_Lock && m_Lock->isLocked();
}

bool CSingleInstance::Listen(std::function<void()> onActivate) {
    if (!HoldsLock())
        return false;
    // Stored before the listening test, so a repeated call replaces the callback.
    m_OnActivate = std::move(onActivate);
    if (IsListening())
        return true;
    m_Server = std::make_unique<QLocalServer>();
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a process that died: ours to replace, since we
    // hold the lock.
    QLocalServer::removeServer(ServerPath());
    if (!m_Server->listen(ServerPath())) {
        // Dropping the server lets a later Listen try again.
        m_Server.reset();
        return false;
    }
    QObject::connect(m_Server.get(), &QLocalServer::newConnection, m_Server.get(), [this] {
        // One signal may stand for several waiting connections.
        while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // The line may arrive in pieces; wait for its newline.
                if (!socket->canReadLine())
                    return;
                // A longer line is cut at the limit and fails the comparison.
                const QByteArray line = socket->readLine(64);
                socket->disconnectFromServer();
                if (line == kActivate && m_OnActivate)
                    m_OnActivate();
            });
        }
    });
    return true;
}

bool CSingleInstance::IsListening() const {
    return m_Server && m_Server->isListening();
}

bool CSingleInstance::ActivateRunning(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    // Each wait gets the full timeoutMs, so the call may take about three times as long.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    // True means the request was written, not that the callback ran.
    return written;
}

} // namespace platform
