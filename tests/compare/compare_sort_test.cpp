// The compare lists' sort predicates: every one is a strict weak order for
// every column and direction over rows of all three kinds (both sides, the
// current analysis alone, the saved analysis alone), descending is the exact
// reverse, and the orders the lists promise.
#include "CompareTestSupport.h"

#include "compare/ComparePairing.h"
#include "compare/CompareSort.h"
#include "model/Units.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using namespace comparetest;

namespace {

template <class Row> using Less = std::function<bool(const Row*, const Row*)>;

// The four laws of a strict weak order over every triple of rows.
template <class Row> void ExpectStrictWeakOrder(const std::vector<Row*>& rows, const Less<Row>& less) {
    const auto equiv = [&](const Row* a, const Row* b) { return !less(a, b) && !less(b, a); };
    for (const Row* a : rows) {
        ASSERT_FALSE(less(a, a)) << "irreflexive: " << a->GetName().toStdString();
        for (const Row* b : rows) {
            if (less(a, b)) {
                ASSERT_FALSE(less(b, a))
                    << "asymmetric: " << a->GetName().toStdString() << " " << b->GetName().toStdString();
            }
            for (const Row* c : rows) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c))
                        << "transitive: " << a->GetName().toStdString() << " < " << b->GetName().toStdString()
                        << " < " << c->GetName().toStdString();
                }
                if (equiv(a, b) && equiv(b, c)) {
                    ASSERT_TRUE(equiv(a, c)) << "incomparability transitive";
                }
            }
        }
    }
}

template <class Row>
void ExpectOrdersForAllColumns(const std::vector<Row*>& rows, int lastColumn,
                               bool (*predicate)(const Row*, const Row*, const CCompareSortOrder&)) {
    for (int column = 0; column <= lastColumn + 1; ++column) {
        for (int base : {PERDISP_DRIVE_CAPACITY, PERDISP_FOLDER_SIZE}) {
            SCOPED_TRACE("column " + std::to_string(column) + " base " + std::to_string(base));
            const CCompareSortOrder up(column, 1, base), down(column, 0, base);
            ExpectStrictWeakOrder<Row>(rows, [&](const Row* a, const Row* b) { return predicate(a, b, up); });
            for (const Row* a : rows)
                for (const Row* b : rows)
                    ASSERT_EQ(predicate(a, b, down), predicate(b, a, up)) << "descending is the reverse";
            if (column > lastColumn) { // out of range: no order at all
                for (const Row* a : rows)
                    for (const Row* b : rows)
                        ASSERT_FALSE(predicate(a, b, up));
            }
        }
    }
}

struct Rows {
    std::unique_ptr<CItemRoot> source, target;
    std::unique_ptr<CCompareItemFolder> top;
    std::vector<CCompareItemFolder*> folders;
    std::vector<CCompareItemFile*> files;
};

// Rows of every kind with ties, equal keys across kinds, and times that are
// valid, null and invalid.
Rows MakeRows() {
    Rows r;
    r.source = Tree("/s", {"grew/a=30", "shrank/a=5", "same/a=10", "eq/a=10", "mine/a=8", "Mine2/a=3",
                           "big=900", "up=20", "down=5", "flat=7", "alone=8", "alone2=30", "tie=7"});
    r.target = Tree("/t", {"grew/a=10", "shrank/a=20", "same/a=10", "eq/a=10", "theirs/a=12", "void/",
                           "big=100", "up=10", "down=50", "flat=7", "gone=12", "gone0=0", "tie=7"});
    const COleDateTime times[] = {COleDateTime(45000.0), COleDateTime::Null(),
                                  COleDateTime(1.0, COleDateTime::invalid), COleDateTime(45001.5)};
    int k = 0;
    for (CItemRoot* root : {r.source.get(), r.target.get()}) {
        for (CItemFolder* f : root->m_RootFolder->m_Folders)
            f->SetTime(model::TIMEKIND_LAST_WRITE, times[k++ % 4]);
        for (CItemFile* f : root->m_RootFolder->m_Files) {
            f->SetTime(model::TIMEKIND_LAST_WRITE, times[k++ % 4]);
            f->SetTime(model::TIMEKIND_CREATION, times[(k + 1) % 4]);
            f->m_Attributes = uint8_t(k % 3 == 0 ? ITEMATTR_READONLY : 0);
        }
    }
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    CompareFolderTree(nullptr, top, r.source->m_RootFolder, r.target->m_RootFolder, context);
    r.top.reset(top);
    r.folders.assign(top->m_Folders.begin(), top->m_Folders.end());
    r.files.assign(top->m_Files.begin(), top->m_Files.end());
    return r;
}

