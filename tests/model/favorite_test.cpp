// favorite.dat on real files in a fresh program data folder per test: its
// bytes, the current group's round trip through the main window's load and
// save, the substitute of the dialogs, long strings, and damaged files.
#include "ResultFixtures.h"
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/Favorite.h"
#include "support/DacOverride.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

class FavoriteFile : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::UseHome(m_Dir.path());
        m_OldVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.9.5"));
        m_Path = CFavorite::GetFilePath().toStdString();
    }
    void TearDown() override {
        QCoreApplication::setApplicationVersion(m_OldVersion);
        testenv::UseHome(testenv::RunFolder());
    }

    static std::unique_ptr<CFavorite> Group(const QString& name, int index, int items) {
        auto g = std::make_unique<CFavorite>();
        g->m_Name = name;
        g->m_Index = index;
        for (int i = 0; i < items; ++i) {
            const QString n = QStringLiteral("%1-%2").arg(name).arg(i);
            if (i % 2)
                g->AddItem(n, QStringLiteral("/data/%1/f.txt").arg(n), QStringLiteral("/data/%1").arg(n),
                           QStringLiteral("f.txt"));
            else
                g->AddItem(n, QStringLiteral("/data/%1").arg(n), QStringLiteral("/data/%1").arg(n),
                           QString());
        }
        return g;
    }

    // Three groups of 1, 2 and 3 favourites.
    void WriteThree() {
        CFavoriteGroups groups;
        groups.push_back(Group(QStringLiteral("一"), 0, 1));
        groups.push_back(Group(QStringLiteral("二"), 1, 2));
        groups.push_back(Group(QStringLiteral("三"), 2, 3));
        ASSERT_TRUE(CFavorite::SaveAll(groups));
    }

    // WriteThree's file, and where its first two group records end.
    struct Three {
        std::string bytes;
        size_t end0 = 0, end1 = 0;
    };
    Three WriteThreeAndMeasure() {
        WriteThree();
        CFavoriteGroups all;
        CFavorite::LoadAll(all);
        Three three{ReadAll(m_Path)};
        three.end0 = 16 + GroupBytes(*all[0]).size();
        three.end1 = three.end0 + GroupBytes(*all[1]).size();
        return three;
    }

    static std::string GroupBytes(const CFavorite& g) {
        model::CArchiveWriter ar;
        g.WriteGroup(ar);
        return std::string(ar.Data());
    }

    TempDir m_Dir;
    QString m_OldVersion;
    std::string m_Path;
};

const char* const kVersion295 = "02 00 00 00 09 00 00 00 05 00 00 00";

} // namespace

TEST_F(FavoriteFile, TheEmptyDefaultGroupIs28Bytes) {
    CFavoriteGroups groups;
    groups.push_back(std::make_unique<CFavorite>());
    ASSERT_TRUE(CFavorite::SaveAll(groups));
    EXPECT_EQ(HexOf(ReadAll(m_Path)),
              std::string(kVersion295) + " 01 00 00 00 FF FE FF 02 21 71 0D 54 00 00 00 00");
}

TEST_F(FavoriteFile, WithoutAFileTheMainWindowStartsEmptyAndCloseCreatesIt) {
    std::unique_ptr<CFavorite> current = CFavorite::LoadGroup(0);
    EXPECT_EQ(current->GetName(), QStringLiteral("無名"));
    EXPECT_EQ(current->m_Index, 0);
    EXPECT_EQ(current->GetCount(), 0);
    ASSERT_TRUE(current->Save());
    EXPECT_EQ(ReadAll(m_Path).size(), 28u);
    EXPECT_EQ(current->m_Index, 0);
}

