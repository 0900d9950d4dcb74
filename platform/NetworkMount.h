#pragma once
// Connecting to a server as the desktop's file managers do ("connect to
// server"), and taking such a connection away again: GIO mounts the address
// through GVfs, whose FUSE bridge then shows the mount as a folder below
// $XDG_RUNTIME_DIR/gvfs (listed as a network volume by platform/Volumes.h).
// A kernel network mount that fstab lets users unmount goes with umount.
//
// Each mount or unmount runs on a worker thread of its own with a private
// GLib main context, so that nothing depends on the event loop Qt runs and the
// caller's thread never waits on the network. What the server asks on the way
// (a password, a question) waits on the worker until the owner answers it.
// Passwords go to GIO and nowhere else: never logged, never kept, and GIO is
// told never to save them.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

// What is wrong with a typed server address; None when it can be connected to.
enum class AddressProblem {
    None,
    Empty,
    UnknownScheme, // not one of smb, sftp, ftp, dav, davs, nfs
    NoHost,
    HasPassword, // "sftp://bob:secret@host": a password would stay in the history
};
// Checks text (blanks around it ignored) as an address such as
// "smb://nas/share", "sftp://bob@host/home", "davs://cloud.example/remote.php/dav".
AddressProblem CheckServerAddress(const QString& text);
// The scheme of an address that passed CheckServerAddress, in lower case.
QString SchemeOfAddress(const QString& text);

// Whether GVfs can connect to addresses of scheme here.
enum class GvfsState {
    Running,           // GIO's default file system is GVfs's, and it knows scheme
    NotRunning,        // only the local one: no session bus, or GVfs not installed
    SchemeUnsupported, // GVfs runs, without a backend for scheme
};
GvfsState GvfsStateFor(const QString& scheme);
// Whether GVfs runs here at all (whatever its backends).
bool IsGvfsRunning();

// A question the server asked during the job.
struct CMountPrompt {
    enum Kind { None, Password, Question };
    Kind kind = None;
    QString message; // the server's text (GIO's words)
    // Password: what is asked for and the defaults GIO proposes.
    QString defaultUser, defaultDomain;
    bool needUser = false, needDomain = false, needPassword = false, anonymousSupported = false;
    // Question: the answers to choose from, in order.
    QStringList choices;
};

struct CMountOutcome {
    enum Status { Running, Done, Cancelled, Failed };
    Status status = Running;
    QString message; // Failed: why
};

class CNetworkMountJob {
public:
    enum class Kind {
        Mount,       // target: the server address
        UnmountGvfs, // target: the mount's folder below the GVfs bridge
        Umount,      // target: a kernel mount point, handed to umount as one argument
    };
    // Starts the job at once. notify is called, from any thread, each time a
    // prompt waits and once when the job has finished; it must only post to
    // the owner's thread. It is never called after the job is destroyed.
    CNetworkMountJob(Kind kind, const QString& target, std::function<void()> notify);
    // Cancels what still runs, without waiting for it.
    ~CNetworkMountJob();
    CNetworkMountJob(const CNetworkMountJob&) = delete;
    CNetworkMountJob& operator=(const CNetworkMountJob&) = delete;

    Kind GetKind() const { return m_Kind; }
    const QString& Target() const { return m_Target; }
    // The prompt that waits for its answer; kind None when none does.
    CMountPrompt Prompt() const;
    // Answers a password prompt. password is wiped here, whatever happens.
    void AnswerPassword(bool anonymous, const QString& user, const QString& domain, QString& password);
    // Answers a question with the index of a choice; -1 aborts the job.
    void AnswerQuestion(int choice);
    // Gives up: a waiting prompt is aborted, GIO's call cancelled, umount stopped.
    void Cancel();
    // Running until the job has finished.
    CMountOutcome Outcome() const;

    struct State; // shared with the worker, which may outlive the job

private:
    Kind m_Kind;
    QString m_Target;
    std::shared_ptr<State> m_State;
};

} // namespace platform
