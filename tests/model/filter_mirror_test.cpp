// The name-filter mirror and the grouping records.
#include "model/FilterItemFolder.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using testtree::AddFile;
using testtree::AddFolder;

// /r: top.txt 1 | a (reparse): a.txt 100, b.doc 200 | a/deep: x.TXT 10, y 20 | empty
struct Fixture {
    // The root comes first because the folder initializers below attach to it. The order of the
    // folders also counts: tests reach a as m_Folders[0] of the top folder.
    CItemRoot root{"/r"};
    // The flag is set so that ExpectShape can show that the mirror of a reparse folder is not
    // itself marked as one.
    CItemFolder* a = AddFolder(root.m_RootFolder, "a", {.flags = FOLDERFLAG_REPARSE});
    CItemFolder* deep = AddFolder(a, "deep");
    CItemFolder* empty = AddFolder(root.m_RootFolder, "empty");
    Fixture() {
        root.m_DiskTotal = 1000;
        root.m_DiskUsed = 500;
        root.m_Time = COleDateTime(2024, 2, 29, 12, 0, 0);
        // The sizes add up to 1 + 100 + 200 + 10 + 20 = 331, the total the tests expect at the
        // top. Within a, a.txt is added before b.doc, and tests index them as 0 and 1.
        AddFile(root.m_RootFolder, "top.txt", 1, {.cluster = 4096});
        AddFile(a, "a.txt", 100, {.cluster = 4096});
        AddFile(a, "b.doc", 200, {.cluster = 4096});
        AddFile(deep, "x.TXT", 10, {.cluster = 4096});
        AddFile(deep, "y", 20, {.cluster = 4096});
        // Only this folder gets an owner and a write time, so copying them is tested with values
        // that differ from those of its neighbours.
        a->SetOwner(QStringLiteral("someone"));
        a->SetTime(model::TIMEKIND_LAST_WRITE, COleDateTime(2020, 1, 2, 3, 4, 5));
    }
};

// Every mirror folder against its real folder, in the same places.
void ExpectShape(const CItemFolder* real, const CItemFolder* mirror) {
    // Walks both trees in step, calling itself for each pair of subfolders. The counts are
    // asserted before the loop because it indexes both lists with one i, and a shorter mirror
    // would be read past its end.
    ASSERT_EQ(mirror->GetRealFolder(), real);
    EXPECT_EQ(mirror->GetNameBytes(), real->GetNameBytes());
    EXPECT_EQ(mirror->GetLevel(), real->GetLevel());
    EXPECT_FALSE(mirror->IsReparse());
    EXPECT_EQ(mirror->m_FolderCount, real->m_FolderCount);
    EXPECT_EQ(mirror->GetOwner(), real->GetOwner());
    EXPECT_EQ(mirror->GetLastWriteTime(), real->GetLastWriteTime());
    ASSERT_EQ(mirror->m_Folders.size(), real->m_Folders.size());
    for (size_t i = 0; i < real->m_Folders.size(); ++i) {
        EXPECT_EQ(mirror->m_Folders[i]->m_Parent, mirror);
        ExpectShape(real->m_Folders[i], mirror->m_Folders[i]);
    }
}

} // namespace

TEST(FilterMirror, KeepsMatchingFilesAndEveryFolder) {
    // Folders without a match are left out of the map but must still be in the mirror, with no
    // files. "*.txt" takes 1 + 100 + 10 = 111 bytes, so x.TXT matches whatever its case. "?.DOC ;
    // y" takes 200 + 20 = 220, so blanks around the semicolon do not count. "a*;*.doc" stops at
    // 100 + 200 = 300: folder a fits the first pattern, yet that brings in nothing from deep.
    const struct {
        const char* pattern;
        std::map<std::string, std::vector<std::string>> files; // folder name -> files
        uint64_t topSize;
    } cases[] = {
        {"*.txt", {{"/r", {"top.txt"}}, {"a", {"a.txt"}}, {"deep", {"x.TXT"}}}, 111},
        {"?.DOC ; y", {{"a", {"b.doc"}}, {"deep", {"y"}}}, 220},
        {"a*;*.doc", {{"a", {"a.txt", "b.doc"}}}, 300},
        {"*", {{"/r", {"top.txt"}}, {"a", {"a.txt", "b.doc"}}, {"deep", {"x.TXT", "y"}}}, 331},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Each pattern gets new files, because building a mirror writes m_FilterParent into the
        // real ones.
        Fixture fx;
        std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(fx.root, QString::fromUtf8(c.pattern)));
        EXPECT_EQ(mirror->m_DiskTotal, 1000u);
        EXPECT_EQ(mirror->m_DiskUsed, 500u);
        EXPECT_EQ(mirror->m_Time, fx.root.m_Time);
        ExpectShape(fx.root.m_RootFolder, mirror->m_RootFolder);
        EXPECT_EQ(mirror->m_RootFolder->m_Size, c.topSize);
        // Folders still to be checked. The order of the visit does not matter, as each folder is
        // compared only with its own files and direct subfolders.
        std::vector<const CItemFolder*> pending{mirror->m_RootFolder};
        while (!pending.empty()) {
            const CItemFolder* m = pending.back();
            pending.pop_back();
            EXPECT_EQ(m->m_Root, mirror.get());
            std::vector<std::string> names;
            // A folder's size must cover the matches in its whole subtree. For "*.txt" deep has
            // 10, a has 100 + 10 = 110 and the top has 1 + 110 = 111.
            uint64_t size = m->m_Size, below = 0;
            for (const CItemFile* f : m->m_Files) {
                names.emplace_back(f->GetNameBytes());
                EXPECT_EQ(f->m_FilterParent, m);            // shown in the mirror folder
                EXPECT_EQ(f->m_Parent, m->GetRealFolder()); // still in the real one
                below += f->m_Size;
            }
            for (const CItemFolder* s : m->m_Folders) {
                below += s->m_Size;
                pending.push_back(s);
            }
            EXPECT_EQ(size, below) << m->GetNameBytes();
            const auto it = c.files.find(std::string(m->GetNameBytes()));
            EXPECT_EQ(names, it == c.files.end() ? std::vector<std::string>{} : it->second)
                << m->GetNameBytes();
        }
        // The real tree is untouched, before and after the mirror goes.
        EXPECT_EQ(fx.root.m_RootFolder->m_Size, 331u);
        // The mirror lists the same file objects as the real tree, so destroying it must not
        // delete them.
        mirror.reset();
        EXPECT_EQ(fx.root.m_RootFolder->m_Size, 331u);
        EXPECT_EQ(fx.a->m_Files.size(), 2u);
        EXPECT_EQ(fx.a->m_Files[0]->GetNameBytes(), "a.txt");
    }
}

