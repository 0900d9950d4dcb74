// The analysis tree: totals up the chain, removal, naming, paths, disk sizes;
// and the pool its nodes and names live in.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/NodePool.h"
#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

platform::CFindData Find(const std::string& name, uint64_t size, uint32_t attributes = 0) {
    platform::CFindData fd;
    fd.name = name;
    fd.size = size;
    fd.attributes = attributes;
    return fd;
}

struct Totals {
    uint64_t size, disk;
    uint32_t files;
    int folders;
};

Totals Of(const CItemFolder* f) {
    return {f->m_Size, f->m_DiskSize, f->m_FileCount, f->m_FolderCount};
}

void ExpectTotals(const CItemFolder* f, Totals want) {
    SCOPED_TRACE(f->GetFullPathBytes());
    EXPECT_EQ(f->m_Size, want.size);
    EXPECT_EQ(f->m_DiskSize, want.disk);
    EXPECT_EQ(f->m_FileCount, want.files);
    EXPECT_EQ(f->m_FolderCount, want.folders);
}

// Sums a subtree from its files, for comparison with the totals kept up the chain.
Totals Recount(const CItemFolder* f) {
    Totals t{0, 0, 0, 0};
    for (const CItemFile* file : f->m_Files) {
        t.size += file->m_Size;
        t.disk += file->m_DiskSize;
        ++t.files;
    }
    for (const CItemFolder* sub : f->m_Folders) {
        const Totals s = Recount(sub);
        t.size += s.size;
        t.disk += s.disk;
        t.files += s.files;
        t.folders += s.folders + 1;
    }
    return t;
}

void ExpectConsistent(const CItemFolder* f) {
    const Totals t = Recount(f);
    ExpectTotals(f, t);
    for (const CItemFolder* sub : f->m_Folders)
        ExpectConsistent(sub);
}

} // namespace

TEST(Tree, FolderCountDoesNotCountTheFolderItself) {
    CItemRoot onlyFiles("/data");
    new CItemFile(0, Find("a", 1), onlyFiles.m_RootFolder, 4096, 1, 0);
    EXPECT_EQ(onlyFiles.m_RootFolder->m_FolderCount, 0);

    CItemRoot nested("/data");
    auto* a = new CItemFolder(0, "/data/a", &nested, 1, nullptr, nested.m_RootFolder);
    auto* b = new CItemFolder(0, "/data/a/b", &nested, 2, nullptr, a);
    EXPECT_EQ(nested.m_RootFolder->m_FolderCount, 2);
    EXPECT_EQ(a->m_FolderCount, 1);
    EXPECT_EQ(b->m_FolderCount, 0);
    EXPECT_EQ(b->m_Parent, a);
    EXPECT_EQ(b->m_Root, &nested);
    EXPECT_EQ(b->GetLevel(), 2);
}

TEST(Tree, AFileAddsItsTotalsToEveryAncestor) {
    CItemRoot root("/r");
    CItemFolder* chain[4] = {root.m_RootFolder};
    for (int level = 1; level <= 3; ++level)
        chain[level] =
            new CItemFolder(0, "x" + std::to_string(level), &root, level, nullptr, chain[level - 1]);
    new CItemFile(0, Find("f", 5000), chain[3], 4096, 1, 0);
    for (int level = 0; level <= 3; ++level)
        ExpectTotals(chain[level], {5000, 8192, 1, 3 - level});
}

TEST(Tree, SizeOnDisk) {
    struct Case {
        uint64_t size;
        uint32_t cluster;
        int64_t allocated; // -1: the listing did not say
        uint64_t want;
    } cases[] = {
        {0, 4096, -1, 0},          {0, 4096, 4096, 0}, // an empty file takes nothing
        {1, 4096, -1, 4096},       {4096, 4096, -1, 4096},
        {4097, 4096, -1, 8192},    {1, 0, -1, 0}, // no cluster size known
        {10000, 4096, 4096, 4096},                // compressed or sparse: what is allocated
        {100, 4096, 0, 0},                        // inline in the inode
        {~0ull, 4096, -1, ~0ull},                 // capped, not wrapped past 2^64
    };
    for (const Case& c : cases) {
        CItemFile f;
        f.m_Size = c.size;
        f.ComputeDiskSize(c.cluster, c.allocated);
        EXPECT_EQ(f.m_DiskSize, c.want) << c.size << " on " << c.cluster << " allocated " << c.allocated;
    }
}

