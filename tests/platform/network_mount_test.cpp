// Network drives without a server: the addresses the connect dialog takes,
// the state of GVfs (the tests run on GIO's local file system only), and the
// mount and unmount jobs on their workers, which report what failed instead
// of hanging or claiming success.
#include "platform/NameBytes.h"
#include "platform/NetworkMount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;

namespace {

// Runs a job to its end, counting the notifications it sent.
CMountOutcome RunToEnd(CNetworkMountJob::Kind kind, const QString& target, int* notified = nullptr) {
    std::atomic<int> calls{0};
    CNetworkMountJob job(kind, target, [&calls] { ++calls; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (job.Outcome().status == CMountOutcome::Running && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(job.Outcome().status, CMountOutcome::Running) << "the job did not end";
    EXPECT_EQ(job.Prompt().kind, CMountPrompt::None);
    // The last notification comes right after the outcome is set.
    for (int i = 0; i < 100 && calls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (notified)
        *notified = calls;
    return job.Outcome();
}

} // namespace

TEST(NetworkMount, ServerAddresses) {
    struct Case {
        const char* text;
        AddressProblem problem;
        const char* scheme;
    } cases[] = {
        {"smb://nas/share", AddressProblem::None, "smb"},
        {"  sftp://bob@host.example/home/bob  ", AddressProblem::None, "sftp"},
        {"SFTP://host", AddressProblem::None, "sftp"},
        {"ftp://ftp.example:2121/pub", AddressProblem::None, "ftp"},
        {"dav://192.168.1.5/webdav", AddressProblem::None, "dav"},
        {"davs://cloud.example/remote.php/dav/files/bob", AddressProblem::None, "davs"},
        {"nfs://[fe80::1]/export", AddressProblem::None, "nfs"},
        {"smb://WORKGROUP;bob@nas/my share", AddressProblem::None, "smb"},
        {"", AddressProblem::Empty, ""},
        {"   ", AddressProblem::Empty, ""},
        {"nas/share", AddressProblem::UnknownScheme, ""},
        {"http://example.com", AddressProblem::UnknownScheme, "http"},
        {"file:///etc", AddressProblem::UnknownScheme, "file"},
        {"ssh://host", AddressProblem::UnknownScheme, "ssh"},
        {"smb:/share", AddressProblem::NoHost, "smb"},
        {"sftp://", AddressProblem::NoHost, "sftp"},
        {"sftp://bob:secret@host", AddressProblem::HasPassword, "sftp"},
        {"ftp://bob:@host", AddressProblem::HasPassword, "ftp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckServerAddress(QString::fromUtf8(c.text)), c.problem);
        EXPECT_EQ(SchemeOfAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.scheme));
    }
}

TEST(NetworkMount, LocalFileSystemOnlyMeansNoGvfs) {
    ASSERT_EQ(qgetenv("GIO_USE_VFS"), QByteArray("local"));
    EXPECT_FALSE(IsGvfsRunning());
    for (const char* scheme : {"smb", "sftp", "davs", "nfs"})
        EXPECT_EQ(GvfsStateFor(QString::fromLatin1(scheme)), GvfsState::NotRunning) << scheme;
}

// Every job ends on its worker with GIO's or umount's reason, notifying its owner.
TEST(NetworkMount, JobsWithoutAServerFailWithTheirReason) {
    TempDir t;
    t.mkdir("not a mount");
    struct Case {
        CNetworkMountJob::Kind kind;
        QString target;
    } cases[] = {
        {CNetworkMountJob::Kind::Mount, QStringLiteral("sftp://host.invalid/home")},
        {CNetworkMountJob::Kind::UnmountGvfs, NameToQString(t / "not a mount")},
        {CNetworkMountJob::Kind::Umount, NameToQString(t / "not a mount")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        int notified = 0;
        const CMountOutcome outcome = RunToEnd(c.kind, c.target, &notified);
        EXPECT_EQ(outcome.status, CMountOutcome::Failed);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_GE(notified, 1);
    }
    EXPECT_TRUE(QFileInfo::exists(NameToQString(t / "not a mount")));
}

// A job that goes before it ends cancels itself and never calls its owner again.
TEST(NetworkMount, ADestroyedJobStaysSilent) {
    std::atomic<int> calls{0};
    {
        CNetworkMountJob job(CNetworkMountJob::Kind::Mount, QStringLiteral("smb://host.invalid/share"),
                             [&calls] { ++calls; });
        job.Cancel();
        job.AnswerQuestion(0); // nothing asked: ignored
        QString password = QStringLiteral("secret");
        job.AnswerPassword(false, QStringLiteral("bob"), QString(), password);
        EXPECT_TRUE(password.isEmpty()); // wiped even when nobody asked
    }
    const int after = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(calls, after);
}