template <class Row>
std::vector<std::string> Sorted(std::vector<Row*> rows, const CCompareSortOrder& order,
                                bool (*predicate)(const Row*, const Row*, const CCompareSortOrder&)) {
    std::sort(rows.begin(), rows.end(), [&](const Row* a, const Row* b) { return predicate(a, b, order); });
    std::vector<std::string> names;
    for (const Row* row : rows)
        names.push_back(row->GetName().toStdString());
    return names;
}

} // namespace

TEST(CompareSort, EveryPredicateIsAStrictWeakOrder) {
    const Rows r = MakeRows();
    ASSERT_EQ(r.folders.size(), 8u);
    ASSERT_EQ(r.files.size(), 9u);
    {
        SCOPED_TRACE("CompareCompFolderItems");
        ExpectOrdersForAllColumns<CCompareItemFolder>(r.folders, COL_CDIR_ACCESSED, &CompareCompFolderItems);
    }
    {
        SCOPED_TRACE("CompareCompFolderDiffItems");
        ExpectOrdersForAllColumns<CCompareItemFolder>(r.folders, COL_CDIR_ACCESSED,
                                                      &CompareCompFolderDiffItems);
    }
    {
        SCOPED_TRACE("CompareCompFileItems");
        ExpectOrdersForAllColumns<CCompareItemFile>(r.files, COL_CFILE_ACCESSED, &CompareCompFileItems);
    }
    {
        SCOPED_TRACE("CompareCompFileDiffItems");
        ExpectOrdersForAllColumns<CCompareItemFile>(r.files, COL_CFILE_ACCESSED, &CompareCompFileDiffItems);
    }
    {
        SCOPED_TRACE("CompareCompFindItems");
        ExpectOrdersForAllColumns<CCompareItemFile>(r.files, COL_CFIND_ACCESSED, &CompareCompFindItems);
    }
}

TEST(CompareSort, SideBySideGivesEachKindOfPairAFixedPlace) {
    // By the rule of comparing whichever sides two rows share, these three
    // would cycle on the size: both (5 | 1) after alone (3 | -) by source,
    // before gone (- | 4) by target, and gone before alone as target-only.
    auto s = Tree("/s", {"both=5", "alone=3"});
    auto t = Tree("/t", {"both=1", "gone=4"});
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    CompareFolderTree(nullptr, top, s->m_RootFolder, t->m_RootFolder, context);
    std::unique_ptr<CCompareItemFolder> owned(top);
    const std::vector<CCompareItemFile*> rows(top->m_Files.begin(), top->m_Files.end());
    EXPECT_EQ(Sorted(rows, CCompareSortOrder(3, 1), &CompareCompFileItems),
              (std::vector<std::string>{"gone", "alone", "both"}));
    EXPECT_EQ(Sorted(rows, CCompareSortOrder(3, 0), &CompareCompFileItems),
              (std::vector<std::string>{"both", "alone", "gone"}));
    // The name column orders all of them by name.
    EXPECT_EQ(Sorted(rows, CCompareSortOrder(0, 1), &CompareCompFileItems),
              (std::vector<std::string>{"alone", "both", "gone"}));
}

TEST(CompareSort, TargetOnlyRowsComeFirstForEveryKeyColumn) {
    const Rows r = MakeRows();
    for (int column = 1; column <= COL_CDIR_ACCESSED; ++column) {
        const std::vector<std::string> names =
            Sorted(r.folders, CCompareSortOrder(column, 1), &CompareCompFolderItems);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 2),
                  (std::set<std::string>{"theirs", "void"}))
            << column;
    }
    // Equal sizes of two source sides stand in name order.
    const std::vector<std::string> bySize =
        Sorted(r.folders, CCompareSortOrder(3, 1), &CompareCompFolderItems);
    EXPECT_EQ(bySize,
              (std::vector<std::string>{"void", "theirs", "Mine2", "shrank", "mine", "eq", "same", "grew"}));
}

