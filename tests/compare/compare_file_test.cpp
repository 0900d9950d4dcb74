// Comparison result files: the exact bytes of a small comparison, the round
// trip of an awkward one, older headers, damaged files, the partial mark, and
// saving (next free second, atomic replace).
#include "CompareTestSupport.h"
#include "model/ResultFixtures.h"
#include "support/TempDir.h"

#include "compare/CompHistoryFile.h"
#include "compare/CompareFile.h"
#include "compare/ComparePairing.h"
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/Units.h"
#include "platform/NameBytes.h"

#include <QDir>
#include <sys/stat.h>

using namespace comparetest;
using fixtures::Bytes;

namespace {

// The pairs point into the two trees, which the caller still owns. That is why the tests declare s
// and t before the comparison: locals are destroyed in reverse order, so the trees outlive the
// pairs. CompareThreadProc is called directly here, without a thread of its own.
ComparisonPtr Compare(CItemRoot& s, CItemRoot& t) {
    ComparisonPtr root(new CCompareItemRoot(s.m_RootFolder, t.m_RootFolder));
    CCompareContext context;
    CompareThreadProc(*root, context, false);
    return root;
}

std::string Save(const CCompareItemRoot& root, const QString& comment = QString()) {
    model::CArchiveWriter ar;
    EXPECT_TRUE(compare::WriteComparison(ar, root, comment));
    return std::string(ar.Data());
}

// Frees a loaded comparison on every way out of a test, also when an ASSERT returns early. After a
// refused load root stays null, and DeleteComparison is called with that null. A copy would delete
// the same root twice, so Load fills the object by reference and does not return one.
struct Loaded {
    ~Loaded() { DeleteComparison(root, true); }
    CCompareItemRoot* root = nullptr;
};

void Load(const std::string& bytes, Loaded& out) {
    model::CArchiveReader ar(bytes.data(), bytes.size());
    out.root = compare::LoadComparison(ar);
}

// Every stored field of two folder sides (the level only of the flags).
void ExpectSameFolderSide(const CItemFolder* a, const CItemFolder* b) {
    // One side missing in just one of the trees ends this helper, since the fields below
    // dereference both. ASSERT leaves only the function it stands in; the caller goes on with its
    // next check.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    EXPECT_EQ(a->GetNameBytes(), b->GetNameBytes());
    // The order of the arguments matters: a is the side built in memory and is masked, b is the
    // loaded one and must hold the bare level with no other flag set.
    EXPECT_EQ(a->m_Flags & FOLDERFLAG_LEVEL_MASK, b->m_Flags);
    EXPECT_EQ(a->m_Size, b->m_Size);
    EXPECT_EQ(a->m_DiskSize, b->m_DiskSize);
    EXPECT_EQ(a->m_FolderCount, b->m_FolderCount);
    EXPECT_EQ(a->m_FileCount, b->m_FileCount);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a->GetTime(k), b->GetTime(k));
    EXPECT_EQ(a->GetOwner(), b->GetOwner());
}

// Two pair trees alike pair by pair, every side field by field.
void ExpectSamePairs(const CCompareItemFolder* a, const CCompareItemFolder* b, bool top = true) {
    SCOPED_TRACE(a->GetFullPath().toStdString());
    // The top pair's own fields are passed over here, and the tests check some of them themselves.
    // Its file pairs and child pairs are compared like those of any other pair.
    if (!top) {
        ExpectSameFolderSide(a->m_Source, b->m_Source);
        ExpectSameFolderSide(a->m_Target, b->m_Target);
    }
    // Equal counts come first because the loop indexes both lists with the same i.
    ASSERT_EQ(a->m_Files.size(), b->m_Files.size());
    for (size_t i = 0; i < a->m_Files.size(); ++i) {
        const CCompareItemFile *fa = a->m_Files[i], *fb = b->m_Files[i];
        // The stored records carry no parent, so the loader has to set this link itself; the same
        // holds for the child pairs below.
        EXPECT_EQ(fb->m_Parent, b);
        // After these two checks a side present in a is present in b too, so testing fa alone is
        // enough before both pointers are handed on.
        ASSERT_EQ(fa->m_Source == nullptr, fb->m_Source == nullptr);
        ASSERT_EQ(fa->m_Target == nullptr, fb->m_Target == nullptr);
        if (fa->m_Source)
            fixtures::ExpectSameFile(fa->m_Source, fb->m_Source);
        if (fa->m_Target)
            fixtures::ExpectSameFile(fa->m_Target, fb->m_Target);
    }
    ASSERT_EQ(a->m_Folders.size(), b->m_Folders.size());
    for (size_t i = 0; i < a->m_Folders.size(); ++i) {
        EXPECT_EQ(b->m_Folders[i]->m_Parent, b);
        ExpectSamePairs(a->m_Folders[i], b->m_Folders[i], false);
    }
}

