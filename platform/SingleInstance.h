#pragma once
// One running instance per user: the first instance holds a lock file named
// "VelmorakR-<uid>" and, from the end of its start-up, listens on a local
// socket of the same name; a later instance that finds the lock held connects
// to the socket to bring the first one forward, then ends.
//
//   CSingleInstance instance;
//   switch (instance.Acquire()) { ... }      // start-up, before any window
//   ... instance.Listen([] { RaiseMainWindow(); });   // at the very end of start-up
//
// The lock tells a second process that a first one exists; the socket, which
// listens only once start-up is over, tells it that there is a window to bring
// forward. A second instance that finds the lock but no listener (the first is
// still in its start-up dialog) brings nothing forward. A lock left by a
// process that died is taken over (QLockFile checks the owner's process id).
//
// Only the instance that holds the lock listens: an instance started beside it
// (with a target path, or with several instances allowed) is never the one a
// later start hands over to.
//
// UI thread only (the callback runs from the event loop).
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

class CSingleInstance {
public:
    // folder: where the lock file and the socket live; empty: the user's
    // runtime folder (QStandardPaths::RuntimeLocation, $XDG_RUNTIME_DIR).
    explicit CSingleInstance(const QString& folder = QString());
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    enum class AcquireResult {
        First,          // this process holds the lock now
        AlreadyRunning, // another live process holds it
        Failed,         // the lock file could not be made (no runtime folder, no permission)
    };
    AcquireResult Acquire();
    bool HoldsLock() const;

    // Starts listening (only while the lock is held); onActivate runs on the
    // UI thread for each later instance that asks. False when not listening.
    bool Listen(std::function<void()> onActivate);
    bool IsListening() const;

    // A later instance: asks the listening instance to come forward. False
    // when nobody listens (or does not answer within timeoutMs).
    bool ActivateRunning(int timeoutMs = 2000) const;

    // "VelmorakR-<uid>".
    static QString BaseName();
    QString LockPath() const;
    QString ServerPath() const;

private:
    QString m_Folder;
    std::unique_ptr<QLockFile> m_Lock;
    std::unique_ptr<QLocalServer> m_Server;
    std::function<void()> m_OnActivate;
};

} // namespace platform
