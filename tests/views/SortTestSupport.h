#pragma once
// Helpers of the sort-predicate tests of the main lists (tests/views) and of
// the analysis lists (tests/analysis): rows with chosen keys, the order a
// predicate gives for a sort request, each column checked ascending, as the
// exact reverse descending and against a fast sort, the strict-weak-order
// check, and the two shared fixtures (random rows with many ties and odd
// dates; a list big enough for the parallel sort).
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/ItemRoot.h"
#include "model/SortState.h"
#include "platform/FileAttributes.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace sorttest {

inline const COleDateTime kInvalid(0.0, COleDateTime::invalid);
inline const COleDateTime kNull = COleDateTime::Null();
inline const COleDateTime d1(2020, 1, 1, 0, 0, 0), d2(2021, 6, 1, 12, 0, 0);

// A file with the given size on disk and attributes, added through the shared
// tree builder so that the folders above count it.
inline CItemFile* AddFile(CItemFolder* parent, const std::string& name, uint64_t size, uint64_t diskSize = 0,
                          uint32_t attributes = 0) {
    return testtree::AddFile(parent, name, size, {.disk = diskSize, .attributes = int(attributes)});
}
using testtree::AddFolder;

template <class Node> void SetTimes(Node* f, COleDateTime write, COleDateTime creation, COleDateTime access) {
    f->SetTime(model::TIMEKIND_LAST_WRITE, write);
    f->SetTime(model::TIMEKIND_CREATION, creation);
    f->SetTime(model::TIMEKIND_LAST_ACCESS, access);
}

// prefix followed by n (operator+ on a literal trips a false -Wrestrict of GCC 12).
inline std::string Numbered(const char* prefix, unsigned n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

template <class T> std::string Label(const T* row) {
    if constexpr (std::is_same_v<T, CItemFolder> || std::is_same_v<T, CItemFile>)
        return std::string(row->GetNameBytes());
    else if constexpr (std::is_same_v<T, CItemExt>)
        return row->m_Ext.toStdString();
    else if constexpr (std::is_same_v<T, CItemPeriod>)
        return row->m_Period.toStdString();
    else
        return row->m_File->GetFullPathBytes();
}

using Names = std::vector<std::string>;

template <class T> Names Labels(const std::vector<T*>& rows) {
    Names out;
    for (const T* r : rows)
        out.push_back(Label(r));
    return out;
}

template <class T, class Less> Names Sorted(std::vector<T*> rows, Less less) {
    std::sort(rows.begin(), rows.end(), less);
    return Labels(rows);
}

template <class T> using Predicate = bool (*)(const CSortState&, const T*, const T*);
template <class T> using FastSort = void (*)(std::vector<T*>&, const CSortState&);

struct ColumnCase {
    int column;
    Names ascending;
};

// For every case: the predicate's order ascending, its exact reverse
// descending, and the fast sort (when given) agreeing in both directions.
template <class T>
void CheckColumns(const std::vector<T*>& rows, std::type_identity_t<Predicate<T>> less,
                  std::type_identity_t<FastSort<T>> fast, std::initializer_list<ColumnCase> cases) {
    for (const ColumnCase& c : cases) {
        EXPECT_EQ(Sorted(rows, std::bind_front(less, CSortState{c.column, true})), c.ascending)
            << "column " << c.column;
        const Names descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Sorted(rows, std::bind_front(less, CSortState{c.column, false})), descending)
            << "column " << c.column << " descending";
        if (!fast)
            continue;
        for (bool ascending : {true, false}) {
            std::vector<T*> sorted(rows.rbegin(), rows.rend());
            fast(sorted, CSortState{c.column, ascending});
            EXPECT_EQ(Labels(sorted), ascending ? c.ascending : descending)
                << "fast sort, column " << c.column << (ascending ? "" : " descending");
        }
    }
}

// The predicate, on every column from -1 to columns and in both directions, is
// a strict weak order over rows: irreflexive, asymmetric, transitive, and its
// ties transitive.
template <class T, class Less>
void CheckStrictWeakOrder(const std::vector<T*>& rows, Less predicate, int columns, const char* what) {
    for (int column = -1; column <= columns; ++column) {
        for (bool ascending : {true, false}) {
            auto less = std::bind_front(predicate, CSortState{column, ascending});
            for (T* a : rows) {
                ASSERT_FALSE(less(a, a)) << what << " column " << column;
                for (T* b : rows) {
                    const bool ab = less(a, b), ba = less(b, a);
                    ASSERT_FALSE(ab && ba) << what << " column " << column;
                    for (T* c : rows) {
                        if (ab && less(b, c)) {
                            ASSERT_TRUE(less(a, c)) << what << " not transitive, column " << column;
                        }
                        if (!ab && !ba && !less(b, c) && !less(c, b)) {
                            ASSERT_TRUE(!less(a, c) && !less(c, a))
                                << what << " ties not transitive, column " << column;
                        }
                    }
                }
            }
        }
    }
}

// Random folders and files with many equal keys, names that collate alike,
// and odd dates (null, invalid, before the epoch, a "valid" NaN).
struct OddRows {
    CItemRoot root{"/r"};
    std::vector<CItemFolder*> folders;
    std::vector<CItemFile*> files;

    OddRows() {
        std::mt19937 rng(99);
        auto pick = [&](const auto& v) { return v[rng() % v.size()]; };
        const std::vector<std::string> names = {"a", "A", "b", "á", "日本", "にほん", "10", "9"};
        const std::vector<QString> owners = {"", "root", "Root"};
        const std::vector<COleDateTime> dates = {
            kNull, kInvalid, d1, d2, COleDateTime(-1.25), COleDateTime(std::nan(""), COleDateTime::valid)};
        for (int i = 0; i < 9; ++i) {
            CItemFolder* parent = folders.empty() ? root.m_RootFolder : pick(folders);
            auto* f = new CItemFolder(0, pick(names), &root, parent->GetLevel() + 1, nullptr, parent);
            SetTimes(f, pick(dates), pick(dates), pick(dates));
            f->SetOwner(pick(owners));
            f->m_Size = rng() % 3;
            folders.push_back(f);
        }
        for (int i = 0; i < 12; ++i) {
            CItemFile* f = AddFile(pick(folders), pick(names), rng() % 3, rng() % 2,
                                   rng() % 2 ? platform::FILE_ATTRIBUTE_HIDDEN : 0);
            SetTimes(f, pick(dates), pick(dates), pick(dates));
            f->SetOwner(pick(owners));
            files.push_back(f);
        }
    }
};

// 70,000 folders (enough for the parallel sort) and 3,000 files in four of
// them, with many ties.
struct BigRows {
    CItemRoot root{"/big"};
    std::vector<CItemFolder*> folders;
    std::vector<CItemFile*> files;

    BigRows() {
        std::mt19937 rng(5);
        for (int i = 0; i < 70000; ++i) {
            auto* f =
                new CItemFolder(0, Numbered("/big/n", rng() % 20000), &root, 1, nullptr, root.m_RootFolder);
            f->m_Size = rng() % 50;
            f->SetOwner(rng() % 2 ? "a" : "b");
            f->SetTime(model::TIMEKIND_LAST_WRITE, rng() % 3 ? COleDateTime(double(rng() % 40)) : kNull);
            folders.push_back(f);
        }
        for (int i = 0; i < 3000; ++i)
            files.push_back(AddFile(folders[rng() % 4], Numbered("f", rng() % 300), rng() % 10, rng() % 3));
    }
};

} // namespace sorttest