TEST_F(FavoriteFile, SavingTheCurrentGroupKeepsTheOthersByteForByte) {
    WriteThree();
    const std::string before = ReadAll(m_Path);
    std::unique_ptr<CFavorite> current = CFavorite::LoadGroup(1);
    ASSERT_EQ(current->m_Index, 1);
    EXPECT_EQ(current->GetName(), QStringLiteral("二"));
    ASSERT_EQ(current->GetCount(), 2);
    EXPECT_EQ(current->GetItem(0)->m_Name, QStringLiteral("二-0"));
    EXPECT_FALSE(current->GetItem(0)->IsFile());
    EXPECT_EQ(current->GetItem(1)->m_FileName, QStringLiteral("f.txt"));
    EXPECT_EQ(current->GetItemPath(1), QStringLiteral("/data/二-1/f.txt"));
    EXPECT_EQ(current->GetItemPath(2), QString()); // n equal to the count
    EXPECT_EQ(current->GetItemPath(-1), QString());

    const std::string oldGroup1 = GroupBytes(*current);
    current->AddItem(QStringLiteral("追加"), QStringLiteral("/新"), QStringLiteral("/新"), QString());
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.1"));
    ASSERT_TRUE(current->Save());
    const std::string after = ReadAll(m_Path);
    // The header carries the running version; group 1 grew by one item record
    // (four strings) and its count; groups 0 and 2 are the same bytes.
    EXPECT_EQ(HexOf(after.substr(0, 12)), "03 00 00 00 00 00 00 00 01 00 00 00");
    const std::string newGroup1 = GroupBytes(*current);
    const size_t g1 = before.find(oldGroup1);
    ASSERT_NE(g1, std::string::npos);
    EXPECT_EQ(after.substr(12, g1 - 12), before.substr(12, g1 - 12));
    EXPECT_EQ(after.substr(g1, newGroup1.size()), newGroup1);
    EXPECT_EQ(after.substr(g1 + newGroup1.size()), before.substr(g1 + oldGroup1.size()));
    EXPECT_EQ(current->m_Index, 1);
}

TEST_F(FavoriteFile, AnIndexTheFileDoesNotHoldStartsOnTheFirstGroupAndLosesNone) {
    WriteThree();
    for (int n : {3, 17, -1}) {
        std::unique_ptr<CFavorite> current = CFavorite::LoadGroup(n);
        EXPECT_EQ(current->m_Index, 0) << n;
        EXPECT_EQ(current->GetName(), QStringLiteral("一")) << n;
    }
    const std::string before = ReadAll(m_Path);
    std::unique_ptr<CFavorite> current = CFavorite::LoadGroup(9);
    ASSERT_TRUE(current->Save());
    EXPECT_EQ(ReadAll(m_Path), before);

    // A substitute without a place goes last, with that place as its index.
    CFavoriteGroups groups;
    auto stray = Group(QStringLiteral("迷子"), 7, 1);
    CFavorite::LoadAll(groups, std::move(stray));
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[3]->GetName(), QStringLiteral("迷子"));
    for (size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i]->m_Index, int(i));
}

TEST_F(FavoriteFile, LoadAllTakesTheSubstituteInPlaceOfItsGroup) {
    // No file: nothing, or the substitute alone.
    {
        CFavoriteGroups groups;
        CFavorite::LoadAll(groups);
        EXPECT_TRUE(groups.empty());
        CFavorite::LoadAll(groups, Group(QStringLiteral("代"), 0, 0));
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->GetName(), QStringLiteral("代"));
    }
    // A file with no groups: the substitute alone.
    {
        ASSERT_TRUE(CFavorite::SaveAll(CFavoriteGroups()));
        EXPECT_EQ(ReadAll(m_Path).size(), 16u);
        CFavoriteGroups groups;
        CFavorite::LoadAll(groups, Group(QStringLiteral("代"), 0, 0));
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->GetName(), QStringLiteral("代"));
    }
    WriteThree();
    CFavoriteGroups groups;
    CFavorite::LoadAll(groups, Group(QStringLiteral("代"), 2, 5));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->GetName(), QStringLiteral("一"));
    EXPECT_EQ(groups[1]->GetCount(), 2);
    EXPECT_EQ(groups[2]->GetName(), QStringLiteral("代"));
    EXPECT_EQ(groups[2]->GetCount(), 5);
}