// The folder side fields of the layout with times 0 and no owner.
Bytes& Side(Bytes& b, std::u16string_view name, int32_t level, uint64_t size, uint64_t disk, int32_t folders,
            uint32_t files) {
    // A side that exists starts with the flag 1. A missing side is the single value I32(0), which
    // the callers write themselves. The owner stands between the first date and the other two, and
    // the returned reference lets the caller chain on what follows the side.
    return b.I32(1)
        .Str(name)
        .I32(level)
        .U64(size)
        .U64(disk)
        .I32(folders)
        .U32(files)
        .Date(0, 0)
        .Str(u"")
        .Date(0, 0)
        .Date(0, 0);
}
// Unlike a folder side, a file side has no level and no counts, and its first date is followed by
// one byte and a 32-bit value.
Bytes& FileSide(Bytes& b, std::u16string_view name, uint64_t size, uint64_t disk) {
    return b.I32(1).Str(name).U64(size).U64(disk).Date(0, 0).U8(0).I32(0).Str(u"").Date(0, 0).Date(0, 0);
}

// /s holds f (1 byte) and sub/ with g; /t holds f (2 bytes) and d/.
std::string SmallFixture(int32_t major, int32_t minor, int32_t revision, bool driveValues) {
    // The expected bytes are put together by hand, independently of the writer. A pair is its
    // source side, its target side, the number of file pairs and those pairs, then the number of
    // child pairs and those pairs, each child nested whole in the same form.
    Bytes b;
    b.Header(major, minor, revision).Date(0, 41000.5).Date(0, 40000.25);
    // Source total and used, then target total and used: the numbers that SmallSource and
    // SmallTarget set.
    if (driveValues)
        b.U64(1000).U64(600).U64(2000).U64(900);
    b.Str(u"コメント");
    // The top totals cover all levels: f and g give 1 + 3 = 4 bytes and 2 * 4096 = 8192 on disk,
    // in one folder and two files.
    Side(b, u"/s", 0, 4, 8192, 1, 2);
    Side(b, u"/t", 0, 2, 4096, 1, 1);
    b.U32(1);
    FileSide(b, u"f", 1, 4096);
    FileSide(b, u"f", 2, 4096);
    b.U32(2);
    // sub exists in the source only, so a 0 takes the place of its target side; then comes its one
    // file pair, g, again without a target. The U32(0) after that says that sub has no child
    // pairs.
    Side(b, u"sub", 1, 3, 4096, 0, 1).I32(0).U32(1);
    FileSide(b, u"g", 3, 4096).I32(0);
    b.U32(0);
    // The second child pair, d, is the reverse case: a 0 for the missing source, then the target
    // side and two zero counts.
    b.I32(0);
    Side(b, u"d", 1, 0, 0, 0, 0).U32(0).U32(0);
    return b.data;
}

// Names, sizes, times and drive values must agree with SmallFixture, or the byte comparison fails.
// Halves and quarters of a day are exact in a double, so the times can be compared for equality.
std::unique_ptr<CItemRoot> SmallSource() {
    auto s = Tree("/s", {"f=1", "sub/g=3"});
    s->m_Time = COleDateTime(41000.5);
    s->m_DiskTotal = 1000;
    s->m_DiskUsed = 600;
    return s;
}
std::unique_ptr<CItemRoot> SmallTarget() {
    auto t = Tree("/t", {"f=2", "d/"});
    t->m_Time = COleDateTime(40000.25);
    t->m_DiskTotal = 2000;
    t->m_DiskUsed = 900;
    return t;
}

} // namespace

