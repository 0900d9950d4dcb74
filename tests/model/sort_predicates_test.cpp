// Sort predicates of folders and files, and the fast file sort that must agree
// with them.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodeSort.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using FolderLess = bool (CItemFolder::*)(const CItemFolder*) const;
using FileLessFn = bool (CItemFile::*)(const CItemFile*) const;

// Two kinds of date without a usable instant. The sorts keep them apart: invalid ones come after
// the valid dates, and null ones after those.
const COleDateTime kInvalid(0.0, COleDateTime::invalid);
const COleDateTime kNull = COleDateTime::Null();

using testtree::AddFile;
using testtree::AddFolder;
using testtree::AllTimes;

// Takes the nodes by value, so the caller's list keeps its order for the next predicate. std::sort
// is not stable, so an expected order is certain only where the predicate itself breaks the ties.
template <class Node, class Less> std::vector<std::string> SortedNames(std::vector<Node*> nodes, Less less) {
    std::sort(nodes.begin(), nodes.end(), [&](const Node* a, const Node* b) { return (a->*less)(b); });
    std::vector<std::string> names;
    for (const Node* n : nodes)
        names.emplace_back(n->GetNameBytes());
    return names;
}

} // namespace

// The names differ within the folder, so a tie on another key, broken by name, leaves exactly one
// right order.
TEST(SortPredicates, FilesOfOneFolder) {
    CItemRoot root("/r");
    CItemFolder* top = root.m_RootFolder;
    // The last two lie before the zero date of 30 December 1899, where the fraction counts forward
    // from midnight although the number is negative: 18:00 on the 29th is -1.75 and 06:00 is
    // -1.25. Comparing the raw numbers would put 18:00 first; the expected order has "f" (06:00)
    // before "e" (18:00).
    const COleDateTime d1(2020, 1, 1, 0, 0, 0), d2(2021, 1, 1, 0, 0, 0), old(1899, 12, 29, 18, 0, 0),
        older(1899, 12, 29, 6, 0, 0);
    // The files are listed out of order for the sorts below. "c" has no owner, and the empty text
    // sorts before "alice" and "bob".
    std::vector<CItemFile*> files = {
        AddFile(top, "d", 10, {.attributes = ITEMATTR_READONLY, .times = AllTimes(d2), .owner = "bob"}),
        AddFile(top, "b", 30, {.times = AllTimes(kNull), .owner = "alice"}),
        AddFile(top, "a", 10, {.attributes = ITEMATTR_HIDDEN, .times = AllTimes(kInvalid), .owner = "bob"}),
        AddFile(top, "c", 20, {.times = AllTimes(d1)}),
        AddFile(top, "e", 20, {.attributes = ITEMATTR_SYSTEM, .times = AllTimes(old), .owner = "alice"}),
        AddFile(top, "f", 5, {.times = AllTimes(older), .owner = "alice"}),
    };
    const struct {
        const char* what;
        FileLessFn less;
        std::vector<std::string> want;
    } cases[] = {
        {"name", &CItemFile::LessByName, {"a", "b", "c", "d", "e", "f"}},
        {"size, ties by name", &CItemFile::LessBySize, {"f", "a", "d", "c", "e", "b"}},
        // valid dates by instant (before the epoch too), then invalid, then null
        {"last write", &CItemFile::LessByLastWrite, {"f", "e", "c", "d", "a", "b"}},
        {"creation", &CItemFile::LessByCreation, {"f", "e", "c", "d", "a", "b"}},
        {"access", &CItemFile::LessByAccess, {"f", "e", "c", "d", "a", "b"}},
        // system 16 + read-only 8 + hidden 4
        {"attribute", &CItemFile::LessByAttribute, {"b", "c", "f", "a", "d", "e"}},
        {"owner, ties by name", &CItemFile::LessByOwner, {"c", "b", "e", "f", "a", "d"}},
    };
    // AllTimes gives a file the same date for its three times, which is why the three date
    // predicates share one expected order.
    for (const auto& c : cases)
        EXPECT_EQ(SortedNames(files, c.less), c.want) << c.what;
}

