// The values a comparison shows, computed from the two sides of a pair: the
// sign rule of sizes and counts, percentage differences, the time equality
// and span texts, attribute changes, and the lookups.
#include "CompareTestSupport.h"

#include "compare/CompareDiff.h"
#include "compare/ComparePairing.h"
#include "model/Units.h"

using namespace comparetest;

namespace {

// Times here are counted in days, so this is one second as a fraction of a day; 0.4 * kSecond is
// 0.4 s.
constexpr double kSecond = 1.0 / 86400.0;

// The pairing hands back its new top pair through the reference argument, and the returned pointer
// takes ownership of it. Both trees stay with the caller. Set times, attributes and drive totals
// before the call, as the tests below do.
std::unique_ptr<CCompareItemFolder> PairTrees(CItemRoot& s, CItemRoot& t) {
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    CompareFolderTree(nullptr, top, s.m_RootFolder, t.m_RootFolder, context);
    return std::unique_ptr<CCompareItemFolder>(top);
}

// Searches direct children only and matches case exactly, unlike FindFolder; nullptr when none has
// the name.
const CCompareItemFolder* Child(const CCompareItemFolder* pair, const QString& name) {
    for (const CCompareItemFolder* f : pair->m_Folders)
        if (f->GetName() == name)
            return f;
    return nullptr;
}

const CCompareItemFile* FileOf(const CCompareItemFolder* pair, const QString& name) {
    for (const CCompareItemFile* f : pair->m_Files)
        if (f->GetName() == name)
            return f;
    return nullptr;
}

} // namespace