TEST(CompareFile, WritesTheLayoutByteForByte) {
    auto s = SmallSource();
    auto t = SmallTarget();
    auto root = Compare(*s, *t);
    // Compared as hex text so that a mismatch can be read in the test output.
    EXPECT_EQ(fixtures::HexOf(Save(*root, QStringLiteral("コメント"))),
              fixtures::HexOf(SmallFixture(2, 9, 5, true)));
}

TEST(CompareFile, ReadsTheLayoutIntoTwoAnalyses) {
    Loaded loaded;
    Load(SmallFixture(2, 9, 5, true), loaded);
    ASSERT_NE(loaded.root, nullptr);
    const CCompareItemRoot& r = *loaded.root;
    // The three header numbers are joined as major * 10000 + minor * 100 + revision: 2, 9, 5 gives
    // 20905.
    EXPECT_EQ(r.m_Version, 20905);
    EXPECT_EQ(r.m_Major, 2);
    EXPECT_FALSE(r.m_Partial);
    ASSERT_NE(r.m_Source, nullptr);
    EXPECT_EQ(r.m_Source->GetFullPath(), "/s");
    EXPECT_EQ(r.m_Target->GetFullPath(), "/t");
    // Each loaded side belongs to an analysis root of its own, which must point back to that very
    // folder.
    EXPECT_EQ(r.m_Source->m_Root->m_RootFolder, r.m_Source);
    EXPECT_EQ(r.m_Source->m_Root->m_Time, COleDateTime(41000.5));
    EXPECT_EQ(r.m_Target->m_Root->m_DiskUsed, 900u);
    // One line per pair, source before the bar and target after it: "-" is a missing side, a
    // trailing slash marks a folder and the indent is the depth.
    EXPECT_EQ(Describe(r.m_RootFolder), "/s|/t/\n  f|f\n  sub|-/\n    g|-\n  -|d/\n");
    // No totals are recomputed: every folder keeps its record's.
    EXPECT_EQ(r.m_Source->m_Size, 4u);
    EXPECT_EQ(r.m_Source->m_FileCount, 2u);
    ExpectConsistent(r.m_RootFolder, true);

    auto s = SmallSource();
    auto t = SmallTarget();
    auto made = Compare(*s, *t);
    // The loaded pairs must also equal those made afresh from the same two trees, which covers the
    // fields not checked one by one above.
    ExpectSamePairs(made->m_RootFolder, r.m_RootFolder);
}

TEST(CompareFile, FilesBefore272HaveNoDriveValues) {
    Loaded loaded;
    // In version 20701 the comment follows the two dates directly. A loader that still expected
    // the four drive values would take the comment's bytes for numbers.
    Load(SmallFixture(2, 7, 1, false), loaded);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_EQ(loaded.root->m_Version, 20701);
    EXPECT_EQ(loaded.root->m_Source->m_Root->m_DiskTotal, 0u);
    EXPECT_EQ(loaded.root->m_Target->m_Root->m_DiskUsed, 0u);
    // The capacity is 0 here, so the share must come out as 0 and not as the result of a division
    // by zero.
    EXPECT_EQ(loaded.root->m_RootFolder->GetPercentDiff(PERDISP_DRIVE_CAPACITY), 0.0);
    // Saved again: the current version and all four drive values (zero).
    const std::string again = Save(*loaded.root, QStringLiteral("コメント"));
    // The reader works on the bytes of again, which must stay alive as long as it does.
    model::CArchiveReader ar(again.data(), again.size());
    CCompFileHeader header;
    ASSERT_TRUE(CCompareItemRoot::ReadHeader(ar, header));
    EXPECT_EQ(header.m_Version, 20905);
    EXPECT_EQ(header.m_SourceTime, COleDateTime(41000.5));
    EXPECT_EQ(header.m_Comment, "コメント");
}

