#pragma once
// Hand-assembled result-file bytes and small helpers shared by the result-file
// and catalogue tests. The builder writes strings only in their short form
// (FF FE FF and one length byte), so that fixtures do not depend on the
// writer's length escapes, which the tests check separately.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace fixtures {

class Bytes {
public:
    // Space-separated hex pairs: "FF FE FF 00".
    Bytes& Hex(std::string_view hex) {
        std::istringstream in{std::string(hex)};
        std::string pair;
        while (in >> pair)
            data += char(std::stoi(pair, nullptr, 16));
        return *this;
    }
    template <class T> Bytes& Raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the test hosts are little-endian, as the format
        data.append(b, sizeof(T));
        return *this;
    }
    Bytes& U8(uint8_t v) { return Raw(v); }
    Bytes& I32(int32_t v) { return Raw(v); }
    Bytes& U32(uint32_t v) { return Raw(v); }
    Bytes& U64(uint64_t v) { return Raw(v); }
    Bytes& I64(int64_t v) { return Raw(v); }
    Bytes& F64(double v) { return Raw(v); }
    // A wide string of fewer than 255 units.
    Bytes& Str(std::u16string_view s) {
        Hex("FF FE FF");
        U8(uint8_t(s.size()));
        for (char16_t u : s)
            Raw(uint16_t(u));
        return *this;
    }
    Bytes& Date(int32_t status, double dt) { return I32(status).F64(dt); }
    Bytes& Old32(int32_t seconds) { return I32(seconds); }
    Bytes& Old64(int64_t seconds) { return U32(0x8000000Au).I64(seconds); }
    // The header of version major.minor.revision; comment and drive values
    // only when asked (the version decides which a real file has).
    Bytes& Header(int32_t major, int32_t minor, int32_t revision) {
        return Str(u"Velmorak Version").I32(major).I32(minor).I32(revision);
    }

    std::string data;
};

inline std::string HexOf(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline platform::CFindData Entry(const std::string& name, uint64_t size, int64_t mtime) {
    platform::CFindData fd;
    fd.name = name;
    fd.size = size;
    fd.allocated = (size + 4095) / 4096 * 4096;
    fd.hasAllocated = true;
    fd.lastWrite = {mtime, 0, true};
    fd.creation = {mtime - 3600, 0, true};
    fd.lastAccess = {mtime + 60, 0, true};
    return fd;
}

// A generated analysis: folders nested to depth levels, filesPerFolder files
// in each, names with Japanese, emoji and bytes that are not UTF-8, a few owners.
inline CItemRoot* MakeTree(int fanOut, int levels, int filesPerFolder) {
    auto* root = new CItemRoot(std::string_view("/data/分析"));
    root->m_DiskTotal = 1'000'000'000'000ull;
    root->m_DiskUsed = 400'000'000'000ull;
    root->m_RootFolder->SetOwner(QStringLiteral("root"));
    static const char* const owners[] = {"", "alice", "ボブ", "root"};
    static const char* const names[] = {"plain", "日本語", "emoji-\xF0\x9F\x98\x80", "bad-\xFF\xC3("};
    int serial = 0;
    std::function<void(CItemFolder*, int)> fill = [&](CItemFolder* folder, int level) {
        for (int i = 0; i < filesPerFolder; ++i, ++serial) {
            auto* f = new CItemFile(0,
                                    Entry(std::string(names[serial % 4]) + "-" + std::to_string(serial),
                                          uint64_t(serial) * 977, 1'388'720'096 + serial),
                                    folder, 4096, 1, 0);
            f->m_Attributes = uint8_t(serial % 8);
            f->SetCompressed(serial % 5 == 0);
            f->SetOwner(QString::fromUtf8(owners[serial % 4]));
        }
        if (level == levels)
            return;
        for (int i = 0; i < fanOut; ++i, ++serial) {
            model::CFolderTimes t;
            t.lastWrite = COleDateTime(2014, 1, 3, 12, 34, serial % 60);
            t.creation = COleDateTime::Null();
            t.lastAccess = COleDateTime(41000.25, COleDateTime::invalid);
            const std::string path =
                folder->GetFullPathBytes() + "/" + names[serial % 4] + "-d" + std::to_string(serial);
            auto* sub = new CItemFolder(0, path, folder->m_Root, level + 1, &t, folder);
            sub->SetOwner(QString::fromUtf8(owners[(serial + 1) % 4]));
            if (serial % 7 == 0)
                sub->m_Flags |= FOLDERFLAG_REPARSE;
            fill(sub, level + 1);
        }
    };
    fill(root->m_RootFolder, 0);
    return root;
}

// Every field the file keeps, compared node by node in order.
inline void ExpectSameFile(const CItemFile* a, const CItemFile* b) {
    SCOPED_TRACE(a->GetFullPathBytes());
    EXPECT_EQ(a->GetNameBytes(), b->GetNameBytes());
    EXPECT_EQ(a->m_Size, b->m_Size);
    EXPECT_EQ(a->m_DiskSize, b->m_DiskSize);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a->GetTime(k), b->GetTime(k)) << "time " << k;
    EXPECT_EQ(a->m_Attributes, b->m_Attributes);
    EXPECT_EQ(a->GetCompressed(), b->GetCompressed());
    EXPECT_EQ(a->GetOwner(), b->GetOwner());
}

inline void ExpectSameTree(const CItemFolder* a, const CItemFolder* b) {
    SCOPED_TRACE(a->GetFullPathBytes());
    EXPECT_EQ(a->GetNameBytes(), b->GetNameBytes());
    EXPECT_EQ(a->m_Flags, b->m_Flags);
    EXPECT_EQ(a->m_Size, b->m_Size);
    EXPECT_EQ(a->m_DiskSize, b->m_DiskSize);
    EXPECT_EQ(a->m_FolderCount, b->m_FolderCount);
    EXPECT_EQ(a->m_FileCount, b->m_FileCount);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a->GetTime(k), b->GetTime(k)) << "time " << k;
    EXPECT_EQ(a->GetOwner(), b->GetOwner());
    ASSERT_EQ(a->m_Files.size(), b->m_Files.size());
    for (size_t i = 0; i < a->m_Files.size(); ++i) {
        ExpectSameFile(a->m_Files[i], b->m_Files[i]);
        EXPECT_EQ(b->m_Files[i]->m_Parent, b);
    }
    ASSERT_EQ(a->m_Folders.size(), b->m_Folders.size());
    for (size_t i = 0; i < a->m_Folders.size(); ++i) {
        EXPECT_EQ(b->m_Folders[i]->m_Parent, b);
        EXPECT_EQ(b->m_Folders[i]->m_Root, b->m_Root);
        ExpectSameTree(a->m_Folders[i], b->m_Folders[i]);
    }
}

} // namespace fixtures