TEST(CompareValues, SizesAndCountsFollowTheSignRule) {
    // An entry "name=size" is a file, and one ending in a slash is a folder without content. The
    // source has 7 files in all, counting those in "both" and "mine".
    auto s = Tree(
        "/s", {"grew=300", "shrank=100", "same=50", "new=10", "both/a=5", "both/b=5", "both/x/", "mine/m=7"});
    // Here "gone", "empty" and "extra" have no source side, which brings the target to 8 files in
    // all.
    auto t = Tree("/t", {"grew=100", "shrank=300", "same=50", "gone=10", "empty=0", "extra=1", "both/a=9",
                         "both/y/", "both/z/", "theirs/q=10", "void/"});
    auto top = PairTrees(*s, *t);
    struct Case {
        const char* name;
        const char* text; // GetSizeDiffText in bytes, grouped
    };
    // Each text is source minus target, with a missing side counted as 0: "grew" is 300 - 100,
    // "gone" is 0 - 10. "empty" is also target-only, but a difference of zero carries no minus
    // sign.
    const Case files[] = {{"grew", "200"}, {"shrank", "-200"}, {"same", "0"},
                          {"new", "10"},   {"gone", "-10"},    {"empty", "0"}};
    for (const Case& c : files) {
        SCOPED_TRACE(c.name);
        const CCompareItemFile* f = FileOf(top.get(), QString::fromUtf8(c.name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetSizeDiffText(SIZEDISP_BYTE, 1), QString::fromUtf8(c.text));
    }
    // Target-only folders: of 10 bytes "-", of 0 bytes without a sign.
    EXPECT_EQ(Child(top.get(), "theirs")->GetSizeDiffText(SIZEDISP_BYTE, 1), "-10");
    EXPECT_EQ(Child(top.get(), "void")->GetSizeDiffText(SIZEDISP_BYTE, 1), "0");
    EXPECT_EQ(Child(top.get(), "mine")->GetSizeDiffText(SIZEDISP_BYTE, 1), "7");
    EXPECT_EQ(Child(top.get(), "theirs")->GetSizeDiffUnitText(SIZEDISP_AUTO, 1), "-10 Bytes");

    const CCompareItemFolder* both = Child(top.get(), "both");
    EXPECT_EQ(both->GetSizeDiffText(SIZEDISP_BYTE, 1), "1");      // 10 - 9
    EXPECT_EQ(both->GetFilesSizeDiffText(SIZEDISP_BYTE, 1), "1"); // direct files alike here
    EXPECT_EQ(both->GetFileCountDiffText(1), "1");                // 2 - 1
    EXPECT_EQ(both->GetFolderCountDiffText(1), "-1");             // 1 - 2
    EXPECT_EQ(both->GetAllFolderCountDiffText(1), "-1");
    EXPECT_EQ(both->GetDiskSizeDiffText(SIZEDISP_BYTE, 1), "4,096"); // two blocks against one
    // The larger side is taken for each value separately: the 2 files come from the source, the 2
    // folders from the target.
    EXPECT_EQ(both->GetFileCountMax(), 2u);
    EXPECT_EQ(both->GetFolderCountMax(), 2u);
    uint64_t size = 0, disk = 0;
    // Size and disk size are both the source's here: 5 + 5 = 10 bytes against 9, and two
    // 4,096-byte blocks against one.
    both->GetFilesSizeMax(size, disk);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(disk, 8192u);
    // Starts at a value that is neither 0 nor 1, so the 0 expected below shows that the call wrote
    // it. The count itself comes back without a sign, and 0 here marks a decrease.
    int increase = -1;
    EXPECT_EQ(top->GetAllFileCountDiff(increase), 1u); // 7 files against 8
    EXPECT_EQ(increase, 0);
    EXPECT_EQ(top->GetAllFileCountDiffText(0), "-1");
}

TEST(CompareValues, PercentageDifferencesUseEachSidesOwnBase) {
    // The source files total 1000 bytes and the target files 400. "a" doubles from 300 to 600
    // bytes, yet its share falls from 75 % to 60 %, so a percentage difference can have the
    // opposite sign to the size difference.
    auto s = Tree("/s", {"a=600", "b=400"});
    auto t = Tree("/t", {"a=300", "c=100"});
    t->m_DiskTotal = 2'000'000; // the target's drive is twice as large
    auto top = PairTrees(*s, *t);
    const CCompareItemFile* a = FileOf(top.get(), "a");
    // Of the direct files: 60 % against 75 %.
    EXPECT_DOUBLE_EQ(a->GetPercentDiff(PERDISP_FOLDER_SIZE), 60.0 - 75.0);
    EXPECT_EQ(a->GetPercentDiffText(PERDISP_FOLDER_SIZE), "-15.00 %");
    // Of each drive: 0.06 % against 0.015 %.
    EXPECT_NEAR(a->GetPercentDiff(PERDISP_DRIVE_CAPACITY), 0.06 - 0.015, 1e-12);
    // Passing the two folder totals, 600 + 400 and 300 + 100, must give the same result as letting
    // the pair find them itself.
    EXPECT_EQ(a->GetPercentDiff(PERDISP_FOLDER_SIZE, 1000, 400), a->GetPercentDiff(PERDISP_FOLDER_SIZE));
    // One side: its own share, or minus it.
    EXPECT_EQ(FileOf(top.get(), "b")->GetPercentDiffText(PERDISP_ANALYZED_SIZE), "40.00 %");
    // "c" is 100 of the target's 400 bytes, and being target-only it shows that 25 % as a loss.
    EXPECT_EQ(FileOf(top.get(), "c")->GetPercentDiffText(PERDISP_ANALYZED_SIZE), "-25.00 %");
    // The top folders are 100 % of themselves on both sides.
    EXPECT_EQ(top->GetPercentDiffText(PERDISP_ANALYZED_SIZE), "0 %");
    EXPECT_EQ(top->GetFilesPercentDiffText(PERDISP_FOLDER_SIZE), "0 %");

    // With nothing but empty folders the share is 0 of 0, which must come out as zero and not as
    // NaN.
    auto zs = Tree("/zs", {"z/"});
    auto zt = Tree("/zt", {"z/"});
    auto zero = PairTrees(*zs, *zt);
    EXPECT_EQ(zero->m_Folders[0]->GetPercentTextMax(PERDISP_FOLDER_SIZE), "0.00 %");
    // The source fills 1000 of 1,000,000 bytes, 0.10 %, and the target 400 of 2,000,000, 0.02 %;
    // the larger is shown.
    EXPECT_EQ(top->GetPercentTextMax(PERDISP_DRIVE_CAPACITY), "0.10 %");
}

TEST(CompareValues, TimesAreTheSameWithinHalfASecond) {
    const COleDateTime t0(45000.5);
    struct Case {
        const char* what;
        COleDateTime a, b;
        bool same;
    };
    // The limit is exclusive: half a second apart already counts as different. The status matters
    // as well as the day value: a valid and a null time holding the same day value differ, and two
    // invalid times differ even when their values are equal.
    const Case cases[] = {
        {"0.4 s apart", t0, COleDateTime(t0.m_dt + 0.4 * kSecond), true},
        {"0.4 s before", t0, COleDateTime(t0.m_dt - 0.4 * kSecond), true},
        // At the epoch the half second is exact in the day values.
        {"exactly half a second", COleDateTime(0.0), COleDateTime(compare::kHalfSecond), false},
        {"two null times", COleDateTime::Null(), COleDateTime::Null(), true},
        {"two invalid times", COleDateTime(1.0, COleDateTime::invalid),
         COleDateTime(1.0, COleDateTime::invalid), false},
        {"valid and null", t0, COleDateTime(t0.m_dt, COleDateTime::null), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compare::IsSameTime(c.a, c.b), c.same);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(compare::IsSameTime(c.b, c.a), c.same);
        // The span text is empty exactly when the times are the same.
        if (c.a.m_status == COleDateTime::valid && c.b.m_status == COleDateTime::valid) {
            EXPECT_EQ(compare::TimeDiffText(c.b, c.a).isEmpty(), c.same);
        }
    }
}

TEST(CompareValues, SpanTextsRoundToTheNearestSecond) {
    const double t0 = 45000.25;
    struct Case {
        double source, target;
        const char* text;
    };
    // A single sign stands in front of the whole text. In the third case 4.6 s rounds up to 5, and
    // half a second rounds up to 1, so a difference that counts never shows as all zeros here.
    const Case cases[] = {
        {compare::kHalfSecond, 0.0, "0日0時間0分1秒"},
        {0.0, compare::kHalfSecond, "-0日0時間0分1秒"},
        {t0 + 1 + (2 * 3600 + 3 * 60 + 4.6) * kSecond, t0, "1日2時間3分5秒"},
        {t0 - 1.5, t0, "-1日12時間0分0秒"},
        {t0 + 0.4 * kSecond, t0, ""},
        // Before the epoch whole days count backwards and the time of day
        // forwards: -1.25 is 1899-12-29 06:00, 18 hours before the epoch.
        {-1.25, 0.0, "-0日18時間0分0秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compare::TimeDiffText(COleDateTime(c.source), COleDateTime(c.target)),
                  QString::fromUtf8(c.text));
    }
    // Subtracting the raw day values would give -1.25. The value -1.25 means one day back and then
    // a quarter day forward, hence -1 + 0.25 = -0.75.
    EXPECT_DOUBLE_EQ(compare::TimeSpanOf(COleDateTime(-1.25), COleDateTime(0.0)).m_span, -0.75);
    EXPECT_FALSE(compare::TimeSpanOf(COleDateTime::Null(), COleDateTime(0.0)).IsValid());
    EXPECT_FALSE(compare::TimeSpanOf(COleDateTime(std::nan("")), COleDateTime(0.0)).IsValid());

    // On pairs: a missing side gives a valid zero span and no text.
    auto s = Tree("/s", {"f=1", "only=1"});
    auto t = Tree("/t", {"f=1"});
    File(*s, "f")->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(t0 + 1));
    File(*t, "f")->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(t0));
    auto top = PairTrees(*s, *t);
    EXPECT_EQ(FileOf(top.get(), "f")->GetLastWriteTimeDiffText(), "1日0時間0分0秒");
    EXPECT_DOUBLE_EQ(FileOf(top.get(), "f")->GetLastWriteTimeDiff().m_span, 1.0);
    EXPECT_TRUE(FileOf(top.get(), "only")->GetLastWriteTimeDiff().IsValid());
    EXPECT_EQ(FileOf(top.get(), "only")->GetLastWriteTimeDiffText(), "");
}