TEST(CompareFile, AnAwkwardComparisonComesBackAsItWasSaved) {
    std::unique_ptr<CItemRoot> s(fixtures::MakeTree(3, 3, 4));
    std::unique_ptr<CItemRoot> t(fixtures::MakeTree(2, 3, 5)); // overlapping names, other values
    s->m_Time = COleDateTime(2014, 1, 3, 12, 0, 0);
    auto root = Compare(*s, *t);
    root->m_Partial = true;
    const std::string once = Save(*root, QStringLiteral("比較 \"テスト\""));
    Loaded loaded;
    Load(once, loaded);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_TRUE(loaded.root->m_Partial);
    ExpectSamePairs(root->m_RootFolder, loaded.root->m_RootFolder);
    ExpectConsistent(loaded.root->m_RootFolder, true);
    // The link mark is not kept: a loaded folder has its level alone.
    EXPECT_EQ(loaded.root->m_RootFolder->m_Source->m_Flags, 0);
    // Saving the loaded comparison gives the same bytes.
    EXPECT_EQ(Save(*loaded.root, QStringLiteral("比較 \"テスト\"")), once);
}

TEST(CompareFile, LongTopPathsUseTheLongLengthForm) {
    for (int length : {254, 255}) {
        SCOPED_TRACE(length);
        // The slash counts towards the length, hence one p fewer than length.
        const std::string path = "/" + std::string(size_t(length - 1), 'p');
        auto s = Tree(path, {"f=1"});
        auto t = Tree("/t", {"f=1"});
        const std::string bytes = Save(*Compare(*s, *t));
        // Offset of the source's name: 36 + 12 + 24 + 32 + 4 + 4 = 112 bytes. The comment takes 4
        // because it is empty; with any text in it the sum would no longer hold.
        constexpr size_t kTopName = 36 + 12 + 24 + 32 + 4 + 4; // tag, version, dates, drives, comment, flag
        const std::string form = fixtures::HexOf(bytes.substr(kTopName, 6));
        // After the FF FE FF prefix one byte gives the length up to 254 (FE), and the text follows
        // at once: 2F 00 is the slash. At 255 that byte is FF and a 16-bit length comes next, FF
        // 00, low byte first.
        EXPECT_EQ(form, length == 255 ? "FF FE FF FF FF 00" : "FF FE FF FE 2F 00");
        Loaded loaded;
        Load(bytes, loaded);
        ASSERT_NE(loaded.root, nullptr);
        EXPECT_EQ(loaded.root->m_Source->GetFullPath().size(), length);
    }
}

TEST(CompareFile, DamagedFilesGiveNullAndNeverAPartOfATree) {
    const std::string good = SmallFixture(2, 9, 5, true);
    // Cut anywhere short of its end, the file is damaged.
    for (size_t n = 0; n < good.size(); ++n) {
        // Declared inside the loop, so that each round starts from null and frees what it loaded.
        Loaded loaded;
        Load(good.substr(0, n), loaded);
        EXPECT_EQ(loaded.root, nullptr) << "cut at " << n;
    }
    // A valid header up to the point where the top record begins. Each case adds its own damage to
    // a fresh copy, so the header cannot be the reason for the refusal.
    const auto header = [] {
        Bytes b;
        b.Header(2, 9, 5).Date(0, 0).Date(0, 0).U64(0).U64(0).U64(0).U64(0).Str(u"");
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        Bytes b = header();
        // The I32(0) stands where the target's flag belongs. The two counts complete the record,
        // leaving the missing target as the only fault.
        Side(b, u"/s", 0, 0, 0, 0, 0).I32(0).U32(0).U32(0);
        cases.push_back({"top record without a target", b.data});
    }
    {
        Bytes b = header();
        Side(b, u"/s", 0, 0, 0, 0, 0);
        Side(b, u"/t", 0, 0, 0, 0, 0).U32(0).U32(1);
        // Pair x has no source, yet its child y brings one. That source folder would have no
        // parent folder to hang under in the source tree.
        b.I32(0);
        Side(b, u"x", 1, 0, 0, 0, 0).U32(0).U32(1);
        Side(b, u"y", 2, 0, 0, 0, 0); // a source side below a target-only pair
        b.I32(0).U32(0).U32(0);
        cases.push_back({"a side its parent pair lacks", b.data});
    }
    {
        Bytes b = header();
        Side(b, u"/s", 0, 0, 0, 0, 0);
        // One file pair is announced, and both of its flags are 0.
        Side(b, u"/t", 0, 0, 0, 0, 0).U32(1).I32(0).I32(0).U32(0);
        cases.push_back({"a file pair of nothing", b.data});
    }
    {
        Bytes b = header();
        Side(b, u"/s", 0, 0, 0, 0, 0);
        // The file ends right after this count, so the loader has to refuse it instead of making
        // room for some four billion pairs.
        Side(b, u"/t", 0, 0, 0, 0, 0).U32(0xFFFFFFFFu);
        cases.push_back({"more file pairs than the file holds", b.data});
    }
    {
        Bytes b = header();
        Side(b, u"/s", 0, 0, 0, 0, 0);
        Side(b, u"/t", 0, 0, 0, 0, 0).U32(0).U32(50000000);
        cases.push_back({"more child pairs than the file holds", b.data});
    }
    {
        Bytes b = header();
        b.I32(7);
        cases.push_back({"a presence flag that is neither 0 nor 1", b.data});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        Load(c.bytes, loaded);
        EXPECT_EQ(loaded.root, nullptr);
    }
    // What follows a complete top record is ignored, unless it is the mark.
    Loaded tail;
    // The tail must neither make the load fail nor be taken for the partial mark.
    Load(good + "garbage", tail);
    ASSERT_NE(tail.root, nullptr);
    EXPECT_FALSE(tail.root->m_Partial);
}