TEST(Tree, ZeroSizeOptionAndAttributes) {
    CItemRoot root("/r");
    platform::CFindData fd =
        Find("link", 12345,
             platform::FILE_ATTRIBUTE_REPARSE_POINT | platform::FILE_ATTRIBUTE_COMPRESSED |
                 platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_NORMAL);
    fd.allocated = 4096;
    fd.hasAllocated = true;
    auto* f = new CItemFile(0, fd, root.m_RootFolder, 4096, 1, /*zeroSize*/ 1);
    EXPECT_EQ(f->m_Size, 0u);
    EXPECT_EQ(f->m_DiskSize, 0u);
    EXPECT_EQ(f->m_Attributes, ITEMATTR_REPARSE | ITEMATTR_HIDDEN); // compressed lives apart
    EXPECT_EQ(f->GetCompressed(), 0x800);
    ExpectTotals(root.m_RootFolder, {0, 0, 1, 0});

    const struct {
        uint32_t in;
        int out;
    } map[] = {{platform::FILE_ATTRIBUTE_READONLY, ITEMATTR_READONLY},
               {platform::FILE_ATTRIBUTE_HIDDEN, ITEMATTR_HIDDEN},
               {platform::FILE_ATTRIBUTE_SYSTEM, ITEMATTR_SYSTEM},
               {platform::FILE_ATTRIBUTE_ARCHIVE, ITEMATTR_ARCHIVE},
               {platform::FILE_ATTRIBUTE_REPARSE_POINT, ITEMATTR_REPARSE},
               {platform::FILE_ATTRIBUTE_DIRECTORY | platform::FILE_ATTRIBUTE_NORMAL, 0},
               {platform::FILE_ATTRIBUTE_COMPRESSED, 0}};
    for (const auto& m : map)
        EXPECT_EQ(ItemAttributesOf(m.in), m.out) << std::hex << m.in;
}

TEST(Tree, NotKeptFilesAreCountedButNotListed) {
    CItemRoot root("/r");
    auto* dropped = new CItemFile(0, Find("deep", 10), root.m_RootFolder, 4096, /*keep*/ 0, 0);
    std::unique_ptr<CItemFile> owner(dropped); // the scan deletes files it does not keep
    EXPECT_TRUE(root.m_RootFolder->m_Files.empty());
    ExpectTotals(root.m_RootFolder, {10, 4096, 1, 0});
}

TEST(Tree, FolderNamesAndFullPaths) {
    struct Case {
        const char* path;
        int flags;
        const char* name;
    } cases[] = {
        {"/data", 0, "/data"}, // the top folder is named by the whole path
        {"/data/a/b", 2, "b"}, {"plain", 1, "plain"}, {"/", 0, "/"}, {"/x/y", 1 | FOLDERFLAG_REPARSE, "y"},
    };
    for (const Case& c : cases) {
        CItemFolder f(0, c.path, nullptr, c.flags, nullptr, nullptr);
        EXPECT_EQ(f.GetNameBytes(), c.name) << c.path;
        EXPECT_EQ(f.IsReparse(), (c.flags & FOLDERFLAG_REPARSE) != 0);
    }

    CItemRoot slash("/");
    auto* child = new CItemFolder(0, "/child", &slash, 1, nullptr, slash.m_RootFolder);
    auto* file = new CItemFile(0, Find("f.txt", 1), child, 4096, 1, 0);
    EXPECT_EQ(slash.m_RootFolder->GetFullPathBytes(), "/");
    EXPECT_EQ(child->GetFullPathBytes(), "/child");
    EXPECT_EQ(file->GetFullPathBytes(), "/child/f.txt");
    EXPECT_EQ(file->GetFolderPath(), QStringLiteral("/child"));
    auto* top = new CItemFile(0, Find("top", 1), slash.m_RootFolder, 4096, 1, 0);
    EXPECT_EQ(top->GetFullPathBytes(), "/top");

    CItemRoot data("/home/u/データ");
    const std::string bad = "bad\xff\xfe";
    auto* sub = new CItemFolder(0, "/home/u/データ/" + bad, &data, 1, nullptr, data.m_RootFolder);
    EXPECT_EQ(sub->GetFullPath(), QString::fromUtf8("/home/u/データ/bad") + QChar(0xDCFF) + QChar(0xDCFE));
    EXPECT_EQ(platform::QStringToName(sub->GetFullPath()), "/home/u/データ/" + bad);
}

