// The catalogue of saved analyses: which files of the history folder it lists,
// what it reads of each, and how it treats short and foreign files.
#include "ResultFixtures.h"
#include "model/HistoryFile.h"
#include "model/ResultFile.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace fixtures;

namespace {

// A current-layout file up to the root's count of files below, and its end.
Bytes CurrentUpToFileCount(std::u16string_view comment, std::u16string_view rootName) {
    // The order of the calls is the byte order in the file. The 300 and the final 2 come back as
    // m_Size and m_FileCount in the catalogue entry. The count has to stay last, because a caller
    // chops bytes off the end to cut into it.
    Bytes b;
    b.Header(2, 9, 5).Str(comment).U64(0).U64(0).Str(rootName);
    b.I32(0).U64(300).U64(8192).I32(1).I32(2);
    return b;
}
// Takes the bytes by value, so the caller's unfinished prefix stays as it was and can be used
// again.
std::string Finish(Bytes b) {
    return b.Date(0, 41642.5).Str(u"").Date(0, 0).Date(0, 0).U32(0).U32(0).data;
}

// Keys each entry by the text after the last slash. The pointers are borrowed: they hold only
// while the catalogue keeps its entries. The map sorts by name itself, so it says nothing about
// the catalogue's own order.
std::map<QString, const CAnalyOpenData*> ByFileName(const CHistoryFile& catalogue) {
    std::map<QString, const CAnalyOpenData*> out;
    for (const CAnalyOpenData* e : catalogue.m_Entries)
        out[e->m_FilePath.mid(e->m_FilePath.lastIndexOf(QLatin1Char('/')) + 1)] = e;
    return out;
}

} // namespace

