// The error log and the helpers that write to it.
#include "model/ErrorLog.h"
#include "model/globalhelper.h"
#include "platform/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cerrno>

namespace {

// A log that cannot be opened comes back as an empty array, the same as an empty log, so the test
// that expects no file asks QFile::exists instead.
QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points the log at a temporary folder for one test and restores it afterwards.
struct LogScope {
    TempDir dir;
    // Must stay below dir: members are initialised in declaration order, and this initializer
    // already uses the folder.
    std::string path = dir / "Velmorak.log";
    explicit LogScope(int enabled) {
        g_LogPath = QString::fromStdString(path);
        g_LogEnabled = enabled;
    }
    // The body of a destructor runs before the members are destroyed, so the globals let go of the
    // path before the folder goes.
    ~LogScope() {
        g_LogPath.clear();
        g_LogEnabled = 0;
    }
};

// Anchored at the start only, so it checks the time and the space after it, as in "2024/01/02
// 03:04:05 ", and leaves the rest of the line to other checks.
const QRegularExpression kTime(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d "));

} // namespace

TEST(ErrorLog, WritesNothingUnlessEnabled) {
    LogScope log(0);
    WriteErrorLog(QStringLiteral("Permission denied"), QStringLiteral("/data"), 361, 13);
    // The failing lookup is a second route to the log, so the switch is tested there as well as in
    // a direct call.
    EXPECT_TRUE(GetFileOwner(QString::fromStdString(log.dir / "missing"), QString()).isEmpty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(log.path)));
}

TEST(ErrorLog, LineFormats) {
    LogScope log(1);
    WriteErrorLog(QStringLiteral("Permission denied"), QStringLiteral("/data"), 361, 13);
    // Number 0 must leave out the "0:" prefix. The "%1" in the path looks like a QString::arg
    // placeholder and has to reach the log unfilled.
    WriteErrorLog(QStringLiteral("no number"), QStringLiteral("/p%1q"), 384, 0);
    WriteErrorLog(QString(), QStringLiteral("/ignored"), 367, 5); // no text, no line
    const QList<QByteArray> lines = ReadAll(log.path).split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and what follows the last newline
    EXPECT_TRUE(lines[2].isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r')) << lines[i].constData();
        EXPECT_TRUE(kTime.match(QString::fromLatin1(lines[i])).hasMatch()) << lines[i].constData();
    }
    EXPECT_TRUE(lines[0].endsWith(" 13:Permission denied(/data)[globalhelper,361]\r"));
    EXPECT_TRUE(lines[1].endsWith(" no number(/p%1q)[globalhelper,384]\r"));
}

TEST(ErrorLog, AppendsInCodePage932) {
    LogScope log(1);
    {
        QFile f(QString::fromStdString(log.path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Content that is already there tells appending from truncating.
        f.write("earlier line\r\n");
    }
    // In code page 932 the last character ends in byte 0x5C, the code of a backslash.
    const QString path = QString::fromUtf8("/home/ユーザー/表");
    WriteErrorLog(QStringLiteral("denied"), path, 361, 13);
    const QByteArray all = ReadAll(log.path);
    EXPECT_TRUE(all.startsWith("earlier line\r\n"));
    EXPECT_TRUE(all.endsWith("(" + platform::EncodeText(path, platform::CodePage::Cp932) +
                             ")[globalhelper,361]\r\n"));
}

TEST(ErrorLog, FailedOwnerLookupLogsOneLine) {
    LogScope log(1);
    const QString missing = QString::fromStdString(log.dir / "missing");
    EXPECT_TRUE(GetFileOwner(missing, QString()).isEmpty());
    const QByteArray all = ReadAll(log.path);
    EXPECT_EQ(all.count('\n'), 1);
    // The system text is fetched rather than spelled out, since its wording depends on platform
    // and locale.
    EXPECT_TRUE(all.contains(QByteArray::number(ENOENT) + ":" + GetErrorText(ENOENT).toLocal8Bit() + "(" +
                             missing.toLocal8Bit() + ")[globalhelper,361]"))
        << all.constData();
}

TEST(ErrorLog, AnUnopenableLogLosesTheLineSilently) {
    LogScope log(1);
    // Replaces the path set by LogScope, whose destructor clears this one too.
    g_LogPath = QString::fromStdString(log.dir / "no/such/folder/Velmorak.log");
    WriteLog(QStringLiteral("lost"));
    EXPECT_FALSE(QFile::exists(g_LogPath));
    EXPECT_TRUE(GetErrorText(0).isEmpty());
    EXPECT_FALSE(GetErrorText(EACCES).isEmpty());
}