TEST(Tree, RemovingFilesAndFolders) {
    CItemRoot root("/r");
    auto* a = new CItemFolder(0, "a", &root, 1, nullptr, root.m_RootFolder);
    auto* b = new CItemFolder(0, "b", &root, 2, nullptr, a);
    CItemFile* files[3];
    for (int i = 0; i < 3; ++i)
        files[i] = new CItemFile(0, Find("f" + std::to_string(i), 100 * (i + 1)), b, 4096, 1, 0);
    new CItemFile(0, Find("g", 7), a, 4096, 1, 0);

    // The middle file goes; the others keep their order; the object stays valid.
    b->RemoveFile(files[1]);
    std::unique_ptr<CItemFile> removed(files[1]);
    ASSERT_EQ(b->m_Files.size(), 2u);
    EXPECT_EQ(b->m_Files[0], files[0]);
    EXPECT_EQ(b->m_Files[1], files[2]);
    EXPECT_EQ(removed->GetNameBytes(), "f1");
    ExpectTotals(root.m_RootFolder, {407, 3 * 4096, 3, 2});
    ExpectConsistent(root.m_RootFolder);

    // A file that is not in the folder changes nothing.
    b->RemoveFile(removed.get());
    ExpectTotals(b, {400, 8192, 2, 0});

    // A removed folder takes itself and its subtree off the chain.
    b->RemoveFromParentTotals();
    a->m_Folders.erase(a->m_Folders.begin());
    delete b;
    ExpectTotals(root.m_RootFolder, {7, 4096, 1, 1});
    ExpectConsistent(root.m_RootFolder);

    // On the top folder there is no chain to change.
    root.m_RootFolder->RemoveFromParentTotals();
    ExpectTotals(root.m_RootFolder, {7, 4096, 1, 1});
}

TEST(Tree, ReanalysisEmptiesAndRefillsAFolder) {
    CItemRoot root("/r");
    auto* a = new CItemFolder(0, "a", &root, 1, nullptr, root.m_RootFolder);
    auto* b = new CItemFolder(0, "b", &root, 2, nullptr, a);
    new CItemFolder(0, "c", &root, 3, nullptr, b);
    new CItemFile(0, Find("f", 5000), b, 4096, 1, 0);
    new CItemFile(0, Find("g", 1), a, 4096, 1, 0);

    // Take b's contents off its ancestors (b itself stays counted), empty it.
    const Totals below = Of(b);
    a->SubtractTotals(0, below.folders, below.files, below.size, below.disk);
    b->DeleteContents();
    ExpectTotals(b, {0, 0, 0, 0});
    ExpectTotals(a, {1, 4096, 1, 1});
    ExpectTotals(root.m_RootFolder, {1, 4096, 1, 2});

    // New nodes add themselves up the whole chain again.
    new CItemFolder(0, "d", &root, 3, nullptr, b);
    new CItemFile(0, Find("h", 9000), b, 4096, 1, 0);
    ExpectConsistent(root.m_RootFolder);
    ExpectTotals(root.m_RootFolder, {9001, 12288 + 4096, 2, 3});
}

TEST(Tree, DeepTreesAreFreedAndPathedWithoutRecursion) {
    // Deep enough to overflow the stack of a recursive destructor. Linked by
    // hand, as the result-file reader does, since a scan would count each level
    // up the whole chain.
    auto* root = new CItemRoot("/deep");
    CItemFolder* f = root->m_RootFolder;
    constexpr int kDepth = 200000;
    for (int level = 1; level <= kDepth; ++level) {
        auto* child = new CItemFolder(root);
        child->SetName("d");
        child->m_Parent = f;
        f->m_Folders.push_back(child);
        f = child;
    }
    new CItemFile(0, Find("leaf", 3), f, 4096, 1, 0);
    EXPECT_EQ(root->m_RootFolder->m_FileCount, 1u);
    EXPECT_EQ(f->GetFullPathBytes().size(), std::string("/deep").size() + 2 * kDepth);
    delete root;
}