// The entry's time comes from the file name, not the content: Finish writes the same dates into
// each file it completes, yet the entries below have different times or an invalid one.
TEST(HistoryFile, ListsResultFilesFromTheirHeadersOnly) {
    TempDir tmp;
    const std::string h = tmp / "history";
    tmp.mkdir("history");
    std::unique_ptr<CItemRoot> tree(MakeTree(2, 2, 3));
    // The expected name is local time. 1388720096 is 03:34:56 UTC on 3 January 2014, so 12:34:56
    // needs a time zone nine hours ahead of UTC.
    ASSERT_EQ(
        model::SaveResultToFolder(*tree, QStringLiteral("保存"), QString::fromStdString(h), 1'388'720'096),
        QStringLiteral("20140103123456"));

    // The shortest content that still gives an entry. Written whole it is listed; one byte less
    // breaks the file count and the file is left out.
    const Bytes upToCount = CurrentUpToFileCount(u"コメント", u"/cut");
    WriteAll(h + "/20140102000000.dat", upToCount.data); // cut right after the count: listed
    WriteAll(h + "/20140102000001.dat", upToCount.data.substr(0, upToCount.data.size() - 1)); // before it
    // Fourteen characters are enough for the name: month 13 with day 32, or plain letters, still
    // lists the file and only makes its time invalid.
    WriteAll(h + "/20141332000000.dat", Finish(CurrentUpToFileCount(u"", u"/bad-date")));
    WriteAll(h + "/abcdefghijklmn.dat", Finish(CurrentUpToFileCount(u"", u"/letters")));
    // The extension is matched without regard to case.
    WriteAll(h + "/20140106000000.DAT", Finish(CurrentUpToFileCount(u"", u"/upper")));
    // The oldest layout: no header, the first string is the root's name.
    WriteAll(h + "/20050101000000.dat", Bytes()
                                            .Str(u"/old")
                                            .I32(0)
                                            .U64(77)
                                            .U64(4096)
                                            .I32(0)
                                            .I32(5)
                                            .Old32(0)
                                            .U32(0)
                                            .U32(0)
                                            .U32(0)
                                            .U32(0)
                                            .data);
    // Left out: foreign content, wrong name lengths, other extensions, a folder, a temporary file.
    WriteAll(h + "/20140105000000.dat", "just some text, not a result");
    WriteAll(h + "/20140105000001.dat", "");
    // The content here is complete, so only the name's length, 13 or 15 characters instead of 14,
    // can keep these two out.
    WriteAll(h + "/2014010312345.dat", Finish(CurrentUpToFileCount(u"", u"/13")));
    WriteAll(h + "/201401031234560.dat", Finish(CurrentUpToFileCount(u"", u"/15")));
    WriteAll(h + "/20140103123456.cmp", Finish(CurrentUpToFileCount(u"", u"/cmp")));
    WriteAll(h + "/notes.txt", "notes");
    // The name fits the pattern, so it is left out for being a folder.
    tmp.mkdir("history/20140104000000.dat");
    WriteAll(h + "/.velmorak-1-2-3.tmp", Finish(CurrentUpToFileCount(u"", u"/tmp")));

    CHistoryFile catalogue;
    ASSERT_TRUE(catalogue.LoadFolder(QString::fromStdString(h)));
    const auto entries = ByFileName(catalogue);
    std::vector<QString> names;
    for (const auto& [name, entry] : entries)
        names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<QString>{"20050101000000.dat", "20140102000000.dat", "20140103123456.dat",
                                    "20140106000000.DAT", "20141332000000.dat", "abcdefghijklmn.dat"}));

    // at() throws when the name is missing, so an unlisted file ends the test here instead of
    // giving a null entry.
    const CAnalyOpenData* saved = entries.at("20140103123456.dat");
    EXPECT_EQ(saved->m_Path, QStringLiteral("/data/分析"));
    EXPECT_EQ(saved->m_Comment, QStringLiteral("保存"));
    EXPECT_EQ(saved->m_Size, tree->m_RootFolder->m_Size.load());
    EXPECT_EQ(saved->m_FileCount, tree->m_RootFolder->m_FileCount.load());
    EXPECT_EQ(saved->m_Time, COleDateTime(2014, 1, 3, 12, 34, 56));
    EXPECT_EQ(saved->m_FilePath, QString::fromStdString(h + "/20140103123456.dat"));

    const CAnalyOpenData* cut = entries.at("20140102000000.dat");
    EXPECT_EQ(cut->m_Path, QStringLiteral("/cut"));
    EXPECT_EQ(cut->m_Comment, QStringLiteral("コメント"));
    EXPECT_EQ(cut->m_Size, 300u);
    EXPECT_EQ(cut->m_FileCount, 2u);

    const CAnalyOpenData* old = entries.at("20050101000000.dat");
    EXPECT_EQ(old->m_Path, QStringLiteral("/old"));
    // This layout has no comment field, so the entry's comment is empty.
    EXPECT_EQ(old->m_Comment, QString());
    EXPECT_EQ(old->m_Size, 77u);
    EXPECT_EQ(old->m_FileCount, 5u);

    EXPECT_EQ(entries.at("20141332000000.dat")->m_Time.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(entries.at("abcdefghijklmn.dat")->m_Time.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(entries.at("20140106000000.DAT")->m_Time, COleDateTime(2014, 1, 6, 0, 0, 0));
}

TEST(HistoryFile, NamesOfResultFilesThatAreNotUtf8) {
    TempDir tmp;
    const std::string h = tmp / "history";
    tmp.mkdir("history");
    // A root path that is not UTF-8 is listed through the lossless escape.
    std::unique_ptr<CItemRoot> tree(new CItemRoot(std::string_view("/mnt/\xFF\xFE")));
    // The bytes FF and FE never occur in UTF-8, so a plain conversion to QString would lose them.
    // QStringToName below has to give back exactly the bytes the tree was built with.
    ASSERT_FALSE(
        model::SaveResultToFolder(*tree, QString(), QString::fromStdString(h), 1'388'720'096).isEmpty());
    CHistoryFile catalogue;
    ASSERT_TRUE(catalogue.LoadFolder(QString::fromStdString(h)));
    ASSERT_EQ(catalogue.m_Entries.size(), 1u);
    EXPECT_EQ(platform::QStringToName(catalogue.m_Entries[0]->m_Path), "/mnt/\xFF\xFE");
}

// Listed in the order of the file names, the save times, oldest first, as
// a sorted listing gives them, whatever the folder's own order (written here
// in another order than their names).
TEST(HistoryFile, ListedOldestFirstByFileName) {
    TempDir tmp;
    const std::string h = tmp / "history";
    tmp.mkdir("history");
    const std::vector<std::string> written{"20140103100303", "20140103100254", "20231231235959",
                                           "20140103100246", "20050101000000", "20140103100300",
                                           "20140103100302", "20140103100301"};
    // The files have identical content, so only their names can decide the order.
    for (const std::string& name : written)
        WriteAll(h + "/" + name + ".dat", Finish(CurrentUpToFileCount(u"", u"/a")));
    CHistoryFile catalogue;
    ASSERT_TRUE(catalogue.LoadFolder(QString::fromStdString(h)));
    std::vector<std::string> listed;
    for (const CAnalyOpenData* e : catalogue.m_Entries)
        listed.push_back(QFileInfo(e->m_FilePath).completeBaseName().toStdString());
    // Sorting as text equals sorting by time, since the names have a fixed width and run from year
    // to second: 20140103100254 comes before 20140103100300.
    std::vector<std::string> sorted = written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
}

TEST(HistoryFile, EmptyOrMissingFolderRemoveEntryAndLoadingTwice) {
    TempDir tmp;
    CHistoryFile none;
    EXPECT_FALSE(none.LoadFolder(QString::fromStdString(tmp / "missing")));
    tmp.mkdir("empty");
    // A folder that exists but yields no entries gives false, the same result as a missing one.
    EXPECT_FALSE(none.LoadFolder(QString::fromStdString(tmp / "empty")));
    EXPECT_TRUE(none.m_Entries.empty());

    const std::string h = tmp / "history";
    tmp.mkdir("history");
    WriteAll(h + "/20140101000000.dat", Finish(CurrentUpToFileCount(u"", u"/a")));
    WriteAll(h + "/20140102000000.dat", Finish(CurrentUpToFileCount(u"", u"/b")));

    CHistoryFile catalogue;
    ASSERT_TRUE(catalogue.LoadFolder(QString::fromStdString(h)));
    ASSERT_EQ(catalogue.m_Entries.size(), 2u);
    // A second load appends, so the two files are listed twice and the count goes from 2 to 4. A
    // caller that wants a fresh list needs a new catalogue.
    ASSERT_TRUE(catalogue.LoadFolder(QString::fromStdString(h))); // not emptied first
    EXPECT_EQ(catalogue.m_Entries.size(), 4u);

    CAnalyOpenData stranger;
    // Entries are matched by address. This one lives on the stack, so deleting it would be
    // undefined behaviour.
    catalogue.RemoveEntry(&stranger); // not in the catalogue: ignored, not deleted
    EXPECT_EQ(catalogue.m_Entries.size(), 4u);
    CAnalyOpenData* first = catalogue.m_Entries[0];
    // Taken before the removal, to show that the later entries move up and keep their order: the
    // old second entry becomes the first.
    const CAnalyOpenData* second = catalogue.m_Entries[1];
    catalogue.RemoveEntry(first);
    ASSERT_EQ(catalogue.m_Entries.size(), 3u);
    EXPECT_EQ(catalogue.m_Entries[0], second);
}

TEST(HistoryFile, LoadReadsTheHistoryFolder) {
    TempDir tmp;
    // Has to be set before Save and Load, as both find the history folder through it. The test
    // makes no such folder itself, so Save has to create it.
    const testenv::ScopedEnv home("VELMORAK_HOME", tmp.path());
    std::unique_ptr<CItemRoot> tree(MakeTree(1, 1, 1));
    const QString name = tree->Save(QStringLiteral("既定"));
    CHistoryFile catalogue;
    const bool loaded = catalogue.Load();
    // Save names the file after the current time, so only the length can be checked. An empty name
    // from a failed save stops the test here, before the load result is judged.
    ASSERT_EQ(name.size(), 14);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(catalogue.m_Entries.size(), 1u);
    EXPECT_EQ(catalogue.m_Entries[0]->m_FilePath,
              QString::fromStdString(tmp / "history/") + name + QStringLiteral(".dat"));
    EXPECT_EQ(catalogue.m_Entries[0]->m_Comment, QStringLiteral("既定"));
}

// Digits are read by position: four for the year, then two each for month, day, hour, minute and
// second. In 2014010312345 the seconds have one digit left and read as 5. LoadFolder leaves out
// names of that length, but this function still reads them.
TEST(HistoryFile, CatalogueDateByPosition) {
    struct {
        const char* base;
        COleDateTime want;
    } cases[] = {
        {"20140103123456", COleDateTime(2014, 1, 3, 12, 34, 56)},
        {"20141332000000", COleDateTime(0.0, COleDateTime::invalid)},
        {"20140230000000", COleDateTime(0.0, COleDateTime::invalid)}, // 30 February
        {"2014010312345", COleDateTime(2014, 1, 3, 12, 34, 5)},       // a short part reads as far as it goes
        {"2014010312", COleDateTime(2014, 1, 3, 12, 0, 0)},           // missing parts read as 0
        {"abcdefghijklmn", COleDateTime(0.0, COleDateTime::invalid)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::CatalogueDateOfName(QString::fromLatin1(c.base)), c.want) << c.base;
}
