#pragma once
// Analyses built in memory with the model's own calls, and the pair tree as
// text, for the comparison tests.
#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace comparetest {

// The folder at the relative path below top ("" is top), made with its
// missing parents when make is set; null when absent.
inline CItemFolder* FolderAt(CItemFolder* top, std::string_view path, bool make) {
    CItemFolder* folder = top;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        CItemFolder* next = nullptr;
        for (CItemFolder* sub : folder->m_Folders)
            if (sub->GetNameBytes() == name)
                next = sub;
        if (!next) {
            if (!make)
                return nullptr;
            next = testtree::AddFolder(folder, name);
        }
        folder = next;
    }
    return folder;
}

// An analysis of topPath from entries below it: "a/b/" is a folder,
// "a/x.txt=12" a file of 12 bytes (size on disk in whole 4 KiB blocks),
// "a/y" a file of 0 bytes. Parents are made as needed, in the order first
// named; totals add up the chain as a scan adds them.
template <class Entries> std::unique_ptr<CItemRoot> TreeOf(std::string_view topPath, const Entries& entries) {
    auto root = std::make_unique<CItemRoot>(topPath);
    root->m_DiskTotal = 1'000'000;
    root->m_DiskUsed = 500'000;
    for (std::string_view entry : entries) {
        if (!entry.empty() && entry.back() == '/') {
            FolderAt(root->m_RootFolder, entry.substr(0, entry.size() - 1), true);
            continue;
        }
        uint64_t size = 0;
        const size_t eq = entry.find('=');
        if (eq != std::string_view::npos) {
            size = std::stoull(std::string(entry.substr(eq + 1)));
            entry = entry.substr(0, eq);
        }
        const size_t slash = entry.rfind('/');
        CItemFolder* folder = slash == std::string_view::npos
                                  ? root->m_RootFolder
                                  : FolderAt(root->m_RootFolder, entry.substr(0, slash), true);
        testtree::AddFile(folder, slash == std::string_view::npos ? entry : entry.substr(slash + 1), size,
                          {.cluster = 4096, .times = {}}); // the zero date, as a bare node has
    }
    return root;
}

inline std::unique_ptr<CItemRoot> Tree(std::string_view topPath,
                                       std::initializer_list<std::string_view> entries) {
    return TreeOf(topPath, entries);
}

inline CItemFolder* Folder(CItemRoot& root, std::string_view path) {
    return FolderAt(root.m_RootFolder, path, false);
}

inline CItemFile* File(CItemRoot& root, std::string_view path) {
    const size_t slash = path.rfind('/');
    CItemFolder* folder =
        slash == std::string_view::npos ? root.m_RootFolder : Folder(root, path.substr(0, slash));
    if (!folder)
        return nullptr;
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (CItemFile* f : folder->m_Files)
        if (f->GetNameBytes() == name)
            return f;
    return nullptr;
}

// A comparison whose pairs go with it (the analyses stay with their owners).
struct PairsDeleter {
    void operator()(CCompareItemRoot* root) const {
        delete root->m_RootFolder;
        delete root;
    }
};
using ComparisonPtr = std::unique_ptr<CCompareItemRoot, PairsDeleter>;

template <class Node> std::string SideName(const Node* n) {
    return n ? std::string(n->GetNameBytes()) : std::string("-");
}

// The pair tree as text, one pair a line in vector order, indented by depth:
// folders "source|target/", files "source|target", "-" for a missing side.
inline std::string Describe(const CCompareItemFolder* pair, int depth = 0) {
    std::string out(size_t(depth) * 2, ' ');
    out += SideName(pair->m_Source) + "|" + SideName(pair->m_Target) + "/\n";
    for (const CCompareItemFile* f : pair->m_Files)
        out += std::string(size_t(depth + 1) * 2, ' ') + SideName(f->m_Source) + "|" + SideName(f->m_Target) +
               "\n";
    for (const CCompareItemFolder* sub : pair->m_Folders)
        out += Describe(sub, depth + 1);
    return out;
}

// The invariants of a pair tree: every pair has a side, its sides are
// children of the parent pair's sides and have its parent pair as parent, and
// no node is in two pairs. With complete, every node below the two compared
// folders is in a pair.
inline void ExpectConsistent(const CCompareItemFolder* top, bool complete) {
    std::set<const void*> seen;
    size_t sourceNodes = 0, targetNodes = 0, pairedSource = 0, pairedTarget = 0;
    const auto count = [](const CItemFolder* f, size_t& n, auto& self) -> void {
        if (!f)
            return;
        n += f->m_Files.size();
        for (const CItemFolder* sub : f->m_Folders) {
            ++n;
            self(sub, n, self);
        }
    };
    count(top->m_Source, sourceNodes, count);
    count(top->m_Target, targetNodes, count);
    const auto walk = [&](const CCompareItemFolder* pair, auto& self) -> void {
        for (const CCompareItemFile* f : pair->m_Files) {
            EXPECT_TRUE(f->m_Source || f->m_Target);
            EXPECT_EQ(f->m_Parent, pair);
            if (f->m_Source) {
                EXPECT_EQ(f->m_Source->m_Parent, pair->m_Source);
                EXPECT_TRUE(seen.insert(f->m_Source).second) << "paired twice: " << SideName(f->m_Source);
                ++pairedSource;
            }
            if (f->m_Target) {
                EXPECT_EQ(f->m_Target->m_Parent, pair->m_Target);
                EXPECT_TRUE(seen.insert(f->m_Target).second) << "paired twice: " << SideName(f->m_Target);
                ++pairedTarget;
            }
        }
        for (const CCompareItemFolder* sub : pair->m_Folders) {
            EXPECT_TRUE(sub->m_Source || sub->m_Target);
            EXPECT_EQ(sub->m_Parent, pair);
            if (sub->m_Source) {
                EXPECT_EQ(sub->m_Source->m_Parent, pair->m_Source);
                EXPECT_TRUE(seen.insert(sub->m_Source).second) << "paired twice: " << SideName(sub->m_Source);
                ++pairedSource;
            }
            if (sub->m_Target) {
                EXPECT_EQ(sub->m_Target->m_Parent, pair->m_Target);
                EXPECT_TRUE(seen.insert(sub->m_Target).second) << "paired twice: " << SideName(sub->m_Target);
                ++pairedTarget;
            }
            self(sub, self);
        }
    };
    walk(top, walk);
    if (complete) {
        EXPECT_EQ(pairedSource, sourceNodes);
        EXPECT_EQ(pairedTarget, targetNodes);
    }
}

} // namespace comparetest