TEST(Tree, OwnersAndTimesFromDisk) {
    TempDir dir;
    dir.mkdir("sub");
    const timespec times[2] = {{1600000000, 0}, {1500000000, 0}}; // access, write
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "sub").c_str(), times, 0), 0);

    CItemRoot root(dir.path());
    auto* sub = new CItemFolder(0, QString(), dir / "sub", &root, 1, nullptr, root.m_RootFolder);
    struct passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(sub->GetOwner(), QString::fromLocal8Bit(pw->pw_name));

    sub->ReadTimes();
    EXPECT_EQ(sub->GetLastWriteTime(), COleDateTime::FromUnixTime(1500000000));
    EXPECT_EQ(sub->GetLastAccessTime(), COleDateTime::FromUnixTime(1600000000));
    const COleDateTime created = sub->GetCreationTime();
    EXPECT_TRUE(created.GetStatus() == COleDateTime::valid || created.GetStatus() == COleDateTime::null);

    // A folder that is gone keeps the zero dates, and has no owner.
    auto* gone = new CItemFolder(0, QString(), dir / "gone", &root, 1, nullptr, root.m_RootFolder);
    gone->ReadTimes();
    EXPECT_EQ(gone->GetLastWriteTime(), COleDateTime());
    EXPECT_TRUE(gone->GetOwner().isEmpty());
}

TEST(Tree, DeletingFilesFromDisk) {
    TempDir dir;
    dir.write("plain", "x");
    dir.write("readonly", "y");
    ASSERT_EQ(chmod((dir / "readonly").c_str(), 0444), 0);
    dir.write("trashed", "z");
    dir.symlink(dir / "plain", "link");
    // The trash of a test lives in the test's folder, on the same volume.
    testenv::ScopedEnv env;
    env.Set("XDG_DATA_HOME", dir / "data");
    env.Set("HOME", dir.path());
    dir.mkdir("data");

    CItemRoot root(dir.path());
    auto make = [&](const char* name) {
        return new CItemFile(0, Find(name, 1), root.m_RootFolder, 4096, 1, 0);
    };
    CItemFile* plain = make("plain");
    CItemFile* readonly = make("readonly");
    CItemFile* trashed = make("trashed");
    CItemFile* link = make("link");
    CItemFile* missing = make("missing");

    EXPECT_TRUE(missing->Delete(0)); // already gone: nothing to do
    EXPECT_TRUE(link->Delete(0));    // the link goes, never what it points to
    EXPECT_TRUE(platform::PathEntryExists(dir / "plain"));
    EXPECT_TRUE(plain->Delete(0));
    EXPECT_FALSE(platform::PathEntryExists(dir / "plain"));
    EXPECT_TRUE(readonly->Delete(0));
    EXPECT_FALSE(platform::PathEntryExists(dir / "readonly"));
    EXPECT_TRUE(trashed->Delete(1));
    EXPECT_FALSE(platform::PathEntryExists(dir / "trashed"));
    EXPECT_TRUE(platform::PathEntryExists(dir / "data/Trash/files/trashed"));
    EXPECT_EQ(root.m_RootFolder->m_Files.size(), 5u); // the tree is the caller's business
}

namespace {

// Pages of the slab that holds block that are in memory.
size_t ResidentPagesOfSlab(const void* block) {
    constexpr size_t kSlab = size_t(1) << 20;
    void* slab = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kSlab - 1));
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in(kSlab / page);
    if (::mincore(slab, kSlab, in.data()) != 0)
        return size_t(-1);
    size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

struct Block {
    void* p;
    size_t bytes;
};

// Blocks as a tree's nodes and names take them (file nodes and 20-byte names),
// each filled with its own number.
std::vector<Block> AllocateTreeBlocks(unsigned pairs) {
    std::vector<Block> blocks;
    blocks.reserve(2 * pairs);
    for (unsigned i = 0; i < pairs; ++i) {
        for (size_t bytes : {size_t(72), size_t(24)}) {
            void* p = model::SlabAllocate(bytes);
            std::memset(p, int(i & 0xFF), bytes);
            blocks.push_back({p, bytes});
        }
    }
    return blocks;
}

} // namespace