TEST_F(FavoriteFile, LongTextsTakeTheLongerLengthPrefixes) {
    const QString name255(255, QChar(u'名'));
    const QString path64k(0xFFFE, QChar(u'p'));
    auto g = std::make_unique<CFavorite>();
    g->m_Name = name255;
    g->AddItem(QStringLiteral("x"), path64k, QStringLiteral("/"), QString(254, QChar(u'f')));
    CFavoriteGroups groups;
    groups.push_back(std::move(g));
    ASSERT_TRUE(CFavorite::SaveAll(groups));
    const std::string bytes = ReadAll(m_Path);
    // 255 units: 0xFF, then the 16-bit length.
    EXPECT_EQ(HexOf(bytes.substr(16, 6)), "FF FE FF FF FF 00");
    std::unique_ptr<CFavorite> back = CFavorite::LoadGroup(0);
    EXPECT_EQ(back->GetName(), name255);
    ASSERT_EQ(back->GetCount(), 1);
    EXPECT_EQ(back->GetItem(0)->m_Path, path64k);
    EXPECT_EQ(back->GetItem(0)->m_FileName.size(), 254);
    // 0xFFFE units: 0xFF, 0xFFFF, then the 32-bit length.
    const std::string marker = std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFE\xFF\x00\x00", 10);
    EXPECT_NE(bytes.find(marker), std::string::npos);
}

TEST_F(FavoriteFile, ACopyOwnsItsFavourites) {
    auto source = Group(QStringLiteral("元"), 4, 3);
    CFavorite copy;
    copy.AddItem(QStringLiteral("消える"), QStringLiteral("/"), QStringLiteral("/"), QString());
    copy = *source;
    copy = copy; // itself: nothing changes
    source.reset();
    EXPECT_EQ(copy.m_Index, 4);
    EXPECT_EQ(copy.GetName(), QStringLiteral("元"));
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetItem(2)->m_Name, QStringLiteral("元-2"));
    // Moving one between groups relinks it; removing a stranger changes nothing.
    CFavorite other;
    CFavoriteData* moved = copy.GetItem(1);
    other.AttachItem(copy.TakeItem(moved));
    EXPECT_EQ(other.GetItem(0), moved);
    EXPECT_EQ(copy.GetCount(), 2);
    copy.RemoveItem(moved);
    EXPECT_EQ(copy.GetCount(), 2);
    copy.Clear();
    EXPECT_EQ(copy.GetName(), QStringLiteral("無名"));
    EXPECT_EQ(copy.m_Index, 0);
}

