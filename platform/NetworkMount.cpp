// GLib's headers first: they name struct members "signals", which Qt's
// headers may define as a keyword.
#include <gio/gio.h>

#include "platform/NetworkMount.h"

#include "platform/NameBytes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

namespace {

constexpr const char* kServerSchemes[] = {"smb", "sftp", "ftp", "dav", "davs", "nfs"};

// Overwrites a secret before its memory goes back to the heap.
void Wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

void Wipe(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}

QString FromUtf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

AddressProblem CheckServerAddress(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return AddressProblem::Empty;
    const QUrl url(typed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    bool known = false;
    for (const char* s : kServerSchemes)
        known = known || scheme == QLatin1String(s);
    if (!url.isValid() || !known)
        return AddressProblem::UnknownScheme;
    if (!url.password().isEmpty() || url.userInfo().contains(QLatin1Char(':')))
        return AddressProblem::HasPassword;
    if (url.host().isEmpty())
        return AddressProblem::NoHost;
    return AddressProblem::None;
}

QString SchemeOfAddress(const QString& text) {
    return QUrl(text.trimmed(), QUrl::TolerantMode).scheme().toLower();
}

bool IsGvfsRunning() {
    GVfs* vfs = g_vfs_get_default();
    // GIO falls back to its local file system when GVfs is missing or has no
    // session bus to talk over (and when GIO_USE_VFS=local asks for it).
    return vfs && g_vfs_is_active(vfs) &&
           G_TYPE_FROM_INSTANCE(vfs) != G_TYPE_FROM_INSTANCE(g_vfs_get_local());
}

GvfsState GvfsStateFor(const QString& scheme) {
    if (!IsGvfsRunning())
        return GvfsState::NotRunning;
    GVfs* vfs = g_vfs_get_default();
    const QByteArray wanted = scheme.toLower().toUtf8();
    for (const gchar* const* s = g_vfs_get_supported_uri_schemes(vfs); s && *s; ++s)
        if (wanted == *s)
            return GvfsState::Running;
    return GvfsState::SchemeUnsupported;
}

// --- The job ---

struct CNetworkMountJob::State {
    std::mutex lock; // everything below but notify
    std::condition_variable changed;
    // A lock of its own, never held with the other: the owner may look at
    // the job from inside notify's effects.
    std::mutex notifyLock;
    std::function<void()> notify; // cleared when the job object goes
    CMountPrompt prompt;
    bool answered = false;
    int choice = -1;
    bool anonymous = false;
    QString user, domain;
    std::string password;
    bool cancelled = false;
    CMountOutcome outcome;
    GCancellable* cancellable = g_cancellable_new();

    ~State() {
        Wipe(password);
        g_object_unref(cancellable);
    }

    // Not under lock.
    void Notify() {
        std::lock_guard guard(notifyLock);
        if (notify)
            notify();
    }

    void Finish(CMountOutcome::Status status, const QString& message = QString()) {
        {
            std::lock_guard guard(lock);
            outcome.status = status;
            outcome.message = message;
        }
        Notify();
    }

    // Shows prompt to the owner and waits for the answer; false when the job
    // was cancelled or the answer aborts it. guard holds lock.
    bool Ask(CMountPrompt asked, std::unique_lock<std::mutex>& guard) {
        if (cancelled)
            return false;
        prompt = std::move(asked);
        answered = false;
        choice = -1;
        guard.unlock();
        Notify();
        guard.lock();
        changed.wait(guard, [this] { return answered || cancelled; });
        prompt = CMountPrompt();
        return !cancelled && choice >= 0;
    }
};

namespace {

using State = CNetworkMountJob::State;

void OnAskPassword(GMountOperation* op, const char* message, const char* defaultUser,
                   const char* defaultDomain, GAskPasswordFlags flags, gpointer data) {
    auto* state = static_cast<State*>(data);
    CMountPrompt prompt;
    prompt.kind = CMountPrompt::Password;
    prompt.message = FromUtf8(message);
    prompt.defaultUser = FromUtf8(defaultUser);
    prompt.defaultDomain = FromUtf8(defaultDomain);
    prompt.needUser = flags & G_ASK_PASSWORD_NEED_USERNAME;
    prompt.needDomain = flags & G_ASK_PASSWORD_NEED_DOMAIN;
    prompt.needPassword = flags & G_ASK_PASSWORD_NEED_PASSWORD;
    prompt.anonymousSupported = flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED;
    std::unique_lock guard(state->lock);
    const bool go = state->Ask(std::move(prompt), guard);
    if (go) {
        g_mount_operation_set_anonymous(op, state->anonymous);
        if (!state->anonymous) {
            g_mount_operation_set_username(op, state->user.toUtf8().constData());
            g_mount_operation_set_domain(op, state->domain.toUtf8().constData());
            g_mount_operation_set_password(op, state->password.c_str());
        }
        // Never into a keyring: the user was not asked whether to keep it.
        g_mount_operation_set_password_save(op, G_PASSWORD_SAVE_NEVER);
    }
    Wipe(state->password);
    guard.unlock();
    g_mount_operation_reply(op, go ? G_MOUNT_OPERATION_HANDLED : G_MOUNT_OPERATION_ABORTED);
}

void AskChoice(GMountOperation* op, const char* message, const gchar* const* choices, State* state) {
    CMountPrompt prompt;
    prompt.kind = CMountPrompt::Question;
    prompt.message = FromUtf8(message);
    for (const gchar* const* c = choices; c && *c; ++c)
        prompt.choices << FromUtf8(*c);
    std::unique_lock guard(state->lock);
    const bool go = state->Ask(std::move(prompt), guard);
    const int choice = state->choice;
    guard.unlock();
    if (go)
        g_mount_operation_set_choice(op, choice);
    g_mount_operation_reply(op, go ? G_MOUNT_OPERATION_HANDLED : G_MOUNT_OPERATION_ABORTED);
}

void OnAskQuestion(GMountOperation* op, const char* message, const gchar* const* choices, gpointer data) {
    AskChoice(op, message, choices, static_cast<State*>(data));
}

// Files in use on an unmount: asked as a question (the processes themselves
// are not shown).
void OnShowProcesses(GMountOperation* op, const char* message, GArray* /*processes*/,
                     const gchar* const* choices, gpointer data) {
    AskChoice(op, message, choices, static_cast<State*>(data));
}

struct Call {
    bool done = false;
    GError* error = nullptr;
};

void MountDone(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<Call*>(data);
    g_file_mount_enclosing_volume_finish(G_FILE(source), result, &call->error);
    call->done = true;
}

void UnmountDone(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<Call*>(data);
    g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &call->error);
    call->done = true;
}

void RunGio(const std::shared_ptr<State>& state, CNetworkMountJob::Kind kind, const QString& target) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GMountOperation* op = g_mount_operation_new();
    g_signal_connect(op, "ask-password", G_CALLBACK(OnAskPassword), state.get());
    g_signal_connect(op, "ask-question", G_CALLBACK(OnAskQuestion), state.get());
    g_signal_connect(op, "show-processes", G_CALLBACK(OnShowProcesses), state.get());

    Call call;
    GFile* file = nullptr;
    GMount* mount = nullptr;
    if (kind == CNetworkMountJob::Kind::Mount) {
        // Blanks and other bytes an address may not hold as they stand are
        // percent-encoded; nothing else of the typed address changes.
        const QByteArray uri = QUrl(target.trimmed(), QUrl::TolerantMode).toEncoded();
        file = g_file_new_for_uri(uri.constData());
        g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, op, state->cancellable, MountDone, &call);
    } else {
        // GVfs maps a path below its FUSE bridge back to the mount's own file.
        file = g_file_new_for_path(QStringToName(target).c_str());
        mount = g_file_find_enclosing_mount(file, state->cancellable, &call.error);
        GFile* root = mount ? g_mount_get_root(mount) : nullptr;
        // A mount of the local file system is never taken away here: GIO
        // would run umount on it. Only GVfs's own mounts have other roots.
        if (root && g_file_is_native(root))
            g_set_error_literal(&call.error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "Not a GVfs mount");
        else if (mount)
            g_mount_unmount_with_operation(mount, G_MOUNT_UNMOUNT_NONE, op, state->cancellable, UnmountDone,
                                           &call);
        if (root)
            g_object_unref(root);
        call.done = call.error != nullptr;
    }
    while (!call.done)
        g_main_context_iteration(context, TRUE);

