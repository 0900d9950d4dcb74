// Result files: the writer's bytes, the five layouts the reader takes, old
// times, damaged and hostile files, saving beside other results, and the
// round trip of a scanned tree.
#include "ResultFixtures.h"
#include "model/ArchiveReader.h"
#include "model/ArchiveWriter.h"
#include "model/Format.h"
#include "model/ResultFile.h"
#include "model/SortKeys.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"
#include "scan/AnalyContext.h"
#include "scan/AnalyzeThreadProc.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace fixtures;

namespace {

// FF FE FF, length 16, "Velmorak Version" in UTF-16LE.
const char* const kTagHex = "FF FE FF 10 56 00 65 00 6C 00 6D 00 6F 00 72 00 61 00 6B 00 20 00 "
                            "56 00 65 00 72 00 73 00 69 00 6F 00 6E 00";

// Expected bytes are written as hex with free spacing. Tests that pass them through HexOf again
// bring both sides of a comparison to one spacing, so a doubled blank where two pieces are joined
// does no harm.
std::string FromHex(std::string_view hex) {
    return Bytes().Hex(hex).data;
}

// Returns null when the loader refuses the bytes, and otherwise owns the tree. Callers pass
// temporaries, as in LoadBytes(SaveBytes(root)), and look at the tree after the string is gone, so
// a loaded tree may not point into the buffer it was read from. The default name carries a date
// because the loader takes the analysis time from the name.
std::unique_ptr<CItemRoot> LoadBytes(const std::string& data,
                                     const QString& name = QStringLiteral("20140103123456.dat")) {
    model::CArchiveReader ar(data.data(), data.size());
    return std::unique_ptr<CItemRoot>(model::LoadResult(ar, name));
}

// Writes the header and then the root folder's record, the order LoadBytes reads them in. Data()
// is only a view of the writer's buffer, so the bytes are copied out before the writer goes away.
std::string SaveBytes(const CItemRoot& root, const QString& comment = QString()) {
    model::CArchiveWriter ar;
    root.WriteHeader(ar, comment);
    model::SaveFolder(ar, *root.m_RootFolder);
    return std::string(ar.Data());
}

// Runs f on a thread with a small stack, as a property dialog's worker may have.
template <class F> void RunOnSmallStack(F f) {
    // std::thread has no setting for the stack size, hence the pthread calls. An ASSERT inside f
    // leaves only f; the code after RunOnSmallStack still runs.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create wants, so f
    // travels as the void pointer. Its address stays valid because the join below comes before
    // this function returns.
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      (*static_cast<F*>(p))();
                      return nullptr;
                  },
                  &f),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Lists hidden names too, so a temporary file left beside a result would show up. A folder that
// cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order; sorting lets the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// ---------------------------------------------------------------- writer bytes

TEST(ResultFileWriter, HeaderBytes) {
    // Every byte of the total differs, so a swapped byte order or a shifted field shows at once.
    // The used size fits in 32 bits and must still be written with its four zero bytes.
    CItemRoot root;
    root.m_DiskTotal = 0x0102030405060708ull;
    root.m_DiskUsed = 0x00000000DEADBEEFull;
    // Three 32-bit numbers, lowest byte first: 2, 9, 5. The loader folds them into one version
    // number, 2 * 10000 + 9 * 100 + 5 = 20905, which the save and round trip tests expect.
    const std::string version = "02 00 00 00 09 00 00 00 05 00 00 00 ";
    const std::string drives = " 08 07 06 05 04 03 02 01 EF BE AD DE 00 00 00 00";
    struct {
        QString comment;
        std::string commentHex;
    } cases[] = {
        {QString(), "FF FE FF 00"},
        {QStringLiteral("メモ"), "FF FE FF 02 E1 30 E2 30"},
    };
    // The comment stands between the version and the disk sizes, so its length moves everything
    // after it. That length counts UTF-16 units: two characters give 02 and four bytes.
    for (const auto& c : cases) {
        model::CArchiveWriter ar;
        root.WriteHeader(ar, c.comment);
        EXPECT_EQ(HexOf(ar.Data()),
                  HexOf(FromHex(std::string(kTagHex) + " " + version + c.commentHex + drives)));
    }
}