TEST(CompareValues, AttributeChanges) {
    auto s = Tree("/s", {"packed=1", "plain=1", "mixed=1", "ro=1", "same=1"});
    auto t = Tree("/t", {"packed=1", "plain=1", "mixed=1", "same=1"});
    File(*s, "packed")->SetCompressed(0x800);
    File(*t, "plain")->SetCompressed(0x800);
    File(*s, "mixed")->m_Attributes = ITEMATTR_READONLY;
    File(*s, "mixed")->SetCompressed(0x800);
    File(*t, "mixed")->m_Attributes = ITEMATTR_ARCHIVE;
    File(*s, "ro")->m_Attributes = ITEMATTR_READONLY;
    auto top = PairTrees(*s, *t);
    struct Case {
        const char* name;
        int diff;
        const char* text;
    };
    // Each attribute adds its code when only the source has it and subtracts it when only the
    // target has it. "mixed" gains read-only (8) and compression (2) and loses archive (1), giving
    // 9. "ro" has no target side, so it keeps its code but gets no change text.
    const Case cases[] = {{"packed", 2, "+C"},
                          {"plain", -2, "-C"},
                          {"mixed", 8 + 2 - 1, "+R-A+C"},
                          {"ro", 8, ""},
                          {"same", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCompareItemFile* f = FileOf(top.get(), c.name);
        EXPECT_EQ(f->GetAttributeDiff(), c.diff);
        EXPECT_EQ(f->GetAttributeDiffText(), QString::fromUtf8(c.text));
    }
    // A target-only file keeps its code unsigned.
    auto t2 = Tree("/t", {"ro=1"});
    File(*t2, "ro")->m_Attributes = ITEMATTR_READONLY;
    auto s2 = Tree("/s", {});
    auto top2 = PairTrees(*s2, *t2);
    // Unlike a size, this is not negated: a read-only file gives 8 whether it exists only in the
    // source, as "ro" above, or only in the target. The number alone does not tell the side.
    EXPECT_EQ(top2->m_Files[0]->GetAttributeDiff(), 8);
}

TEST(CompareValues, LookupsFindPairsWhateverTheCase) {
    // "Docs" and "docs" are separate folders that differ only in case, and only "Docs" contains
    // "Sub".
    auto s = Tree("/s", {"Docs/Sub/f.TXT=1", "docs/g=1", "only/"});
    auto t = Tree("/t", {"Docs/Sub/f.TXT=1", "theirs/h=1"});
    auto top = PairTrees(*s, *t);
    EXPECT_EQ(top->FindFolder("/s"), top.get());
    const CCompareItemFolder* sub = top->FindFolder("/S/DOCS/sub");
    ASSERT_NE(sub, nullptr);
    // The path comes back in its stored spelling, not as it was asked for.
    EXPECT_EQ(sub->GetFullPath(), "/s/Docs/Sub");
    // An exact path wins over an earlier case twin.
    EXPECT_EQ(top->FindFolder("/s/docs")->GetFullPath(), "/s/docs");
    // Neither twin matches "DOCS" exactly, so the earlier one is taken.
    EXPECT_EQ(top->FindFolder("/s/DOCS")->GetFullPath(), "/s/Docs");
    // The exact match "docs" is a dead end here, as it has no "Sub". The lookup must still reach
    // "Docs/Sub" through the other twin.
    EXPECT_NE(top->FindFile("/s/docs/sub", "F.txt"), nullptr);
    EXPECT_EQ(top->FindFile("/s/Docs/Sub", "missing.txt"), nullptr);
    EXPECT_EQ(top->FindFile("/s/nowhere", "f.TXT"), nullptr);
    // A target-only pair carries the target analysis's path.
    EXPECT_EQ(Child(top.get(), "theirs")->GetFullPath(), "/t/theirs");
    // The search starts at the top pair, whose own path is "/s", yet a path under "/t" must be
    // found too.
    EXPECT_EQ(top->FindFile("/t/theirs", "h")->GetFullPath(), "/t/theirs/h");
}

TEST(CompareValues, ReleasingAComparisonFreesItsPairsAndAnalyses) {
    // ASan watches the frees: the pairs first, then both analyses (loaded
    // comparison) or the target alone (the source is the main window's).
    auto s = Tree("/s", {"a/f=1"});
    auto keep = Tree("/k", {"a/f=1"});
    // Released from its smart pointer because DeleteComparison frees the target; keeping the owner
    // would free it twice. The source stays owned by s, matching the false passed below.
    auto* target = Tree("/t", {"a/f=1"}).release();
    auto* root = new CCompareItemRoot(s->m_RootFolder, target->m_RootFolder);
    // The comparison takes over the pairs, so they are released as well.
    root->m_RootFolder = PairTrees(*s, *target).release();
    DeleteComparison(root, false);
    EXPECT_EQ(s->m_RootFolder->m_Folders.size(), 1u); // the source is untouched

    // With true passed below, both analyses are freed, so neither may keep an owner here.
    auto* source2 = Tree("/s2", {"x=1"}).release();
    auto* target2 = Tree("/t2", {"x=1"}).release();
    auto* loaded = new CCompareItemRoot(source2->m_RootFolder, target2->m_RootFolder);
    loaded->m_RootFolder = PairTrees(*source2, *target2).release();
    DeleteComparison(loaded, true);
    // A null comparison is accepted and nothing is freed.
    DeleteComparison(nullptr, true);
}