TEST_F(FavoriteFile, DamagedFilesKeepTheirWholeGroups) {
    const auto [good, end0, end1] = WriteThreeAndMeasure();
    // Every cut: the groups that end before it, never a part of one.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        model::CArchiveReader ar(good.data(), cut);
        CFavoriteGroups groups;
        EXPECT_FALSE(model::ReadFavoriteGroups(ar, groups)) << cut;
        ASSERT_EQ(groups.size(), cut >= end1 ? 2u : cut >= end0 ? 1u : 0u) << cut;
    }
    // From the file: the main window starts on what is left.
    for (size_t cut : {size_t(20), end0 + 3, end1 + 1}) {
        WriteAll(m_Path, good.substr(0, cut));
        std::unique_ptr<CFavorite> current = CFavorite::LoadGroup(2);
        EXPECT_EQ(current->GetName(), cut > end0 ? QStringLiteral("一") : QStringLiteral("無名")) << cut;
        EXPECT_EQ(current->m_Index, 0) << cut;
    }
    struct Case {
        const char* what;
        std::string bytes;
        size_t groups;
    };
    const Case cases[] = {
        {"negative group count", Bytes().Hex(kVersion295).I32(-1).data, 0},
        {"a count far beyond the data", Bytes().Hex(kVersion295).I32(0x7FFFFFFF).data, 0},
        {"a negative item count", Bytes().Hex(kVersion295).I32(2).Str(u"a").I32(0).Str(u"b").I32(-5).data, 1},
        {"an item count beyond the data", Bytes().Hex(kVersion295).I32(1).Str(u"a").I32(1000000).data, 0},
        {"a string length beyond the data", Bytes().Hex(kVersion295).I32(1).Hex("FF FE FF FF FF 7F").data, 0},
        {"only part of the version", std::string("\x02\x00\x00", 3), 0},
    };
    for (const Case& c : cases) {
        WriteAll(m_Path, c.bytes);
        CFavoriteGroups groups;
        CFavorite::LoadAll(groups);
        EXPECT_EQ(groups.size(), c.groups) << c.what;
        EXPECT_EQ(CFavorite::LoadGroup(0)->m_Index, 0) << c.what;
    }
    // Nothing is read from a folder of that name, and nothing written over it.
    ::unlink(m_Path.c_str());
    m_Dir.mkdir(m_Path.substr(m_Dir.path().size() + 1));
    EXPECT_EQ(CFavorite::LoadGroup(0)->GetName(), QStringLiteral("無名"));
    CFavorite group;
    group.AddItem(QStringLiteral("n"), QStringLiteral("/n"), QStringLiteral("/n"), QString());
    EXPECT_FALSE(group.Save());
    struct stat st {};
    EXPECT_TRUE(::stat(m_Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// A favorite.dat that was not read whole (damaged in its first or a later
// group, or unreadable for its mode, as after a run with sudo) is left as it
// is by the close of a group as it was read. A save after a change writes the
// groups that were read with the change, and keeps the old file beside the
// new one, byte for byte, under the name it gives back.
TEST_F(FavoriteFile, AFileNotReadWholeIsKeptBesideTheNewOne) {
    const auto [good, end0, end1] = WriteThreeAndMeasure();
    const struct {
        const char* what;
        std::string bytes;
        mode_t mode;
        size_t whole; // groups read
    } cases[] = {
        {"the first group cut", good.substr(0, end0 - 3), 0644, 0},
        {"the last group cut", good.substr(0, end1 + 5), 0644, 2},
        {"more groups counted than follow", good.substr(0, 12) + Bytes().I32(4).data + good.substr(16), 0600,
         3},
        {"no read permission", good, 0000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(m_Path, c.bytes);
        ASSERT_EQ(::chmod(m_Path.c_str(), c.mode), 0);
        QString keptAfterClose, kept;
        bool closed = false, saved = false;
        size_t loaded = 0;
        std::unique_ptr<CFavorite> current;
        ASSERT_TRUE(dac::RunWithout([&] {
            current = CFavorite::LoadGroup(0);
            closed = current->Save(&keptAfterClose);
        })) << "this thread could not give up CAP_DAC_OVERRIDE, so no file is unreadable to it";
        EXPECT_TRUE(closed);
        EXPECT_TRUE(keptAfterClose.isEmpty());
        ASSERT_EQ(::chmod(m_Path.c_str(), 0600), 0);
        EXPECT_EQ(ReadAll(m_Path), c.bytes) << "left as it was by a close without a change";
        ASSERT_EQ(::chmod(m_Path.c_str(), c.mode), 0);
        ASSERT_TRUE(dac::RunWithout([&] {
            current->AddItem(QStringLiteral("新"), QStringLiteral("/新"), QStringLiteral("/新"), QString());
            saved = current->Save(&kept);
            CFavoriteGroups groups;
            CFavorite::LoadAll(groups);
            loaded = groups.size();
            ASSERT_FALSE(groups.empty());
            EXPECT_EQ(groups[0]->GetItemPath(groups[0]->GetCount() - 1), QStringLiteral("/新"));
        }));
        EXPECT_TRUE(saved);
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_TRUE(kept.startsWith(CFavorite::GetFilePath() + u'.')) << kept.toStdString();
        const std::string keptPath = kept.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(keptPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        ASSERT_EQ(::chmod(keptPath.c_str(), 0600), 0);
        EXPECT_EQ(ReadAll(keptPath), c.bytes);
        EXPECT_EQ(loaded, std::max<size_t>(c.whole, 1));
        // Now whole, it is written over as any file, and nothing more is kept.
        CFavoriteGroups groups;
        CFavorite::LoadAll(groups);
        ASSERT_TRUE(CFavorite::SaveAll(groups, &kept));
        EXPECT_TRUE(kept.isEmpty());
        ::unlink(keptPath.c_str());
    }
}

TEST_F(FavoriteFile, NarrowStringsOfOlderWritersAreRead) {
    // The 8-bit form: the length byte and the characters in code page 932.
    const std::string sjisName = "\x82\xa8\x8b\x43"; // "お気" in CP932
    Bytes b;
    b.Hex(kVersion295).I32(1).U8(4).data += sjisName;
    b.I32(1).U8(1).data += "n";
    b.U8(5).data += "/data";
    b.U8(5).data += "/data";
    b.U8(0);
    WriteAll(m_Path, b.data);
    std::unique_ptr<CFavorite> g = CFavorite::LoadGroup(0);
    EXPECT_EQ(g->GetName(), QStringLiteral("お気"));
    ASSERT_EQ(g->GetCount(), 1);
    EXPECT_EQ(g->GetItem(0)->m_FolderPath, QStringLiteral("/data"));
    EXPECT_FALSE(g->GetItem(0)->IsFile());
}