TEST(CompareFile, SavesTakeTheNextFreeSecondAndAppearWhole) {
    TempDir dir;
    // Nothing has made this folder yet, so the first save must create it. Further down,
    // dir/no/such/place lacks several levels, and there the save is expected to fail.
    const QString folder = QString::fromStdString(dir / "history");
    auto s = SmallSource();
    auto t = SmallTarget();
    auto root = Compare(*s, *t);
    const int64_t when = 1388720096; // 2014-01-03 12:34:56 in Tokyo
    // The name is the local time of when, so the expected digits hold only if the test runs in
    // Tokyo time. The second save gets the same when, finds ...56 taken and moves on to ...57.
    EXPECT_EQ(compare::SaveComparisonToFolder(*root, "a", folder, when), "20140103123456");
    EXPECT_EQ(compare::SaveComparisonToFolder(*root, "b", folder, when), "20140103123457");
    // Hidden entries are listed too, so a leftover temporary with a leading dot would show up.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names, QStringList({"20140103123456.cmp", "20140103123457.cmp"})); // no temporary left
    Loaded first;
    first.root = CCompareItemRoot::Load(folder + "/20140103123456.cmp");
    ASSERT_NE(first.root, nullptr);
    // The public form uses the clock and the same rule.
    EXPECT_EQ(root->SaveToFolder(QString(), folder).size(), 14);

    // A folder that cannot be made, and a comparison without pairs, write nothing.
    EXPECT_EQ(root->SaveToFolder(QString(), QString::fromStdString(dir / "no/such/place")), "");
    CCompareItemRoot empty;
    EXPECT_EQ(empty.SaveToFolder(QString(), folder), "");
    EXPECT_FALSE(empty.SaveAs(QString(), folder + "/x.cmp"));
}

TEST(CompareFile, SaveAsReplacesTheFileWholeOrNotAtAll) {
    TempDir dir;
    auto s = SmallSource();
    auto t = SmallTarget();
    auto root = Compare(*s, *t);
    const QString path = QString::fromStdString(dir / "20200101000000.cmp");
    ASSERT_TRUE(root->SaveAs("old", path));
    ::chmod(path.toUtf8().constData(), 0640);
    ASSERT_TRUE(root->SaveAs("new", path));
    struct stat st {};
    ASSERT_EQ(::stat(path.toUtf8().constData(), &st), 0);
    // The mask drops the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u); // the rewritten file keeps its permissions
    CCompOpenData entry;
    ASSERT_TRUE(compare::ReadCompOpenData(path, entry));
    EXPECT_EQ(entry.m_Comment, "new");

    // Without write permission on the folder no new file can be made in it, though the old one
    // could still be written in place. The save must therefore fail and leave the comment "new".
    // The mode is put back before the checks that could end the test early.
    if (::geteuid() != 0) { // root writes anywhere
        ::chmod(dir.path().c_str(), 0555);
        EXPECT_FALSE(root->SaveAs("lost", path));
        ::chmod(dir.path().c_str(), 0755);
        ASSERT_TRUE(compare::ReadCompOpenData(path, entry));
        EXPECT_EQ(entry.m_Comment, "new");
    }
}