    if (!call.error)
        state->Finish(CMountOutcome::Done);
    else if (g_error_matches(call.error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
        state->Finish(CMountOutcome::Done);
    else if (g_error_matches(call.error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
             g_error_matches(call.error, G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED))
        state->Finish(CMountOutcome::Cancelled);
    else
        state->Finish(CMountOutcome::Failed, FromUtf8(call.error->message));
    if (call.error)
        g_error_free(call.error);
    if (mount)
        g_object_unref(mount);
    g_object_unref(file);
    g_object_unref(op);
    // What the calls left queued goes before the context does.
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

void RunUmount(const std::shared_ptr<State>& state, const QString& mountPoint) {
    QString program = QStandardPaths::findExecutable(QStringLiteral("umount"));
    if (program.isEmpty())
        program = QStringLiteral("/usr/bin/umount");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(program);
    // The mount point is one argument (no shell), and an absolute path, so
    // it cannot be taken for an option.
    process.setArguments({mountPoint});
    process.start();
    if (!process.waitForStarted()) {
        state->Finish(CMountOutcome::Failed, process.errorString());
        return;
    }
    while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning) {
        bool cancelled;
        {
            std::lock_guard guard(state->lock);
            cancelled = state->cancelled;
        }
        if (cancelled) {
            process.kill();
            process.waitForFinished();
            state->Finish(CMountOutcome::Cancelled);
            return;
        }
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        state->Finish(CMountOutcome::Done);
        return;
    }
    QString message = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (message.isEmpty())
        message = process.errorString();
    state->Finish(CMountOutcome::Failed, message);
}

} // namespace

CNetworkMountJob::CNetworkMountJob(Kind kind, const QString& target, std::function<void()> notify)
    : m_Kind(kind), m_Target(target), m_State(std::make_shared<State>()) {
    m_State->notify = std::move(notify);
    // Detached: a server that never answers keeps only its own thread.
    std::thread([state = m_State, kind, target] {
        if (kind == Kind::Umount)
            RunUmount(state, target);
        else
            RunGio(state, kind, target);
    }).detach();
}

CNetworkMountJob::~CNetworkMountJob() {
    {
        std::lock_guard guard(m_State->notifyLock);
        m_State->notify = nullptr;
    }
    Cancel();
}

CMountPrompt CNetworkMountJob::Prompt() const {
    std::lock_guard guard(m_State->lock);
    return m_State->answered ? CMountPrompt() : m_State->prompt;
}

void CNetworkMountJob::AnswerPassword(bool anonymous, const QString& user, const QString& domain,
                                      QString& password) {
    {
        std::lock_guard guard(m_State->lock);
        if (m_State->prompt.kind == CMountPrompt::Password && !m_State->answered) {
            m_State->anonymous = anonymous;
            m_State->user = user;
            m_State->domain = domain;
            QByteArray utf8 = password.toUtf8();
            Wipe(m_State->password);
            m_State->password.assign(utf8.constData(), size_t(utf8.size()));
            utf8.fill('\0');
            m_State->choice = 0;
            m_State->answered = true;
            m_State->changed.notify_all();
        }
    }
    Wipe(password);
}

void CNetworkMountJob::AnswerQuestion(int choice) {
    std::lock_guard guard(m_State->lock);
    if (m_State->prompt.kind != CMountPrompt::Question || m_State->answered)
        return;
    m_State->choice = choice < 0 || choice >= m_State->prompt.choices.size() ? -1 : choice;
    m_State->answered = true;
    m_State->changed.notify_all();
}

void CNetworkMountJob::Cancel() {
    {
        std::lock_guard guard(m_State->lock);
        if (m_State->outcome.status != CMountOutcome::Running)
            return;
        m_State->cancelled = true;
        m_State->changed.notify_all();
    }
    // Outside the lock: GIO runs its cancel handlers here, on this thread.
    g_cancellable_cancel(m_State->cancellable);
}

CMountOutcome CNetworkMountJob::Outcome() const {
    std::lock_guard guard(m_State->lock);
    return m_State->outcome;
}

} // namespace platform