// Two files share the name "same", so here the folder has to break ties that the name cannot.
TEST(SortPredicates, FilesFromManyFolders) {
    CItemRoot root("/r");
    CItemFolder* x = AddFolder(root.m_RootFolder, "x");
    CItemFolder* y = AddFolder(root.m_RootFolder, "y");
    const COleDateTime d(2022, 5, 5, 5, 5, 5);
    CItemFile* files[] = {AddFile(y, "same", 1, {.times = AllTimes(d), .owner = "o"}),
                          AddFile(x, "same", 1, {.times = AllTimes(d), .owner = "o"}),
                          AddFile(x, "other", 1, {.times = AllTimes(kNull), .owner = "o"}),
                          AddFile(y, "a", 1, {.times = AllTimes(d), .owner = "p"})};
    // The vector is what gets sorted; the array keeps its order, so that files[1] and files[2]
    // still mean /r/x/same and /r/x/other at the end.
    std::vector<CItemFile*> all(std::begin(files), std::end(files));
    // Returns full paths, because the bare names would not tell the two files called "same" apart.
    auto where = [](std::vector<CItemFile*> v, FileLessFn less) {
        std::sort(v.begin(), v.end(), [&](const CItemFile* a, const CItemFile* b) { return (a->*less)(b); });
        std::vector<std::string> out;
        for (const CItemFile* f : v)
            out.push_back(f->GetFullPathBytes());
        return out;
    };
    using V = std::vector<std::string>;
    // The name decides first and the folder second, so "a" leads although it lies in y.
    EXPECT_EQ(where(all, &CItemFile::LessByNameFolder),
              (V{"/r/y/a", "/r/x/other", "/r/x/same", "/r/y/same"}));
    // The folder decides first, so both files of x come before "a" of y.
    EXPECT_EQ(where(all, &CItemFile::LessByFolderName),
              (V{"/r/x/other", "/r/x/same", "/r/y/a", "/r/y/same"}));
    // Equal dates fall back to the name and then the folder: "a" in y precedes "same" in x. The
    // null date puts "other" last.
    EXPECT_EQ(where(all, &CItemFile::LessByLastWriteFolder),
              (V{"/r/y/a", "/r/x/same", "/r/y/same", "/r/x/other"}));
    EXPECT_EQ(where(all, &CItemFile::LessByOwnerFolder),
              (V{"/r/x/other", "/r/x/same", "/r/y/same", "/r/y/a"}));
    // LessByFolder looks at nothing but the folder, so two files of x are equivalent in both
    // directions, whatever their names.
    EXPECT_FALSE(files[1]->LessByFolder(files[2])); // one folder: equivalent
    EXPECT_FALSE(files[2]->LessByFolder(files[1]));
}

TEST(SortPredicates, Folders) {
    CItemRoot root("/r");
    CItemFolder* a = AddFolder(root.m_RootFolder, "a");
    CItemFolder* b = AddFolder(root.m_RootFolder, "b");
    // c lies inside a and holds 7 bytes of its own. If a folder's size took in its subfolders, a
    // would have 107 and come after b with 100, not tie with it.
    CItemFolder* c = AddFolder(a, "c");
    CItemFolder* empty = AddFolder(root.m_RootFolder, "e");
    CItemFolder* zeros = AddFolder(root.m_RootFolder, "d");
    AddFile(a, "f", 100);
    AddFile(b, "f", 50);
    AddFile(b, "g", 50);
    AddFile(c, "f", 7);
    // A folder with a file of 0 bytes and a folder without files both come to 0, so the path has
    // to order them.
    AddFile(zeros, "z", 0);
    // d and e get no time here and keep the zero date, which is valid and earlier than 2000, so
    // they lead the order by last write.
    a->SetTime(model::TIMEKIND_LAST_WRITE, kInvalid);
    b->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(2001, 1, 1, 0, 0, 0));
    c->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(2000, 1, 1, 0, 0, 0));
    std::vector<CItemFolder*> folders = {b, empty, c, zeros, a};
    // direct files only: a 100, b 100 (tie: by path), c 7, d and e 0 (tie: by path)
    EXPECT_EQ(SortedNames(folders, &CItemFolder::LessByFilesSize),
              (std::vector<std::string>{"d", "e", "c", "a", "b"}));
    // Full paths are compared: "/r/a/c" follows its parent "/r/a" and precedes "/r/b", although
    // the name "c" sorts after "b".
    EXPECT_EQ(SortedNames(folders, &CItemFolder::LessByPath),
              (std::vector<std::string>{"a", "c", "b", "d", "e"}));
    // the invalid date of a and the zero dates: valid first by instant, invalid last
    EXPECT_EQ(SortedNames(folders, &CItemFolder::LessByLastWrite),
              (std::vector<std::string>{"d", "e", "c", "b", "a"}));
}

