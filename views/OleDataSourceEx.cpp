/*
 * Packs the folders and files of a drag into a byte block and turns such a block back into live
 * nodes on the receiving side. Render writes the magic, three counts and the entries through the
 * Put helpers, and ReadDragPayload reads them in the same order through CBlockReader, so both must
 * change together. CNodeResolver looks each entry up in the receiver's tree and keeps its lookup
 * tables for the length of one call. Damage empties the whole result, while an entry that is not
 * found is just dropped.
 */
#include "views/OleDataSourceEx.h"

#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "platform/DragFormat.h"
#include "platform/NameBytes.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// An array of characters and not a string literal: there is no closing zero, so sizeof is exactly
// the 8 bytes written and compared.
constexpr char kMagic[8] = {'V', 'M', 'K', 'D', 'R', 'A', 'G', '1'};
constexpr size_t kMinEntry = 8 + 4 + 4; // address and two empty texts

void PutU64(QByteArray& out, uint64_t v) {
    // Shifting makes the byte order independent of the machine: 0x0102 is written as 02 01 and six
    // zero bytes.
    for (int i = 0; i < 8; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void PutU32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void PutText(QByteArray& out, std::string_view text) {
    PutU32(out, uint32_t(text.size()));
    out.append(text.data(), qsizetype(text.size()));
}

void PutEntry(QByteArray& out, const void* node, std::string_view folderPath, std::string_view name) {
    PutU64(out, uint64_t(reinterpret_cast<uintptr_t>(node)));
    PutText(out, folderPath);
    PutText(out, name);
}

// Reads the block front to back; any read past its end makes it damaged.
class CBlockReader {
public:
    // Keeps a raw pointer into block, which must outlive the reader and each view that Text
    // returns.
    explicit CBlockReader(const QByteArray& block)
        : m_Data(block.constData()), m_Left(size_t(block.size())) {}

    bool Ok() const { return m_Ok; }
    size_t Left() const { return m_Left; }
    uint64_t U64() { return Number(8); }
    uint32_t U32() { return uint32_t(Number(4)); }
    std::string_view Text() {
        const uint32_t n = U32();
        // The length comes from the block, so it is checked before a view is made: n = 11 with 10
        // bytes left fails. A failure sticks, and later numbers read as 0, so callers can read
        // several fields and ask Ok once.
        if (!m_Ok || n > m_Left) {
            m_Ok = false;
            return {};
        }
        const std::string_view text(m_Data, n);
        Skip(n);
        return text;
    }
    bool Magic() {
        if (m_Left < sizeof(kMagic) || std::memcmp(m_Data, kMagic, sizeof(kMagic)) != 0)
            return m_Ok = false;
        Skip(sizeof(kMagic));
        return true;
    }

private:
    uint64_t Number(size_t bytes) {
        if (!m_Ok || m_Left < bytes) {
            m_Ok = false;
            return 0;
        }
        uint64_t v = 0;
        // The cast to uint8_t matters where char is signed: a byte such as 0xF0 would otherwise
        // extend its sign over the higher bytes.
        for (size_t i = 0; i < bytes; ++i)
            v |= uint64_t(uint8_t(m_Data[i])) << (8 * i);
        Skip(bytes);
        return v;
    }
    // Does no check itself; a caller must have compared n with m_Left, or the unsigned count would
    // wrap round.
    void Skip(size_t n) {
        m_Data += n;
        m_Left -= n;
    }

    const char* m_Data;
    size_t m_Left;
    bool m_Ok = true;
};

// Finds the payload's nodes in the live tree below one top folder. Addresses
// are only compared with those of nodes reached from there, never followed.
class CNodeResolver {
public:
    explicit CNodeResolver(CItemFolder& root) : m_Root(root) {}

    CItemFolder* Folder(std::string_view path) {
        auto found = m_Folders.find(std::string(path));
        if (found != m_Folders.end())
            return found->second;
        CItemFolder* folder = FindFolder(m_Root, platform::NameToQString(path));
        // A null result is kept too, so a thousand files of a vanished folder cost one search of
        // the tree.
        m_Folders.emplace(std::string(path), folder);
        return folder;
    }

    CItemFile* File(std::string_view folderPath, std::string_view name, uint64_t address) {
        CItemFolder* folder = Folder(folderPath);
        if (!folder)
            return nullptr;
        Files& files = m_Files[folder];
        if (!files.built) {
            // One pass over the folder, however many of its files the drag holds.
            files.built = true;
            for (CItemFile* file : folder->m_Files) {
                files.byAddress.emplace(uint64_t(reinterpret_cast<uintptr_t>(file)), file);
                // The keys are views, so the name bytes must stay in place while the resolver
                // lives.
                files.byName.emplace(file->GetNameBytes(), file); // the first of a name stays
            }
        }
        auto same = files.byAddress.find(address);
        // An address can have been reused for another file since the drag began, so it counts only
        // together with the name. It decides between files of the same name; if it fails, the name
        // alone does.
        if (same != files.byAddress.end() && same->second->GetNameBytes() == name)
            return same->second;
        auto named = files.byName.find(name);
        return named != files.byName.end() ? named->second : nullptr;
    }

private:
    struct Files {
        bool built = false;
        std::unordered_map<uint64_t, CItemFile*> byAddress;
        std::unordered_map<std::string_view, CItemFile*> byName;
    };

    CItemFolder& m_Root;
    std::unordered_map<std::string, CItemFolder*> m_Folders;
    std::unordered_map<const CItemFolder*, Files> m_Files;
};

} // namespace

QByteArray COleDataSourceEx::Render() const {
    if (IsEmpty())
        return QByteArray();
    QByteArray block(kMagic, sizeof(kMagic));
    PutU64(block, m_Folders.size());
    PutU64(block, m_FolderFiles.size());
    PutU64(block, m_Files.size());
    // Folders, folders for their files, then files: the reader tells the lists apart only by this
    // order and the three counts.
    for (const std::vector<CItemFolder*>* list : {&m_Folders, &m_FolderFiles})
        for (const CItemFolder* folder : *list)
            PutEntry(block, folder, folder->GetFullPathBytes(), {});
    for (const CItemFile* file : m_Files)
        PutEntry(block, file, file->m_Parent ? file->m_Parent->GetFullPathBytes() : std::string(),
                 file->GetNameBytes());
    return block;
}

QMimeData* MakeDragData(const COleDataSourceEx& data) {
    if (data.IsEmpty())
        return nullptr;
    // The caller owns the result; in DoDragDrop it passes on to the QDrag.
    auto* mime = new QMimeData;
    mime->setData(platform::RegisterPrivateDragFormat(), data.Render());
    return mime;
}

bool DoDragDrop(QWidget* source, const COleDataSourceEx& data) {
    QMimeData* mime = MakeDragData(data);
    if (!mime)
        return false;
    // Qt deletes the drag object (and with it the data) when the drag is over.
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    // Returns when the drag is over. The resulting action is not used, so true means that a drag
    // ran, not that something was dropped.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    return true;
}

bool HasDragPayload(const QMimeData* mime) {
    return mime && mime->hasFormat(platform::RegisterPrivateDragFormat());
}

bool ReadDragPayload(const QMimeData* mime, CItemFolder& root, COleDataSourceEx& out) {
    // Cleared first, so out is empty after every return of false.
    out = COleDataSourceEx();
    if (!HasDragPayload(mime))
        return false;
    const QByteArray block = mime->data(platform::RegisterPrivateDragFormat());
    CBlockReader reader(block);
    if (!reader.Magic())
        return false;
    uint64_t counts[3];
    for (uint64_t& count : counts)
        count = reader.U64();
    // Every entry takes some bytes: counts the block cannot hold are damage
    // (and never turn into a huge reservation or loop).
    const uint64_t most = reader.Left() / kMinEntry;
    // Subtracting avoids a sum that could overflow. With 160 bytes left most is 10; counts of 4, 5
    // and 2 pass the first two tests, but 2 is more than the 1 remaining, so the block is refused.
    if (!reader.Ok() || counts[0] > most || counts[1] > most - counts[0] ||
        counts[2] > most - counts[0] - counts[1])
        return false;
    CNodeResolver resolver(root);
    for (int list = 0; list < 3; ++list) {
        for (uint64_t i = 0; i < counts[list]; ++i) {
            const uint64_t address = reader.U64();
            const std::string_view folderPath = reader.Text();
            const std::string_view name = reader.Text();
            // Entries of the two folder lists must have an empty name. One bad entry also discards
            // the nodes already collected, so no half-read drag gets out.
            if (!reader.Ok() || (list < 2 && !name.empty())) {
                out = COleDataSourceEx();
                return false;
            }
            if (list == 2) {
                if (CItemFile* file = resolver.File(folderPath, name, address))
                    out.m_Files.push_back(file);
            } else if (CItemFolder* folder = resolver.Folder(folderPath)) {
                (list == 0 ? out.m_Folders : out.m_FolderFiles).push_back(folder);
            }
        }
    }
    if (reader.Left() != 0) { // more than the counts said: not a block we wrote
        out = COleDataSourceEx();
        return false;
    }
    return !out.IsEmpty();
}