// The length grows by escapes: one byte up to 254, then FF and 16 bits, then FF FF FF and 32 bits.
// So 300 = 0x012C becomes FF 2C 01. 0xFFFE would fit in 16 bits but already takes the 32-bit form,
// because FF FE FF is the mark that opens a wide string. The cases stand on both sides of each
// change.
TEST(ResultFileWriter, StringLengthEscapesAndReadBack) {
    struct {
        size_t length;
        const char* prefix;
    } cases[] = {
        {0, "FF FE FF 00"},
        {1, "FF FE FF 01"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {300, "FF FE FF FF 2C 01"},
        {0xFFFD, "FF FE FF FF FD FF"},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00"},
        {70000, "FF FE FF FF FF FF 70 11 01 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // An ASCII character in front of the others gives units with a zero and a non-zero high
        // byte, 78 00 and 42 30, so a wrong byte order cannot pass. The empty string has no first
        // character to replace.
        QString text(qsizetype(c.length), QChar(u'あ'));
        if (c.length)
            text[0] = QLatin1Char('x');
        model::CArchiveWriter ar;
        ar.WriteString(text);
        const std::string prefix = FromHex(c.prefix);
        const std::string_view data = ar.Data();
        // The length counts units of two bytes each. This must hold before the substr calls below,
        // which would throw on a start beyond the end.
        ASSERT_EQ(data.size(), prefix.size() + 2 * c.length);
        EXPECT_EQ(HexOf(data.substr(0, prefix.size())), HexOf(prefix));
        if (c.length) {
            EXPECT_EQ(HexOf(data.substr(prefix.size(), 4)), c.length > 1 ? "78 00 42 30" : "78 00");
        }

        // The reader has to use up exactly what the writer produced; a wrongly decoded escape
        // would leave bytes over or run short.
        model::CArchiveReader in(data.data(), data.size());
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_FALSE(in.Failed());
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

// A string without the FF FE FF mark is narrow and its length counts bytes, so 02 82 A0 is a
// single character. The failing lengths are chosen for their arithmetic as well: 2^63 units
// doubled to bytes wrap to 0 in 64 bits, so a check made after the multiplication would let them
// through. The length has to be compared with what remains before it is doubled.
TEST(ResultFileReader, StringForms) {
    struct {
        const char* label;
        const char* hex;
        std::optional<QString> text; // nullopt: the reader must fail
    } cases[] = {
        {"wide, empty", "FF FE FF 00", QString()},
        {"narrow ASCII", "03 41 42 43", QStringLiteral("ABC")},
        {"narrow CP932", "02 82 A0", QStringLiteral("あ")},
        {"narrow 16-bit length", "FF 03 00 41 42 43", QStringLiteral("ABC")},
        {"wide 32-bit escape", "FF FE FF FF FF FF 02 00 00 00 41 00 42 00", QStringLiteral("AB")},
        {"wide 64-bit escape", "FF FE FF FF FF FF FF FF FF FF 01 00 00 00 00 00 00 00 41 00",
         QStringLiteral("A")},
        {"length past the end", "FF FE FF 05 41 00", std::nullopt},
        {"32-bit length past the end", "FF FE FF FF FF FF FE FF FF 7F 41 00", std::nullopt},
        {"64-bit length of 2^63", "FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 80", std::nullopt},
        {"cut inside the escapes", "FF FE FF FF FF", std::nullopt},
        {"nothing at all", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string data = FromHex(c.hex);
        model::CArchiveReader in(data.data(), data.size());
        const QString got = in.ReadString();
        // An empty text and a failure both return an empty string; only Failed() tells them apart,
        // which is why the table holds an optional.
        if (c.text) {
            EXPECT_FALSE(in.Failed());
            EXPECT_EQ(got, *c.text);
            EXPECT_EQ(in.Remaining(), 0u);
        } else {
            // Failure sticks: later reads give zero instead of picking up at some odd place. A
            // caller can therefore read several fields in a row and ask Failed() once.
            EXPECT_TRUE(in.Failed());
            EXPECT_TRUE(got.isEmpty());
            EXPECT_EQ(in.ReadU32(), 0u); // and stays failed
        }
    }
}

TEST(ResultFileWriter, FileAndFolderRecordBytes) {
    // The folder is given a reparse flag, an owner and one date of each status, so that no two
    // neighbouring fields of its record could be exchanged without the bytes changing.
    CItemRoot root(std::string_view("/d"));
    CItemFolder* sub =
        testtree::AddFolder(root.m_RootFolder, "sub",
                            {.flags = FOLDERFLAG_REPARSE,
                             .times = model::CFolderTimes{COleDateTime(41642.5), COleDateTime::Null(),
                                                          COleDateTime(1.25, COleDateTime::invalid)},
                             .owner = "bob"});
    // The folder holds nothing but this file, so its record must repeat the file's two sizes and
    // count one file below.
    CItemFile* file =
        testtree::AddFile(sub, "a.txt", 0x0102030405060708ull,
                          {.disk = 0x1000,
                           .attributes = ITEMATTR_ARCHIVE | ITEMATTR_HIDDEN | ITEMATTR_READONLY,
                           .compressed = true,
                           .times = {COleDateTime(41642.5), COleDateTime(41000.25), COleDateTime::Null()},
                           .owner = "bob"});

    // A date is a 32-bit status (0 valid, 1 invalid, 2 null) followed by a double counting days,
    // 12 bytes in all. The attribute byte is 0x20 + 0x02 + 0x01 = 0x23, and the compressed flag is
    // a 32-bit 0x800 right behind it. Creation and last access stand after the owner, at the end
    // of the record, where the older layouts have nothing.
    const std::string fileHex = "FF FE FF 05 61 00 2E 00 74 00 78 00 74 00 "       // name
                                "08 07 06 05 04 03 02 01 00 10 00 00 00 00 00 00 " // sizes
                                "00 00 00 00 00 00 00 00 50 55 E4 40 "             // last write
                                "23 00 08 00 00 "                                  // attributes, compressed
                                "FF FE FF 03 62 00 6F 00 62 00 "                   // owner
                                "00 00 00 00 00 00 00 00 08 05 E4 40 "             // creation
                                "02 00 00 00 00 00 00 00 00 00 00 00";             // last access, null
    model::CArchiveWriter fileOut;
    model::SaveFile(fileOut, *file);
    EXPECT_EQ(HexOf(fileOut.Data()), HexOf(FromHex(fileHex)));

    // The file's record is nested unchanged in the folder's, after the file count and before the
    // subfolder count. In the flags, 0x00010001, the level sits in the low bits and the reparse
    // bit above it. The status of an invalid or null date is kept together with its number, here
    // 1.25.
    const std::string folderHex = "FF FE FF 03 73 00 75 00 62 00 " // name
                                  "01 00 01 00 "                   // flags: level 1, reparse
                                  "08 07 06 05 04 03 02 01 00 10 00 00 00 00 00 00 " // sizes
                                  "00 00 00 00 01 00 00 00 "                         // folders, files below
                                  "00 00 00 00 00 00 00 00 50 55 E4 40 "             // last write
                                  "FF FE FF 03 62 00 6F 00 62 00 "                   // owner
                                  "02 00 00 00 00 00 00 00 00 00 00 00 "             // creation, null
                                  "01 00 00 00 00 00 00 00 00 00 F4 3F "             // last access, invalid
                                  "01 00 00 00 " +                                   // one file
                                  fileHex +
                                  " 00 00 00 00"; // no subfolder
    model::CArchiveWriter folderOut;
    ASSERT_TRUE(model::SaveFolder(folderOut, *sub));
    EXPECT_EQ(HexOf(folderOut.Data()), HexOf(FromHex(folderHex)));
}

// A byte that is not part of valid UTF-8 becomes the unit 0xDC00 plus the byte, so FF turns into
// DCFF, stored as FF DC. Valid UTF-8 never decodes to a lone low surrogate, so reading back can
// tell the escapes from real characters and restore the exact bytes.
TEST(ResultFileWriter, NamesAreBytesThroughTheLosslessEscape) {
    struct {
        // The first name is split into two literals because a hex escape takes every hex digit
        // that follows: \xFFb would be read as one escape, not as FF and the letter b.
        std::string bytes;
        const char* unitsHex;
    } cases[] = {
        {"a\xFF"
         "b",
         "61 00 FF DC 62 00"},
        {"\xC3(", "C3 DC 28 00"},              // a lead byte without its continuation
        {"\xED\xA0\x80", "ED DC A0 DC 80 DC"}, // an encoded surrogate is not UTF-8
        {"日本", "E5 65 2C 67"},
        {"\xF0\x9F\x98\x80", "3D D8 00 DE"}, // U+1F600 as a surrogate pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(HexOf(c.bytes));
        model::CArchiveWriter ar;
        ar.WriteNameString(c.bytes);
        const std::string_view data = ar.Data();
        // Every name here is short, so its mark and length take four bytes (FF FE FF and one
        // length byte) and the units start at offset 4.
        ASSERT_GE(data.size(), 4u);
        EXPECT_EQ(HexOf(data.substr(4)), c.unitsHex);

        model::CArchiveReader in(data.data(), data.size());
        std::string back;
        ASSERT_TRUE(in.ReadNameBytes(back));
        EXPECT_EQ(back, c.bytes);
    }
    // And as the names of a saved tree.
    CItemRoot root(std::string_view("/top/\xFF\xFE"));
    // The root, a folder and a file each get a name that is not UTF-8, so the escape is also tried
    // where the tree writer and the loader use it. The folder is given its whole path, the file
    // only its own name.
    new CItemFolder(0, "/top/\xFF\xFE/\x80sub", &root, 1, nullptr, root.m_RootFolder);
    new CItemFile(0, Entry("f\xE9.txt", 10, 1'388'720'096), root.m_RootFolder, 4096, 1, 0);
    const auto loaded = LoadBytes(SaveBytes(root));
    ASSERT_TRUE(loaded);
    ExpectSameTree(root.m_RootFolder, loaded->m_RootFolder);
}

// A file record is encoded in one piece when its name is short ASCII, and
// field by field otherwise: both must give the bytes of the general string
// form, around the lengths where the length escape changes and wherever in a
// name the first byte above ASCII stands.
TEST(ResultFileWriter, FileRecordsOfEveryNameLengthAndForm) {
    // E9 announces a multi-byte character, but no continuation byte follows, so it is escaped to a
    // single unit. The name therefore keeps the given length in units, and the length escapes fall
    // where the table says. at must be less than length.
    auto withHigh = [](size_t length, size_t at) {
        std::string name(length, 'n');
        name[at] = '\xE9';
        return name;
    };
    // The high byte stands first, last, and on both sides of the eighth byte (offsets 7 and 8),
    // where a test for ASCII taking eight bytes at a time would go over to its next step. Control
    // characters and 7F are still ASCII and must not be escaped.
    const std::string names[] = {
        "",
        "a",
        std::string(7, 'x'),
        std::string(8, 'x'),
        std::string(254, 'x'), // the longest with a one-byte length
        std::string(255, 'x'),
        std::string(300, 'x'),
        withHigh(9, 0),
        withHigh(9, 7),
        withHigh(9, 8),
        withHigh(16, 15),
        withHigh(254, 253),
        "\x7F\x01 tab\tand newline\n",
    };
    CItemRoot root(std::string_view("/d"));
    for (const std::string& name : names) {
        SCOPED_TRACE(HexOf(name.substr(0, 20)) + " length " + std::to_string(name.size()));
        CItemFile* file =
            testtree::AddFile(root.m_RootFolder, name, 0x0102030405060708ull,
                              {.disk = 0x1000,
                               .attributes = ITEMATTR_ARCHIVE,
                               .compressed = true,
                               .times = {COleDateTime(41642.5), COleDateTime(41000.25), COleDateTime::Null()},
                               .owner = "bob"});
        // Built field by field through WriteString, so it does not depend on the path SaveFile
        // chooses for the name. Any change to the order of the fields in a file record has to be
        // made here as well.
        model::CArchiveWriter expected;
        expected.WriteString(platform::NameToQString(name));
        expected.WriteU64(0x0102030405060708ull);
        expected.WriteU64(0x1000);
        expected.WriteDate(COleDateTime(41642.5));
        expected.WriteU8(ITEMATTR_ARCHIVE);
        expected.WriteI32(0x800);
        expected.WriteString(QStringLiteral("bob"));
        expected.WriteDate(COleDateTime(41000.25));
        expected.WriteDate(COleDateTime::Null());

        model::CArchiveWriter out;
        model::SaveFile(out, *file);
        EXPECT_EQ(HexOf(out.Data()), HexOf(expected.Data()));
        // The name is the first field, so WriteNameString alone must give the start of the whole
        // record. If it wrote too much, the longer piece cut from expected would differ.
        model::CArchiveWriter nameOnly;
        nameOnly.WriteNameString(name);
        EXPECT_EQ(HexOf(nameOnly.Data()), HexOf(expected.Data().substr(0, nameOnly.Data().size())));
    }
}

// ---------------------------------------------------------------- layouts

namespace {

// One version of the format and what it implies. With tagged false the file starts directly with
// the root folder's name and its version counts as 0.0.0. The comment and the disk sizes depend on
// the version alone: 1.7.6 gains the comment while its layout stays V2.
struct LayoutCase {
    const char* label;
    bool tagged;
    int32_t major, minor, revision;
    model::ResultLayout layout; // what the version selects
    bool comment, drives;       // header fields the version has
};

// The same moment twice: as a day count in local time for the newer layouts, and as seconds since
// 1970 in UTC for the old ones. One expected date then serves every layout, but only while the
// tests run in a zone nine hours ahead of UTC, since the seconds alone mean 03:34:56.
const double kLastWrite = COleDateTime(2014, 1, 3, 12, 34, 56).m_dt;
constexpr int32_t kLastWriteUnix = 1'388'720'096; // 2014-01-03 12:34:56 in Tokyo

// Writes the part of a record that differs most between layouts. V0 and V1 have one time in
// seconds, V2 has a dated last write, V3 adds the owner, and Current adds creation and last access
// after it.
void PutTimes(Bytes& b, model::ResultLayout layout, bool file, const char16_t* owner) {
    using L = model::ResultLayout;
    // The old layouts stop after the time, without the attributes even for a file; PutFile adds
    // those five bytes itself.
    if (layout == L::V0 || layout == L::V1) {
        if (file)
            b.Old64(kLastWriteUnix); // both old forms appear in every old file
        else
            b.Old32(kLastWriteUnix);
        return;
    }
    b.Date(0, kLastWrite);
    if (file)
        b.U8(0x21).I32(0x800); // attributes and compressed come before the owner
    if (layout == L::V3 || layout == L::Current)
        b.Str(owner);
    // Creation is null and last access is invalid with a number of its own, so a reader that
    // exchanges the two dates, or fills them from the last write, is caught.
    if (layout == L::Current)
        b.Date(2, 0.0).Date(1, 1.25);
}

void PutFile(Bytes& b, model::ResultLayout layout, const char16_t* name, uint64_t size,
             const char16_t* owner) {
    b.Str(name).U64(size).U64(4096);
    PutTimes(b, layout, true, owner);
    // Needed only for the old layouts, since PutTimes has already written these two fields for the
    // others. Written twice or left out, they would shift every later field by five bytes.
    if (layout == model::ResultLayout::V0 || layout == model::ResultLayout::V1)
        b.U8(0x21).I32(0x800);
}

// Builds the same small tree in any layout: /data with a.txt, and sub with b.bin. The order is
// that of the format: a folder's own fields, its files, then each subfolder complete with
// everything below it.
std::string BuildLayoutFixture(const LayoutCase& c) {
    using L = model::ResultLayout;
    Bytes b;
    if (c.tagged) {
        // The numbers add up: the root's size 300 is 100 + 200, its 8192 on disk is twice 4096,
        // and it counts one folder and two files below. The checks in the layout test rely on
        // these totals.
        b.Header(c.major, c.minor, c.revision);
        if (c.comment)
            b.Str(u"メモ");
        if (c.drives)
            b.U64(5000).U64(3000);
    }
    // Root: fields 1 to 6, times, one file, one subfolder.
    b.Str(u"/data").I32(0).U64(300).U64(8192).I32(1).I32(2);
    PutTimes(b, c.layout, false, u"root");
    b.U32(1);
    PutFile(b, c.layout, u"a.txt", 100, u"alice");
    b.U32(1);
    // The subfolder, with one file and nothing below.
    b.Str(u"sub").I32(1).U64(200).U64(4096).I32(0).I32(1);
    PutTimes(b, c.layout, false, u"bob");
    b.U32(1);
    PutFile(b, c.layout, u"b.bin", 200, u"bob");
    b.U32(0);
    // In layout V0 a folder's record ends with two more lists. The subfolder's come first because
    // its record closes before the root's does. The root's lists hold one and two entries, so a
    // reader has to step over whole entries and not just over two zero counts.
    if (c.layout == L::V0) {
        b.U32(0).U32(0); // the subfolder's two trailing lists, empty
        b.U32(1).Str(u"x").I32(7).U64(8).U64(9);
        b.U32(2).Str(u"y").I32(1).U64(2).U64(3).Str(u"").I32(4).U64(5).U64(6);
    }
    return b.data;
}

// Versions come in pairs around each change: 1.6.3 and 1.6.4, 1.7.5 and 1.7.6, 2.1.2 and 2.1.3,
// 2.1.4 and 2.1.5, 2.7.1 and 2.7.2. The test that rewrites an old file picks the row for 2.1.2 by
// its index, 7, so new rows belong after it.
const LayoutCase kLayoutCases[] = {
    {"no header", false, 0, 0, 0, model::ResultLayout::V0, false, false},
    {"header 0.0.0", true, 0, 0, 0, model::ResultLayout::V0, false, false},
    {"1.0.0", true, 1, 0, 0, model::ResultLayout::V1, false, false},
    {"1.6.3", true, 1, 6, 3, model::ResultLayout::V1, false, false},
    {"1.6.4", true, 1, 6, 4, model::ResultLayout::V2, false, false},
    {"1.7.5", true, 1, 7, 5, model::ResultLayout::V2, false, false},
    {"1.7.6", true, 1, 7, 6, model::ResultLayout::V2, true, false},
    {"2.1.2", true, 2, 1, 2, model::ResultLayout::V2, true, false},
    {"2.1.3", true, 2, 1, 3, model::ResultLayout::V3, true, false},
    {"2.1.4", true, 2, 1, 4, model::ResultLayout::V3, true, false},
    {"2.1.5", true, 2, 1, 5, model::ResultLayout::Current, true, false},
    {"2.7.1", true, 2, 7, 1, model::ResultLayout::Current, true, false},
    {"2.7.2", true, 2, 7, 2, model::ResultLayout::Current, true, true},
};

} // namespace

TEST(ResultFileLayouts, EveryLayoutAndVersionThreshold) {
    TempDir tmp;
    using L = model::ResultLayout;
    const COleDateTime lastWrite(2014, 1, 3, 12, 34, 56);
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.label);
        const std::string data = BuildLayoutFixture(c);
        // The name must consist of 14 digits, because the loaded root's m_Time is taken from it
        // and from nothing in the data.
        const std::string path = tmp / "20140103123456.dat";
        WriteAll(path, data);
        EXPECT_EQ(model::LayoutOfVersion(c.major * 10000 + c.minor * 100 + c.revision), c.layout);

        // The header is read by a reader of its own. ReadHeader goes on into the first folder
        // record far enough to deliver the root's name, so a result can be described without
        // loading its tree.
        model::CArchiveReader headerIn(data.data(), data.size());
        CAnalyFileHeader header;
        ASSERT_TRUE(CItemRoot::ReadHeader(headerIn, header));
        EXPECT_EQ(header.m_Comment, c.comment ? QStringLiteral("メモ") : QString());
        EXPECT_EQ(header.m_RootName, QStringLiteral("/data"));

        std::unique_ptr<CItemRoot> root(CItemRoot::Load(platform::NameToQString(path)));
        ASSERT_TRUE(root);
        EXPECT_EQ(root->m_Version, c.major * 10000 + c.minor * 100 + c.revision);
        EXPECT_EQ(root->m_Major, c.major);
        EXPECT_EQ(root->m_Minor, c.minor);
        EXPECT_EQ(root->m_Revision, c.revision);
        EXPECT_EQ(root->m_DiskTotal, c.drives ? 5000u : 0u);
        EXPECT_EQ(root->m_DiskUsed, c.drives ? 3000u : 0u);
        EXPECT_EQ(root->m_Time, lastWrite); // from the file's name, which is also 12:34:56

        // Where the file has only one time, the loader uses it for creation and last access too.
        // Layouts without owners give an empty owner. These expectations apply to files and
        // folders alike.
        const bool oneTime = c.layout != L::Current;
        const bool owners = c.layout == L::V3 || c.layout == L::Current;
        const COleDateTime creation = oneTime ? lastWrite : COleDateTime::Null();
        const COleDateTime access = oneTime ? lastWrite : COleDateTime(1.25, COleDateTime::invalid);

        const CItemFolder* top = root->m_RootFolder;
        ASSERT_TRUE(top);
        EXPECT_EQ(top->GetNameBytes(), "/data");
        EXPECT_EQ(top->m_Root, root.get());
        EXPECT_EQ(top->m_Parent, nullptr);
        EXPECT_EQ(top->m_Flags, 0);
        EXPECT_EQ(top->m_Size, 300u);
        EXPECT_EQ(top->m_DiskSize, 8192u);
        EXPECT_EQ(top->m_FolderCount, 1);
        EXPECT_EQ(top->m_FileCount, 2u);
        EXPECT_EQ(top->GetLastWriteTime(), lastWrite);
        EXPECT_EQ(top->GetCreationTime(), creation);
        EXPECT_EQ(top->GetLastAccessTime(), access);
        EXPECT_EQ(top->GetOwner(), owners ? QStringLiteral("root") : QString());

        ASSERT_EQ(top->m_Files.size(), 1u);
        const CItemFile* a = top->m_Files[0];
        EXPECT_EQ(a->GetNameBytes(), "a.txt");
        EXPECT_EQ(a->m_Parent, top);
        EXPECT_EQ(a->m_Size, 100u);
        EXPECT_EQ(a->m_DiskSize, 4096u);
        EXPECT_EQ(a->GetLastWriteTime(), lastWrite);
        EXPECT_EQ(a->GetCreationTime(), creation);
        EXPECT_EQ(a->GetLastAccessTime(), access);
        EXPECT_EQ(a->m_Attributes, 0x21);
        EXPECT_EQ(a->GetCompressed(), 0x800);
        EXPECT_EQ(a->GetOwner(), owners ? QStringLiteral("alice") : QString());

        ASSERT_EQ(top->m_Folders.size(), 1u);
        const CItemFolder* sub = top->m_Folders[0];
        EXPECT_EQ(sub->GetNameBytes(), "sub");
        EXPECT_EQ(sub->m_Parent, top);
        EXPECT_EQ(sub->m_Root, root.get());
        // The flags are 1 because the level is part of them: the root is at level 0 and its
        // subfolder at level 1.
        EXPECT_EQ(sub->m_Flags, 1);
        EXPECT_EQ(sub->m_Size, 200u);
        EXPECT_EQ(sub->m_FileCount, 1u);
        EXPECT_EQ(sub->GetOwner(), owners ? QStringLiteral("bob") : QString());
        EXPECT_EQ(sub->GetLastAccessTime(), access);
        ASSERT_EQ(sub->m_Files.size(), 1u);
        EXPECT_EQ(sub->m_Files[0]->GetNameBytes(), "b.bin");
        EXPECT_EQ(sub->m_Files[0]->m_Parent, sub);
        EXPECT_TRUE(sub->m_Folders.empty());
    }
}

// Old32(-1) has its top bit set, as the mark 0x8000000A before a 64-bit time has. A reader that
// looked at that bit alone would take it for the mark and run past the end, so the whole value has
// to be compared.
TEST(ResultFileLayouts, OldTimeForms) {
    struct {
        const char* label;
        std::string bytes;
        COleDateTime want;
    } cases[] = {
        {"32-bit", Bytes().Old32(kLastWriteUnix).data, COleDateTime(2014, 1, 3, 12, 34, 56)},
        {"32-bit, negative, sign-extended", Bytes().Old32(-1).data, COleDateTime(1970, 1, 1, 8, 59, 59)},
        {"64-bit after the mark", Bytes().Old64(4'102'444'800).data, COleDateTime(2100, 1, 1, 9, 0, 0)},
        {"64-bit before 1970", Bytes().Old64(-86400).data, COleDateTime(1969, 12, 31, 9, 0, 0)},
        {"64-bit beyond any date", Bytes().Old64(INT64_MAX).data, COleDateTime(0.0, COleDateTime::invalid)},
    };
    // A time no calendar can show is still well-formed data: it reads as an invalid date, uses up
    // its bytes and does not put the reader into the failed state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        model::CArchiveReader in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(in.ReadOldTime(), c.want);
        EXPECT_FALSE(in.Failed());
        EXPECT_EQ(in.Remaining(), 0u);
    }
    // The mark without its 64-bit value is a file cut short.
    const std::string cut = Bytes().U32(0x8000000Au).U32(0).data;
    model::CArchiveReader in(cut.data(), cut.size());
    in.ReadOldTime();
    EXPECT_TRUE(in.Failed());
}

// Only the last part of the path counts, with or without a folder before it. Twelve digits are too
// few, and fourteen that make no date, such as month 13 and day 32, give an invalid date instead
// of being carried over into the next year.
TEST(ResultFileLoad, AnalysisDateFromTheFileName) {
    struct {
        const char* name;
        COleDateTime want;
    } cases[] = {
        {"/h/20140103123456.dat", COleDateTime(2014, 1, 3, 12, 34, 56)},
        {"20140103123456.dat", COleDateTime(2014, 1, 3, 12, 34, 56)},
        {"/h/result.dat", COleDateTime(0.0, COleDateTime::invalid)},
        {"/h/20141332000000.dat", COleDateTime(0.0, COleDateTime::invalid)},
        {"/h/201401031234.dat", COleDateTime(0.0, COleDateTime::invalid)},
        {"/h/2014", COleDateTime(0.0, COleDateTime::invalid)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::AnalysisDateOfFileName(QString::fromUtf8(c.name)), c.want) << c.name;
}

// A crafted file whose dates are NaN or infinite with the status "valid": they
// read as invalid dates, show as every invalid date does, sort among them, and
// a rewrite stores them as invalid zeros.
TEST(ResultFileLoad, NonFiniteDatesReadAsInvalid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Bytes b;
    b.Header(2, 9, 5).Str(u"").U64(0).U64(0).Str(u"/d");
    b.I32(0).U64(3).U64(4096).I32(0).I32(3);
    b.Date(0, nan).Str(u"").Date(0, inf).Date(0, -inf);
    b.U32(3);
    // The columns are last write, creation and last access. File a has one bad date among good
    // ones, b has three bad ones and c none, so the test shows that each date is judged by itself.
    const double dates[3][3] = {{nan, 41642.5, 41642.5}, {inf, -inf, nan}, {41642.5, 41642.5, 41642.5}};
    for (int i = 0; i < 3; ++i) {
        b.Str(i == 0 ? u"a" : i == 1 ? u"b" : u"c").U64(1).U64(4096);
        // Status 0 claims the date is valid, so the loader cannot rely on the status and has to
        // look at the number.
        b.Date(0, dates[i][0]).U8(0).I32(0).Str(u"").Date(0, dates[i][1]).Date(0, dates[i][2]);
    }
    b.U32(0);
    std::unique_ptr<CItemRoot> root = LoadBytes(b.data);
    ASSERT_TRUE(root);
    const CItemFolder* top = root->m_RootFolder;
    for (const COleDateTime& t :
         {top->GetLastWriteTime(), top->GetCreationTime(), top->GetLastAccessTime()}) {
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.m_dt, 0.0);
    }
    const CItemFile* a = top->m_Files[0];
    const CItemFile* bad = top->m_Files[1];
    const CItemFile* good = top->m_Files[2];
    EXPECT_EQ(a->GetLastWriteTime().GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(a->GetCreationTime(), COleDateTime(41642.5));
    EXPECT_EQ(GetLastWriteTimeText(*a), InvalidDateTimeText());
    EXPECT_EQ(GetLastAccessTimeText(*bad), InvalidDateTimeText());
    // Two dates that were damaged differently, minus infinity and NaN, must end in the same text.
    EXPECT_EQ(GetDayText(*bad, model::TIMEKIND_CREATION), GetDayText(*a, model::TIMEKIND_LAST_WRITE));
    // Sorted by date, the invalid ones come after the valid one and tie with each other.
    EXPECT_EQ(model::CompareDate(a->GetLastWriteTime(), bad->GetLastWriteTime()), 0);
    EXPECT_LT(model::CompareDate(good->GetLastWriteTime(), bad->GetLastWriteTime()), 0);

    // Eight bytes are searched for, a quiet NaN with the lowest byte first. The length is passed
    // explicitly because the pattern begins with zero bytes, at which a plain C string would end.
    const std::string rewritten = SaveBytes(*root);
    std::unique_ptr<CItemRoot> again = LoadBytes(rewritten);
    ASSERT_TRUE(again);
    ExpectSameTree(root->m_RootFolder, again->m_RootFolder);
    EXPECT_EQ(rewritten.find(std::string("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8)), std::string::npos)
        << "no NaN is written back";
}

// ---------------------------------------------------------------- damage

TEST(ResultFileDamage, CutAtAnyByteFailsCleanly) {
    std::unique_ptr<CItemRoot> tree(MakeTree(2, 2, 2));
    const std::string data = SaveBytes(*tree, QStringLiteral("comment"));
    // The uncut data must load; otherwise every refusal below would prove nothing.
    ASSERT_TRUE(LoadBytes(data));

    TempDir tmp;
    const std::string path = tmp / "20140103123456.dat";
    WriteAll(path, data);
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // From the full length down, through a file reader with tiny blocks (strings
    // and fields straddle the refills) and through a memory reader.
    for (size_t length = data.size() + 1; length-- > 0;) {
        ASSERT_EQ(::ftruncate(fd, off_t(length)), 0);
        // ftruncate leaves the file position alone, and the last round's reader has moved it, so
        // it is set back to the start.
        ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        model::CArchiveReader fileIn(fd, 64);
        std::unique_ptr<CItemRoot> fromFile(model::LoadResult(fileIn, QStringLiteral("x.dat")));
        const auto fromMemory = LoadBytes(data.substr(0, length));
        if (length == data.size()) {
            ASSERT_TRUE(fromFile);
            ExpectSameTree(tree->m_RootFolder, fromFile->m_RootFolder);
        } else {
            ASSERT_FALSE(fromFile) << "cut at " << length;
            ASSERT_FALSE(fromMemory) << "cut at " << length;
        }
    }
    ::close(fd);
}

TEST(ResultFileDamage, HostileLengthsAndCountsAreRefusedBeforeAllocating) {
    // The header of a current file with root "/r", then fields 2 to 10 of a folder record.
    const auto header = [] { return Bytes().Header(2, 9, 5).Str(u"").U64(0).U64(0).Str(u"/r"); };
    // Takes up right after a name, so the same helper serves the root, whose name is in the header
    // helper, and the nested folders, which write their name first.
    const auto folderBody = [](Bytes& b) -> Bytes& {
        return b.I32(0).U64(0).U64(0).I32(0).I32(0).Date(0, 0).Str(u"").Date(0, 0).Date(0, 0);
    };
    // Leaves off just before the root's file count, so rest decides everything from there on. For
    // the folder case it writes a file count of 0 first.
    const auto withRoot = [&](auto&& rest) {
        Bytes b = header();
        folderBody(b);
        rest(b);
        return b.data;
    };
    // The announced sizes run from 2^32 - 1 entries to 2^62 characters, which doubled to bytes
    // make 2^63, a negative number if held in a signed 64-bit integer. In the last case no single
    // count looks wrong: 2000 nested folders each promise a second one that never comes, so the
    // loader finds out only when the data ends.
    struct {
        const char* label;
        std::string data;
    } cases[] = {
        {"4 billion files", withRoot([](Bytes& b) { b.U32(0xFFFFFFFFu); })},
        {"4 billion folders", withRoot([](Bytes& b) { b.U32(0).U32(0xFFFFFFFFu); })},
        {"a file name of 2^62 characters",
         withRoot([](Bytes& b) { b.U32(1).Hex("FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 40"); })},
        {"a root name of 2^32-2 characters",
         Bytes().Header(2, 9, 5).Str(u"").U64(0).U64(0).Hex("FF FE FF FF FF FF FE FF FF FF").data},
        {"a layout-0 trailing list of 4 billion entries",
         Bytes().Str(u"/r").I32(0).U64(0).U64(0).I32(0).I32(0).Old32(0).U32(0).U32(0).U32(0xFFFFFFFFu).data},
        {"every level announces two folders and holds one", withRoot([&](Bytes& b) {
             b.U32(0).U32(2);
             for (int i = 0; i < 2000; ++i)
                 folderBody(b.Str(u"d")).U32(0).U32(2);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // On a worker with a small stack, as the property dialogs load; ASan
        // aborts on any allocation beyond what it supports, so a reserve of
        // the announced count would show.
        RunOnSmallStack([&] { EXPECT_FALSE(LoadBytes(c.data)); });
    }
}

TEST(ResultFileDamage, NestingIsReadWithoutRecursionUpToTheDeepestLevel) {
    // A chain of folders, one inside the other; levels counts those below the root.
    const auto chain = [](int levels) {
        Bytes b = Bytes().Header(2, 9, 5).Str(u"").U64(0).U64(0).Str(u"/r");
        for (int level = 0; level <= levels; ++level) {
            if (level > 0)
                b.Str(u"d");
            b.I32(level).U64(0).U64(0).I32(levels - level).I32(0);
            b.Date(0, 0).Str(u"").Date(0, 0).Date(0, 0).U32(0).U32(level < levels ? 1 : 0);
        }
        return b.data;
    };
    // The level shares the flags with other bits, so the mask is the largest level a folder can
    // hold. One more would spill into the next flag; the loader has to refuse it.
    const int deepest = FOLDERFLAG_LEVEL_MASK;
    const std::string deep = chain(deepest), tooDeep = chain(deepest + 1);
    // Loading, saving and also destroying the tree happen on the small stack, since root goes out
    // of scope inside this lambda. A destructor that called itself once per level would be noticed
    // here too.
    RunOnSmallStack([&] {
        const auto root = LoadBytes(deep);
        ASSERT_TRUE(root);
        const CItemFolder* f = root->m_RootFolder;
        int depth = 0;
        while (!f->m_Folders.empty()) {
            f = f->m_Folders[0];
            ++depth;
        }
        EXPECT_EQ(depth, deepest);
        EXPECT_EQ(f->GetLevel(), deepest);
        EXPECT_EQ(SaveBytes(*root), deep); // the writer has no recursion either
        EXPECT_FALSE(LoadBytes(tooDeep));
    });
}

TEST(ResultFileLoad, CannotOpenIsToldApartFromDamage) {
    TempDir tmp;
    // Without a header this is taken for layout V0, which begins with a narrow string. Its first
    // byte, the letter t, is 0x74 and so a length of 116, but only 31 bytes follow.
    tmp.write("garbage.dat", "this is not a result file at all");
    tmp.mkdir("folder.dat");
    ASSERT_EQ(::mkfifo((tmp / "fifo.dat").c_str(), 0600), 0);
    struct {
        const char* name;
        model::LoadStatus want;
    } cases[] = {
        {"missing.dat", model::LoadStatus::CannotOpen},
        {"folder.dat", model::LoadStatus::CannotOpen},
        {"fifo.dat", model::LoadStatus::CannotOpen}, // and does not hang waiting for a writer
        {"garbage.dat", model::LoadStatus::Damaged},
    };
    // The status starts as Loaded, a value no case expects, so a failure that forgets to set it is
    // caught. The folder needs more than a check of open, which succeeds for reading on a
    // directory.
    for (const auto& c : cases) {
        model::LoadStatus status = model::LoadStatus::Loaded;
        EXPECT_EQ(model::LoadResultFile(QString::fromStdString(tmp / c.name), &status), nullptr) << c.name;
        EXPECT_EQ(status, c.want) << c.name;
    }
}

// ---------------------------------------------------------------- saving

TEST(ResultFileSave, NamedByLocalTimeAndSameSecondTakesTheNextFreeOne) {
    TempDir tmp;
    std::unique_ptr<CItemRoot> tree(MakeTree(2, 1, 3));
    const QString history = QString::fromStdString(tmp / "history");
    // The time is fixed, so each call asks for the same name and has to move on by one second for
    // every name already taken, whoever wrote the file.
    const auto save = [&] { return model::SaveResultToFolder(*tree, QString(), history, kLastWriteUnix); };

    EXPECT_EQ(save(), QStringLiteral("20140103123456")); // creates the folder
    EXPECT_EQ(save(), QStringLiteral("20140103123457"));
    tmp.write("history/20140103123458.dat", "someone else's");
    EXPECT_EQ(save(), QStringLiteral("20140103123459"));
    EXPECT_EQ(ReadAll(tmp / "history/20140103123458.dat"), "someone else's");
    EXPECT_EQ(FolderEntries(tmp / "history"),
              (std::vector<std::string>{"20140103123456.dat", "20140103123457.dat", "20140103123458.dat",
                                        "20140103123459.dat"}));
    std::unique_ptr<CItemRoot> loaded(CItemRoot::Load(history + QStringLiteral("/20140103123457.dat")));
    ASSERT_TRUE(loaded);
    // The name is the only record of the analysis time, so the second save loads as one second
    // later than the time it was given.
    EXPECT_EQ(loaded->m_Time, COleDateTime(2014, 1, 3, 12, 34, 57));
    ExpectSameTree(tree->m_RootFolder, loaded->m_RootFolder);

    // Through the clock: a 14-digit name, and the file is there under it.
    const QString now = tree->SaveToFolder(QString(), history);
    ASSERT_EQ(now.size(), 14);
    EXPECT_TRUE(QFileInfo::exists(history + QLatin1Char('/') + now + QStringLiteral(".dat")));
}

TEST(ResultFileSave, AFailedSaveLeavesNothingBehind) {
    TempDir tmp;
    std::unique_ptr<CItemRoot> tree(MakeTree(3, 2, 20)); // far more than the limit below
    tmp.write("not-a-folder", "x");
    EXPECT_EQ(tree->SaveToFolder(QString(), QString::fromStdString(tmp / "missing/history")), QString());
    EXPECT_EQ(FolderEntries(tmp.path()),
              std::vector<std::string>{"not-a-folder"}); // only the last level is made
    EXPECT_EQ(tree->SaveToFolder(QString(), QString::fromStdString(tmp / "not-a-folder")), QString());

    tmp.mkdir("history");
    {
        // The limit lasts for this block only; it has to be gone before WriteAll puts the complete
        // old result in place further down.
        const FileSizeLimit limit(2000);
        EXPECT_EQ(tree->SaveToFolder(QString(), QString::fromStdString(tmp / "history")), QString());
    }
    EXPECT_TRUE(FolderEntries(tmp / "history").empty()); // no part of a file, no temporary file

    // SaveAs over an existing result: whole or not at all, keeping its permissions.
    const std::string target = tmp / "history/20140103123456.dat";
    // The comments old and new make the two files differ, so the bytes on disk tell which save
    // they came from.
    const std::string old = SaveBytes(*tree, QStringLiteral("old"));
    WriteAll(target, old);
    // 0640 differs from the 0600 and 0644 a new file commonly gets, so keeping it shows that the
    // mode was carried over to the replacement.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    {
        const FileSizeLimit limit(2000);
        EXPECT_FALSE(tree->SaveAs(QStringLiteral("new"), QString::fromStdString(target)));
    }
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(FolderEntries(tmp / "history"), std::vector<std::string>{"20140103123456.dat"});
    EXPECT_TRUE(tree->SaveAs(QStringLiteral("new"), QString::fromStdString(target)));
    EXPECT_EQ(ReadAll(target), SaveBytes(*tree, QStringLiteral("new")));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderEntries(tmp / "history"), std::vector<std::string>{"20140103123456.dat"});
}

TEST(ResultFileSave, AnOldFileRewrittenWithANewCommentTakesTheCurrentLayout) {
    TempDir tmp;
    const std::string path = tmp / "20140103123456.dat";
    WriteAll(path, BuildLayoutFixture(kLayoutCases[7])); // 2.1.2: one time, no owners
    std::unique_ptr<CItemRoot> old(CItemRoot::Load(QString::fromStdString(path)));
    ASSERT_TRUE(old);
    // The file being replaced is the one the tree came from, so everything SaveAs writes has to be
    // in memory already.
    ASSERT_TRUE(old->SaveAs(QStringLiteral("新しいコメント"), QString::fromStdString(path)));

    const std::string data = ReadAll(path);
    model::CArchiveReader in(data.data(), data.size());
    CAnalyFileHeader header;
    ASSERT_TRUE(CItemRoot::ReadHeader(in, header));
    EXPECT_EQ(header.m_Version, 20905);
    EXPECT_EQ(header.m_Comment, QStringLiteral("新しいコメント"));
    std::unique_ptr<CItemRoot> again(CItemRoot::Load(QString::fromStdString(path)));
    ASSERT_TRUE(again);
    ExpectSameTree(old->m_RootFolder, again->m_RootFolder);
    const CItemFile* a = again->m_RootFolder->m_Files[0];
    // The old layout had only the last write. The loader filled the other two dates from it, and
    // the rewrite stores them as fields of their own, so they are equal here although the file now
    // has room for three.
    EXPECT_EQ(a->GetCreationTime(), a->GetLastWriteTime());
    EXPECT_EQ(a->GetLastAccessTime(), a->GetLastWriteTime());
    EXPECT_EQ(a->GetOwner(), QString());
}

// ---------------------------------------------------------------- round trips

TEST(ResultFileRoundTrip, ScannedFixtureTreeComesBackIdentical) {
    TempDir tmp;
    // Each entry strains something: names in other scripts, bytes that are not UTF-8, a character
    // that takes two UTF-16 units, an empty file, several levels, a long name, an empty folder and
    // a link.
    tmp.write("scan/plain.txt", "hello");
    tmp.write("scan/日本語/ファイル.txt", std::string(5000, 'x'));
    tmp.write("scan/bad-\xFF\xFE/\xC3(", "x");
    tmp.write("scan/emoji 😀/.hidden", "");
    tmp.write("scan/a/b/c/d/deep.bin", std::string(70000, 'y'));
    tmp.write("scan/" + std::string(200, 'L'), "long name");
    tmp.mkdir("scan/empty");
    tmp.symlink("plain.txt", "scan/link");
    const std::string start = tmp / "scan";

    // The scan engine's own serial walk with owners, as a real analysis runs.
    CItemRoot scanned(start);
    // The context only points at the root and its start folder, so scanned must outlive it. The
    // thread procedure is called directly, on this thread, and the tree is complete when it
    // returns.
    CAnalyContext context(platform::NameToQString(start));
    context.m_Root = &scanned;
    context.m_StartFolder = scanned.m_RootFolder;
    context.m_Owner = 1;
    context.m_ClusterSize = 4096;
    AnalyzeOwnerThreadProc(&context);
    // A folder the scan could not list would leave a smaller tree that survives the round trip
    // just as well, so a complete scan is checked first. The seven files include the link, which
    // counts as an entry of its own.
    ASSERT_EQ(context.m_UnlistedFolders.load(), 0);
    ASSERT_EQ(scanned.m_RootFolder->m_FileCount, 7u);
    // Set by hand to known values, so the header's disk sizes can be checked without depending on
    // the machine's disk.
    scanned.m_DiskTotal = 123456789;
    scanned.m_DiskUsed = 12345;

    const QString history = QString::fromStdString(tmp / "history");
    const QString name = scanned.SaveToFolder(QStringLiteral("スキャン"), history);
    ASSERT_EQ(name.size(), 14);
    const QString path = history + QLatin1Char('/') + name + QStringLiteral(".dat");
    std::unique_ptr<CItemRoot> loaded(CItemRoot::Load(path));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_Version, 20905);
    EXPECT_EQ(loaded->m_DiskTotal, 123456789u);
    EXPECT_EQ(loaded->m_DiskUsed, 12345u);
    EXPECT_EQ(loaded->m_Time, model::AnalysisDateOfFileName(path));
    EXPECT_EQ(loaded->m_Time.GetStatus(), COleDateTime::valid);
    ExpectSameTree(scanned.m_RootFolder, loaded->m_RootFolder);
    // Saving what was loaded gives the file again, byte for byte.
    EXPECT_EQ(SaveBytes(*loaded, QStringLiteral("スキャン")), ReadAll(platform::QStringToName(path)));
}

TEST(ResultFileRoundTrip, GeneratedTreeThroughAFileWithSmallBlocks) {
    std::unique_ptr<CItemRoot> tree(MakeTree(4, 3, 5));
    const std::string data = SaveBytes(*tree);
    TempDir tmp;
    WriteAll(tmp / "t.dat", data);
    const int fd = ::open((tmp / "t.dat").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Blocks of 100 bytes make names and numbers fall across refills. The descriptor is closed
    // before the tree is looked at, so nothing may be left to read later.
    model::CArchiveReader in(fd, 100);
    std::unique_ptr<CItemRoot> loaded(model::LoadResult(in, QStringLiteral("t.dat")));
    ::close(fd);
    ASSERT_TRUE(loaded);
    // The name t.dat holds no date, so the time is invalid. The saved bytes still match, because
    // the analysis time is not part of the file.
    EXPECT_EQ(loaded->m_Time.GetStatus(), COleDateTime::invalid);
    ExpectSameTree(tree->m_RootFolder, loaded->m_RootFolder);
    EXPECT_EQ(SaveBytes(*loaded), data);
}