// Random nodes with many equal keys, odd dates and names that differ only in
// case: every predicate must be a strict weak order, and the fast sort must
// give the predicate's order.
TEST(SortPredicates, StrictWeakOrdersAndTheFastSortAgrees) {
    // The fixed seed gives the same nodes on each run of one build, so a failure can be repeated.
    std::mt19937 rng(12345);
    auto pick = [&](auto& v) { return v[rng() % v.size()]; };
    std::vector<std::string> names = {"a",    "A",      "b",  "á", "a.txt",  "A.TXT",
                                      "日本", "にほん", "10", "9", "bad\xff"};
    std::vector<QString> owners = {"", "root", "Root", "ユーザー"};
    // The date 45000.5 appears twice to make real ties. The NaN marked valid is the hard one: it
    // compares false with each number, so a plain < would make it equivalent to both 1 and 2 while
    // 1 < 2, which no strict weak order allows.
    std::vector<COleDateTime> dates = {kNull,
                                       kInvalid,
                                       COleDateTime(0.0, COleDateTime::valid),
                                       COleDateTime(-1.25),
                                       COleDateTime(-1.75),
                                       COleDateTime(45000.5),
                                       COleDateTime(45000.5),
                                       COleDateTime(std::nan(""), COleDateTime::valid)};
    std::vector<int> attrs = {0, ITEMATTR_HIDDEN, ITEMATTR_READONLY};

    CItemRoot root("/r");
    std::vector<CItemFolder*> folders = {root.m_RootFolder};
    for (int i = 0; i < 6; ++i) {
        // The parent is drawn from the folders made so far, the root included, so the depth varies
        // and no cycle can arise.
        auto* f = new CItemFolder(0, pick(names), &root, 1, nullptr, pick(folders));
        f->SetTime(model::TIMEKIND_LAST_WRITE, pick(dates));
        f->SetTime(model::TIMEKIND_CREATION, pick(dates));
        f->SetTime(model::TIMEKIND_LAST_ACCESS, pick(dates));
        f->SetOwner(pick(owners));
        folders.push_back(f);
    }
    std::vector<CItemFile*> files;
    // 28 files share three possible sizes, so at least ten of them have the same one and the
    // tie-breaks are put to work.
    for (int i = 0; i < 28; ++i) {
        CItemFile* f =
            AddFile(pick(folders), pick(names), rng() % 3,
                    {.attributes = pick(attrs), .times = AllTimes(pick(dates)), .owner = pick(owners)});
        // Draws the creation time again, so that it can differ from the other two and the date
        // orders need not coincide.
        f->SetTime(model::TIMEKIND_CREATION, pick(dates));
        files.push_back(f);
    }

    // Tries the rules of a strict weak order on every triple of nodes, 28 * 28 * 28 = 21,952 for
    // the files. std::sort is undefined for a predicate that breaks them, so this runs before the
    // sorts below. A failed ASSERT leaves just this lambda, and the remaining predicates are still
    // checked.
    auto checkOrder = [](const auto& nodes, auto less, const char* what) {
        for (auto* a : nodes) {
            ASSERT_FALSE(less(a, a)) << what << " is reflexive";
            for (auto* b : nodes) {
                if (less(a, b)) {
                    ASSERT_FALSE(less(b, a)) << what << " is not asymmetric";
                }
                for (auto* c : nodes) {
                    if (less(a, b) && less(b, c)) {
                        ASSERT_TRUE(less(a, c)) << what << " is not transitive";
                    }
                    // Two nodes are equivalent when neither is less than the other. If a ties with
                    // b and b with c, then a must tie with c, or groups of equal keys would have
                    // no clear bounds.
                    const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
                    if (ab && bc) {
                        ASSERT_TRUE(!less(a, c) && !less(c, a))
                            << what << ": incomparability is not transitive";
                    }
                }
            }
        }
    };
    const std::pair<const char*, FolderLess> folderPredicates[] = {
        {"folder name", &CItemFolder::LessByName},
        {"folder path", &CItemFolder::LessByPath},
        {"files size", &CItemFolder::LessByFilesSize},
        {"files disk size", &CItemFolder::LessByFilesDiskSize},
        {"folder write", &CItemFolder::LessByLastWrite},
        {"folder write path", &CItemFolder::LessByLastWritePath},
        {"folder creation", &CItemFolder::LessByCreation},
        {"folder creation path", &CItemFolder::LessByCreationPath},
        {"folder access", &CItemFolder::LessByAccess},
        {"folder access path", &CItemFolder::LessByAccessPath},
        {"folder owner", &CItemFolder::LessByOwner},
    };
    // The init-capture makes a variable of its own from the structured binding, which a lambda may
    // capture directly only since C++20.
    for (const auto& [what, less] : folderPredicates)
        checkOrder(
            folders, [less = less](const CItemFolder* a, const CItemFolder* b) { return (a->*less)(b); },
            what);
    // Steps through the enumerators by number, so they must stay contiguous with Name first and
    // OwnerFolder last; an order added behind OwnerFolder would not be visited.
    for (int o = int(EFileOrder::Name); o <= int(EFileOrder::OwnerFolder); ++o) {
        const auto order = EFileOrder(o);
        const std::string what = "file order " + std::to_string(o);
        checkOrder(
            files, [order](const CItemFile* a, const CItemFile* b) { return FileLess(order, a, b); },
            what.c_str());
        // A fresh copy lets each order start from the order of creation and not from the result of
        // the one before.
        std::vector<CItemFile*> sorted = files;
        // The result is held against the predicate and not against a std::sort of the same list,
        // since equivalent files may stand in either order.
        SortFiles(sorted, order);
        EXPECT_TRUE(
            std::is_sorted(sorted.begin(), sorted.end(),
                           [order](const CItemFile* a, const CItemFile* b) { return FileLess(order, a, b); }))
            << what;
        // The third argument asks for descending order. The list comes in already ascending, and
        // read backwards afterwards it must satisfy the same predicate.
        SortFiles(sorted, order, true);
        EXPECT_TRUE(
            std::is_sorted(sorted.rbegin(), sorted.rend(),
                           [order](const CItemFile* a, const CItemFile* b) { return FileLess(order, a, b); }))
            << what << " descending";
    }
}
