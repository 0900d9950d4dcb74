// Path, volume and size helpers.
#include "model/Units.h"
#include "model/globalhelper.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

// Checks the helpers that scale byte counts, tell folders from files, pass paths through, query
// volumes and find the data folder. The size and folder tests run tables whose failing rows print
// their input. Folder cases use a temporary directory, while the volume queries use the machine's
// real root and so check relations instead of fixed figures.
TEST(GlobalHelper, SizeInLargestUnit) {
    const uint64_t K = 1024, M = K * K, G = M * K, T = G * K;
    // The fraction counts whole units of the next size down and drops the rest: 1023 * K + 512 is
    // 1023 whole KB, hence 1023 / 1024 MB. TB is the top unit, so ~0ull gives 16777215 + 1023 /
    // 1024.
    const struct {
        uint64_t bytes;
        int unit;
        double value;
    } cases[] = {
        {0, SIZEUNIT_BYTE, 0},
        {1023, SIZEUNIT_BYTE, 1023},
        {1024, SIZEUNIT_KB, 1},
        {2 * K, SIZEUNIT_KB, 2},
        {1023 * K + 511, SIZEUNIT_KB, 1023 + 511 / 1024.0},
        {1023 * K + 512, SIZEUNIT_MB, 1023 / 1024.0}, // 1023 KB and half a KB reach the next unit
        {1023 * M + 512 * K, SIZEUNIT_GB, 1023 / 1024.0},
        {1023 * M + 511 * K, SIZEUNIT_MB, 1023 + 511 / 1024.0},
        {5 * G + 256 * M, SIZEUNIT_GB, 5.25},
        {1023 * G + 512 * M, SIZEUNIT_TB, 1023 / 1024.0},
        {3 * T + 512 * G, SIZEUNIT_TB, 3.5},
        {~0ull, SIZEUNIT_TB, double(~0ull >> 40) + 1023 / 1024.0},
    };
    for (const auto& c : cases) {
        int unit = -1;
        EXPECT_DOUBLE_EQ(GetSizeInLargestUnit(c.bytes, &unit), c.value) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

TEST(GlobalHelper, FolderExists) {
    TempDir dir;
    dir.mkdir("folder");
    dir.write("file", "x");
    // Links are followed: one to a folder counts as a folder, one with no target as neither folder
    // nor file.
    dir.symlink(dir / "folder", "link");
    dir.symlink(dir / "nowhere", "dangling");
    const struct {
        std::string path;
        int exists, isFile;
    } cases[] = {
        {dir / "folder", 1, 0},
        {dir / "folder/", 1, 0},
        {dir / "folder//", 1, 0},
        {dir / "link", 1, 0},
        {dir / "file", 0, 1},
        {dir / "missing", 0, 0},
        {dir / "dangling", 0, 0},
        {"/", 1, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a call that leaves the flag unwritten fails.
        int isFile = -1;
        EXPECT_EQ(FolderExists(QString::fromStdString(c.path), &isFile), c.exists) << c.path;
        EXPECT_EQ(isFile, c.isFile) << c.path;
    }
    EXPECT_EQ(FolderExists(QString::fromStdString(dir / "folder")), 1); // the flag is optional
}

TEST(GlobalHelper, PathFormsAreUnchanged) {
    for (const char* p : {"/", "/home/u/a b", "relative/x", ""}) {
        const QString path = QString::fromUtf8(p);
        EXPECT_EQ(GetLongPathForm(path), path);
        EXPECT_EQ(GetLongPath(path), path);
        EXPECT_EQ(GetShortPath(path), path);
    }
}

TEST(GlobalHelper, VolumeQueriesOnTheRootVolume) {
    uint64_t total = 0, free = 0, used = 0;
    GetDiskSpace(QStringLiteral("/"), &total, &free, &used);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free + used, total); // as df: the blocks reserved for root are neither
    // The variables still hold the root's figures, so this also shows that a failed query
    // overwrites them with zeros.
    GetDiskSpace(QStringLiteral("/no/such/path"), &total, &free, &used);
    EXPECT_EQ(total + free + used, 0u);
    GetDiskSpace(QStringLiteral("/"), nullptr, nullptr, nullptr); // outputs are optional
    EXPECT_EQ(IsDriveReady(QStringLiteral("/")), 1);
    EXPECT_EQ(IsDriveReady(QStringLiteral("/no/such/path")), 0);
    EXPECT_TRUE(GetServerName(QStringLiteral("/")).isEmpty());
}

TEST(GlobalHelper, ProgramDataFolder) {
    TempDir dir;
    // Neither level of home/sub exists yet, so the call has to create both.
    const testenv::ScopedEnv home("VELMORAK_HOME", dir / "home/sub");
    const QString folder = GetExeFolder();
    EXPECT_EQ(folder, QString::fromStdString(dir / "home/sub/"));
    EXPECT_TRUE(QDir(folder).exists()); // created when missing
}