TEST(FilterMirror, AFileLeftOutPointsIntoNoEarlierMirror) {
    Fixture fx;
    std::unique_ptr<CItemRoot> first(BuildFilterMirror(fx.root, QStringLiteral("*.txt")));
    CItemFile* aTxt = fx.a->m_Files[0];
    CItemFile* bDoc = fx.a->m_Files[1];
    EXPECT_EQ(aTxt->m_FilterParent, first->m_RootFolder->m_Folders[0]);
    EXPECT_EQ(bDoc->m_FilterParent, nullptr);
    // The first mirror is freed before the second is built. From here until that build a.txt still
    // has the old address in m_FilterParent, so the build must also reset the files it leaves out.
    first.reset();
    std::unique_ptr<CItemRoot> second(BuildFilterMirror(fx.root, QStringLiteral("*.doc")));
    EXPECT_EQ(aTxt->m_FilterParent, nullptr); // not left at the freed folder
    EXPECT_EQ(bDoc->m_FilterParent, second->m_RootFolder->m_Folders[0]);
}

TEST(FilterMirror, NeverEmptiesTheRealFiles) {
    Fixture fx;
    std::unique_ptr<CItemRoot> mirror(BuildFilterMirror(fx.root, QStringLiteral("*")));
    CItemFolder* ma = mirror->m_RootFolder->m_Folders[0];
    EXPECT_TRUE(ma->IsMirror());
    EXPECT_FALSE(fx.a->IsMirror());
    // Both lists hold the same two files, so emptying the mirror folder would take them away from
    // the real one.
    ma->DeleteContents(); // a re-analysis must go through GetRealFolder(): refused here
    EXPECT_EQ(ma->m_Files.size(), 2u);
    EXPECT_EQ(ma->GetRealFolder()->m_Files.size(), 2u);
}

TEST(GroupingRecords, ExtensionsCapacityAndTooltip) {
    Fixture fx;
    std::map<QString, std::unique_ptr<CItemExt>> groups;
    for (CItemFolder* f : {fx.root.m_RootFolder, fx.a, fx.deep}) {
        for (const CItemFile* file : f->m_Files) {
            // A reference to the map's slot: operator[] creates an empty pointer for a new key,
            // and the assignment below fills it in place.
            auto& g = groups[GetExtension(*file)];
            if (!g)
                g = std::make_unique<CItemExt>(GetExtension(*file));
            g->Add(*file);
        }
    }
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[".TXT"]->m_FileCount, 3); // top.txt, a.txt and x.TXT share a key
    EXPECT_EQ(groups[".TXT"]->m_Size, 111u);
    EXPECT_EQ(groups[""]->m_FileCount, 1); // no extension
    // The order must be strict, so a group is not less than itself; sorting algorithms rely on
    // that.
    EXPECT_TRUE(groups[".DOC"]->LessByExt(groups[".TXT"].get()));
    EXPECT_FALSE(groups[".TXT"]->LessByExt(groups[".TXT"].get()));

    // Sizes go up to whole clusters: 8193 is two clusters of 4096 and one byte, so it takes three,
    // 12288. An empty file takes none, and a cluster size of 0 gives 0. The largest 64-bit size
    // stays as it is, since rounding it up would wrap around.
    const struct {
        uint64_t size;
        uint32_t cluster;
        uint64_t want;
    } rounding[] = {{1, 4096, 4096}, {0, 4096, 0}, {5, 0, 0}, {8193, 4096, 12288}, {~0ull, 4096, ~0ull}};
    for (const auto& r : rounding) {
        CItemFile f;
        f.m_Size = r.size;
        EXPECT_EQ(CItemFileCapacity(&f, r.cluster).m_DiskSize, r.want) << r.size << "/" << r.cluster;
    }
    CItemFileCapacity row(fx.a->m_Files[0], 4096);
    EXPECT_EQ(row.m_Included, 1);
    // A file of 100 bytes fills one cluster of 4096, so the two size lines of the tooltip must
    // differ.
    const QString tip = row.GetToolTipText(SIZEDISP_BYTE, 1);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("サイズ: 100"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("\nディスク上サイズ: 4,096"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("\n更新日時: "))) << tip.toStdString();
}