// The pool, which the nodes use outside the sanitizer builds: a tree freed
// as a whole gives its slabs back to the system; blocks freed one by one are
// reused; a release never takes a slab that still holds a live block.
TEST(NodePool, AFreedTreeGoesBackToTheSystem) {
    const model::CPoolStats before = model::GetPoolStats();
    // 77 MB: enough for the pages to be dropped on the pool's own thread.
    const std::vector<Block> blocks = AllocateTreeBlocks(800000);
    const model::CPoolStats built = model::GetPoolStats();
    EXPECT_GE(built.m_SlabBytes - before.m_SlabBytes, size_t(70) << 20);
    const void* early = blocks[1000].p;
    EXPECT_GT(ResidentPagesOfSlab(early), 200u);
    {
        model::CPoolRelease release;
        {
            model::CPoolRelease nested; // gives nothing back by itself
        }
        for (const Block& b : blocks)
            model::SlabFree(b.p, b.bytes);
        EXPECT_EQ(model::GetPoolStats().m_SlabBytes, built.m_SlabBytes) << "given back when the scope ends";
    }
    model::WaitForPoolGiveBack();
    const model::CPoolStats after = model::GetPoolStats();
    // Only the two slabs still being carved may stay.
    EXPECT_LE(after.m_SlabBytes, before.m_SlabBytes + (size_t(2) << 20));
    EXPECT_LE(after.m_CarvedBytes, before.m_CarvedBytes + (size_t(2) << 20));
    EXPECT_EQ(ResidentPagesOfSlab(early), 0u);

    // The next tree takes the same address ranges again, and they work.
    const std::vector<Block> again = AllocateTreeBlocks(800000);
    EXPECT_LE(model::GetPoolStats().m_SlabBytes, built.m_SlabBytes + (size_t(2) << 20));
    model::CPoolRelease release;
    for (const Block& b : again)
        model::SlabFree(b.p, b.bytes);
}

TEST(NodePool, BlocksFreedOneByOneAreReused) {
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(model::SlabAllocate(40));
    for (void* p : blocks)
        model::SlabFree(p, 40);
    const model::CPoolStats freed = model::GetPoolStats();
    blocks.clear();
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(model::SlabAllocate(40));
    EXPECT_EQ(model::GetPoolStats().m_CarvedBytes, freed.m_CarvedBytes) << "nothing new was carved";
    model::CPoolRelease release;
    for (void* p : blocks)
        model::SlabFree(p, 40);
}

// Small enough to be given back at once, on the releasing thread.
TEST(NodePool, AReleaseLeavesSlabsThatHoldLiveBlocks) {
    const model::CPoolStats before = model::GetPoolStats();
    std::vector<Block> blocks = AllocateTreeBlocks(200000);
    const size_t slabs = model::GetPoolStats().m_SlabBytes;
    std::vector<Block> kept;
    {
        model::CPoolRelease release;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (i % 4 < 2)
                kept.push_back(blocks[i]); // every other pair stays alive
            else
                model::SlabFree(blocks[i].p, blocks[i].bytes);
        }
    }
    EXPECT_EQ(model::GetPoolStats().m_SlabBytes, slabs) << "every slab still holds live blocks";
    for (size_t k = 0; k < kept.size(); ++k) {
        const unsigned pair = unsigned((k / 2) * 2); // the pair's number, as AllocateTreeBlocks wrote it
        const auto* bytes = static_cast<const unsigned char*>(kept[k].p);
        ASSERT_EQ(bytes[0], pair & 0xFF);
        ASSERT_EQ(bytes[kept[k].bytes - 1], pair & 0xFF);
    }
    {
        model::CPoolRelease release;
        for (const Block& b : kept)
            model::SlabFree(b.p, b.bytes);
    }
    EXPECT_LE(model::GetPoolStats().m_SlabBytes, before.m_SlabBytes + (size_t(2) << 20));
}

#ifndef VELMORAK_NO_NODE_POOL
// The real tree, where its nodes come from the pool.
TEST(NodePool, DeletingAnAnalysisGivesItsNodesBack) {
    const model::CPoolStats before = model::GetPoolStats();
    auto* root = new CItemRoot("/pool");
    for (int d = 0; d < 100; ++d) {
        std::string path = "/pool/folder";
        path += std::to_string(d);
        auto* folder = new CItemFolder(0, path, root, 1, nullptr, root->m_RootFolder);
        for (int i = 0; i < 3000; ++i) {
            std::string name = "file_with_a_20b_name";
            name += std::to_string(i);
            new CItemFile(0, Find(name, 1), folder, 4096, 1, 0);
        }
    }
    EXPECT_GE(model::GetPoolStats().m_SlabBytes, before.m_SlabBytes + (size_t(20) << 20));
    delete root;
    EXPECT_LE(model::GetPoolStats().m_SlabBytes, before.m_SlabBytes + (size_t(8) << 20));
}
#endif