TEST(CompareSort, DifferencesRunFromTheLargestDecreaseToTheLargestIncrease) {
    const Rows r = MakeRows();
    // Folders by size difference: shrank -15, theirs -12, three of 0 (the
    // empty target-only folder counts as +0) by name, then the increases.
    EXPECT_EQ(Sorted(r.folders, CCompareSortOrder(3, 1), &CompareCompFolderDiffItems),
              (std::vector<std::string>{"shrank", "theirs", "eq", "same", "void", "Mine2", "mine", "grew"}));
    // Files by size difference: down -45, gone -12, flat, gone0 and tie of 0
    // by name, then alone +8, up +10, alone2 +30, big +800.
    EXPECT_EQ(
        Sorted(r.files, CCompareSortOrder(3, 1), &CompareCompFileDiffItems),
        (std::vector<std::string>{"down", "gone", "flat", "gone0", "tie", "alone", "up", "alone2", "big"}));
}

TEST(CompareSort, TheGraphColumnIgnoresTheSignOfThePercentageChange) {
    auto s = Tree("/s", {"a=10", "b=60", "c=30"}); // 10 %, 60 %, 30 % of the direct files
    auto t = Tree("/t", {"a=50", "b=20", "c=30"}); // 50 %, 20 %, 30 %
    CCompareContext context;
    CCompareItemFolder* top = nullptr;
    CompareFolderTree(nullptr, top, s->m_RootFolder, t->m_RootFolder, context);
    std::unique_ptr<CCompareItemFolder> owned(top);
    const std::vector<CCompareItemFile*> rows(top->m_Files.begin(), top->m_Files.end());
    // a -40, b +40, c 0.
    EXPECT_EQ(Sorted(rows, CCompareSortOrder(2, 1, PERDISP_FOLDER_SIZE), &CompareCompFileDiffItems),
              (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(Sorted(rows, CCompareSortOrder(1, 1, PERDISP_FOLDER_SIZE), &CompareCompFileDiffItems),
              (std::vector<std::string>{"c", "a", "b"}));
}

// The fast sorts of the lists give their predicates' orders for every column,
// both directions and both bases: the sibling pairs (whose name ranks the
// pairs keep between sorts) and the find rows from many folders, which keep
// their order where they tie, as a stable sort would.
TEST(CompareSort, FastSortsGiveThePredicatesOrders) {
    const Rows r = MakeRows();
    std::vector<CCompareItemFile*> found;
    std::vector<CCompareItemFolder*> pending{r.top.get()};
    while (!pending.empty()) {
        CCompareItemFolder* f = pending.back();
        pending.pop_back();
        found.insert(found.end(), f->m_Files.begin(), f->m_Files.end());
        pending.insert(pending.end(), f->m_Folders.begin(), f->m_Folders.end());
    }
    ASSERT_GT(found.size(), r.files.size());
    const auto names = [](const auto& rows) {
        std::vector<std::string> out;
        for (const auto* row : rows)
            out.push_back(row->GetName().toStdString());
        return out;
    };
    for (int column = 0; column <= COL_CDIR_ACCESSED + 1; ++column)
        for (int ascending : {1, 0})
            for (int base : {PERDISP_DRIVE_CAPACITY, PERDISP_FOLDER_SIZE}) {
                SCOPED_TRACE("column " + std::to_string(column) + (ascending ? " up" : " down") + " base " +
                             std::to_string(base));
                const CCompareSortOrder order(column, ascending, base);
                for (bool diff : {false, true}) {
                    SCOPED_TRACE(diff ? "differences" : "side by side");
                    auto folderLess = diff ? &CompareCompFolderDiffItems : &CompareCompFolderItems;
                    std::vector<CCompareItemFolder*> folders(r.folders.rbegin(), r.folders.rend());
                    const std::vector<CCompareItemFolder*> before = folders;
                    SortCompFolderItems(folders.data(), folders.size(), order, diff);
                    if (column > COL_CDIR_ACCESSED) {
                        EXPECT_EQ(folders, before);
                    }
                    EXPECT_TRUE(std::is_sorted(folders.begin(), folders.end(), [&](auto* a, auto* b) {
                        return folderLess(a, b, order);
                    })) << testing::PrintToString(names(folders));

                    auto fileLess = diff ? &CompareCompFileDiffItems : &CompareCompFileItems;
                    std::vector<CCompareItemFile*> files(r.files.rbegin(), r.files.rend());
                    SortCompFileItems(files.data(), files.size(), order, diff);
                    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(), [&](auto* a, auto* b) {
                        return fileLess(a, b, order);
                    })) << testing::PrintToString(names(files));
                }
                std::vector<CCompareItemFile*> rows = found, stable = found;
                SortCompFindItems(rows, order);
                std::stable_sort(stable.begin(), stable.end(),
                                 [&](auto* a, auto* b) { return CompareCompFindItems(a, b, order); });
                EXPECT_EQ(rows, stable) << testing::PrintToString(names(rows));
            }
}
