// Volume space asked with a time-out: answers in the order asked, a path that
// cannot be queried answered as failed, and a file told from a folder.
#include "support/TempDir.h"

#include "platform/NameBytes.h"
#include "platform/VolumeQuery.h"

#include <gtest/gtest.h>

TEST(VolumeQuery, AnswersEveryPathInOrder) {
    TempDir t;
    t.write("file", "x");
    const std::vector<QString> paths = {QStringLiteral("/"), platform::NameToQString(t / "missing"),
                                        platform::NameToQString(t.path()),
                                        platform::NameToQString(t / "file")};
    const auto spaces = platform::QueryVolumeSpaces(paths, std::chrono::seconds(10));
    ASSERT_EQ(spaces.size(), paths.size());
    for (const auto& s : spaces)
        EXPECT_TRUE(s.answered);
    EXPECT_TRUE(spaces[0].ok);
    EXPECT_TRUE(spaces[0].isFolder);
    EXPECT_GT(spaces[0].space.total, 0u);
    EXPECT_LE(spaces[0].space.free, spaces[0].space.total);
    EXPECT_FALSE(spaces[1].ok);
    EXPECT_EQ(spaces[1].space.total, 0u);
    EXPECT_TRUE(spaces[2].ok && spaces[2].isFolder);
    EXPECT_TRUE(spaces[3].ok); // statvfs takes a file too
    EXPECT_FALSE(spaces[3].isFolder);
    EXPECT_TRUE(platform::QueryVolumeSpaces({}, std::chrono::milliseconds(1)).empty());
}