TEST(CompareFile, TheCatalogueListsSavedComparisons) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    auto s = SmallSource();
    auto t = SmallTarget();
    auto root = Compare(*s, *t);
    ASSERT_TRUE(root->SaveAs("complete", folder + "/20140103123456.cmp"));
    root->m_Partial = true;
    // Fourteen characters that are not digits: the file is still listed, but without a date.
    ASSERT_TRUE(root->SaveAs("partial", folder + "/abcdefghijklmn.cmp"));
    // This name fits, but the content is no comparison, so the file is left out. With the 13-digit
    // name and the .dat file also dropped, two of the five files remain.
    dir.write("20140103123458.cmp", "damaged");
    dir.write("2014010312345.cmp", SmallFixture(2, 9, 5, true)); // 13 digits: not a saved name
    dir.write("20140103123459.dat", SmallFixture(2, 9, 5, true));

    CCompHistoryFile catalogue;
    ASSERT_TRUE(catalogue.LoadFolder(folder));
    ASSERT_EQ(catalogue.m_Entries.size(), 2u);
    // Sorted by comment so that the test does not depend on the order in which the folder was
    // read: "complete" comes before "partial".
    std::sort(catalogue.m_Entries.begin(), catalogue.m_Entries.end(),
              [](const CCompOpenData* a, const CCompOpenData* b) { return a->m_Comment < b->m_Comment; });
    const CCompOpenData& complete = *catalogue.m_Entries[0];
    EXPECT_EQ(complete.m_SourcePath, "/s");
    EXPECT_EQ(complete.m_TargetPath, "/t");
    // The time comes from the file name; the analysis times stored in the header are different
    // ones.
    EXPECT_EQ(complete.m_Time, COleDateTime(2014, 1, 3, 12, 34, 56));
    EXPECT_FALSE(complete.m_Partial);
    EXPECT_EQ(complete.m_FilePath, folder + "/20140103123456.cmp");
    const CCompOpenData& partial = *catalogue.m_Entries[1];
    EXPECT_TRUE(partial.m_Partial);
    EXPECT_EQ(partial.m_Time.GetStatus(), COleDateTime::invalid); // the title is no date

    // A new comment rewrites the file and keeps every pair and the mark.
    CCompOpenData* entry = catalogue.m_Entries[1];
    // The new text is set on the entry first, and UpdateComment then writes it to the entry's
    // file.
    entry->m_Comment = "改めた";
    ASSERT_TRUE(catalogue.UpdateComment(entry));
    EXPECT_EQ(entry->m_Comment, "改めた");
    Loaded reread;
    reread.root = CCompareItemRoot::Load(entry->m_FilePath);
    ASSERT_NE(reread.root, nullptr);
    EXPECT_TRUE(reread.root->m_Partial);
    EXPECT_EQ(Describe(reread.root->m_RootFolder), Describe(root->m_RootFolder));

    // A file gone in the meantime: false, and the entry keeps its text.
    CCompOpenData* first = catalogue.m_Entries[0];
    ::unlink(first->m_FilePath.toUtf8().constData());
    first->m_Comment = "never written";
    EXPECT_FALSE(catalogue.UpdateComment(first));
    // Removing the entry works although its file is already gone, and the other entry stays.
    catalogue.RemoveEntry(first);
    EXPECT_EQ(catalogue.m_Entries.size(), 1u);

    CCompHistoryFile none;
    EXPECT_FALSE(none.LoadFolder(QString::fromStdString(dir / "missing")));
}

TEST(CompareFile, TheFuzzSeedsAreComparisons) {
    // The seed corpus starts the fuzzer from valid files of every kind.
    const QString corpus = QStringLiteral(VELMORAK_SOURCE_DIR "/fuzz/corpus/compare_file");
    const QStringList seeds = QDir(corpus).entryList({"*.cmp"}, QDir::Files);
    // An empty or misplaced corpus would let the loop below pass without checking anything.
    ASSERT_GE(seeds.size(), 4);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        Loaded loaded;
        loaded.root = CCompareItemRoot::Load(corpus + "/" + name);
        ASSERT_NE(loaded.root, nullptr);
        // The mark is expected by file name, so another partial seed under a different name would
        // fail here.
        EXPECT_EQ(loaded.root->m_Partial, name == "partial.cmp");
        ExpectConsistent(loaded.root->m_RootFolder, true);
    }
}
