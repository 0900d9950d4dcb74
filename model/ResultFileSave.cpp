// The writing half of ResultFile.h: file and folder records, and the save of
// a whole tree, on several cores for a big one.
#include "ResultFile.h"

#include "ArchiveWriter.h"
#include "ItemFile.h"
#include "ItemFolder.h"
#include "OwnerTexts.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace model {

namespace {

// Beyond a few threads the encoding outruns the writes to the file.
constexpr unsigned kMaxSaveThreads = 4;

void WriteFile(CArchiveWriter& ar, const CItemFile& file, COwnerTexts& owners) {
    const std::string_view name = file.GetNameBytes();
    const std::string_view owner = owners.BytesOf(file.GetOwnerId());
    if (CArchiveWriter::IsShortAscii(name)) {
        // Nearly every record: its size is known, and it is put in one go.
        constexpr size_t kFixed = 4 + 8 + 8 + 12 + 1 + 4 + 12 + 12;
        char* d = ar.Reserve(kFixed + 2 * name.size() + owner.size());
        if (!d)
            return;
        d = CArchiveWriter::PutShortAscii(d, name);
        d = CArchiveWriter::Put(d, file.m_Size);
        d = CArchiveWriter::Put(d, file.m_DiskSize);
        d = CArchiveWriter::PutDate(d, file.GetLastWriteTime());
        d = CArchiveWriter::Put(d, uint8_t(file.m_Attributes));
        d = CArchiveWriter::Put(d, int32_t(file.GetCompressed()));
        std::memcpy(d, owner.data(), owner.size());
        d = CArchiveWriter::PutDate(d + owner.size(), file.GetCreationTime());
        d = CArchiveWriter::PutDate(d, file.GetLastAccessTime());
        ar.Commit(d);
        return;
    }
    ar.WriteNameString(name);
    ar.WriteU64(file.m_Size);
    ar.WriteU64(file.m_DiskSize);
    ar.WriteDate(file.GetLastWriteTime());
    ar.WriteU8(file.m_Attributes);
    ar.WriteI32(file.GetCompressed());
    ar.WriteBytes(owner.data(), owner.size());
    ar.WriteDate(file.GetCreationTime());
    ar.WriteDate(file.GetLastAccessTime());
}

// Fields 1 to 10 and the count of files (their records follow).
void WriteFolderFields(CArchiveWriter& ar, const CItemFolder& folder, COwnerTexts& owners) {
    ar.WriteNameString(folder.GetNameBytes());
    ar.WriteI32(folder.m_Flags);
    ar.WriteU64(folder.m_Size.load(std::memory_order_relaxed));
    ar.WriteU64(folder.m_DiskSize.load(std::memory_order_relaxed));
    ar.WriteI32(folder.m_FolderCount.load(std::memory_order_relaxed));
    ar.WriteI32(int32_t(folder.m_FileCount.load(std::memory_order_relaxed)));
    ar.WriteDate(folder.GetLastWriteTime());
    const std::string_view owner = owners.BytesOf(folder.GetOwnerId());
    ar.WriteBytes(owner.data(), owner.size());
    ar.WriteDate(folder.GetCreationTime());
    ar.WriteDate(folder.GetLastAccessTime());
    ar.WriteU32(uint32_t(folder.m_Files.size()));
}

// The folder's fields, its files, and the count of subfolders (their records follow).
void WriteFolderHead(CArchiveWriter& ar, const CItemFolder& folder, COwnerTexts& owners) {
    WriteFolderFields(ar, folder, owners);
    for (const CItemFile* file : folder.m_Files)
        WriteFile(ar, *file, owners);
    ar.WriteU32(uint32_t(folder.m_Folders.size()));
}

// folder with everything below it, depth first in vector order with an
// explicit stack: each folder's head (with its files) is written when it is
// reached, its subfolders after it.
bool SaveSubtree(CArchiveWriter& archive, const CItemFolder& folder, COwnerTexts& owners) {
    struct Frame {
        const CItemFolder* folder;
        size_t next;
    };
    std::vector<Frame> stack;
    WriteFolderHead(archive, folder, owners);
    stack.push_back({&folder, 0});
    while (!stack.empty() && !archive.Failed()) {
        Frame& frame = stack.back();
        if (frame.next == frame.folder->m_Folders.size()) {
            stack.pop_back();
            continue;
        }
        const CItemFolder* child = frame.folder->m_Folders[frame.next++];
        WriteFolderHead(archive, *child, owners);
        stack.push_back({child, 0});
    }
    return !archive.Failed();
}

// What a folder's subtree holds, as its totals count it (files a level
// limit left out count too: an estimate of its records).
uint64_t NodesIn(const CItemFolder& folder) {
    return uint64_t(folder.m_FileCount.load(std::memory_order_relaxed)) +
           uint64_t(std::max(0, folder.m_FolderCount.load(std::memory_order_relaxed))) + 1;
}

// A big tree is written on several cores. The records lie depth first, so
// the file can be cut, in file order, into parts that can be encoded apart:
// a run of whole subtrees small enough for a piece, or a stretch of the head
// of a folder too big for one (the first stretch has its fields, the last the
// count of its subfolders). Runs of parts make pieces of about the same
// number of records. The pieces are planned as they are taken, so that the
// plan never holds more than the pieces on their way.
struct CSavePart {
    const CItemFolder* folder;
    bool head; // files [from, to) of folder's head; else its subfolders [from, to), whole
    size_t from, to;
};

class CSavePlanner {
public:
    CSavePlanner(const CItemFolder& top, uint64_t pieceNodes) : m_PieceNodes(pieceNodes), m_Head(&top) {}

    // The parts of the next piece; false when the whole tree is planned.
    bool Next(std::vector<CSavePart>& parts);

private:
    struct Frame {
        const CItemFolder* folder;
        size_t next; // the next subfolder to plan
    };

    const uint64_t m_PieceNodes;
    const CItemFolder* m_Head; // the folder whose head is being cut, if any
    size_t m_NextFile = 0;     // of m_Head
    std::vector<Frame> m_Stack;
};

bool CSavePlanner::Next(std::vector<CSavePart>& parts) {
    parts.clear();
    uint64_t inPiece = 0;
    while (inPiece < m_PieceNodes) {
        if (m_Head) {
            const size_t files = m_Head->m_Files.size();
            const size_t take = size_t(std::min<uint64_t>(files - m_NextFile, m_PieceNodes - inPiece));
            inPiece += take + (m_NextFile == 0 ? 1 : 0); // the fields weigh a record
            parts.push_back({m_Head, true, m_NextFile, m_NextFile + take});
            m_NextFile += take;
            if (m_NextFile == files) {
                m_Stack.push_back({m_Head, 0});
                m_Head = nullptr;
            }
            continue;
        }
        if (m_Stack.empty())
            break;
        Frame& frame = m_Stack.back();
        const std::vector<CItemFolder*>& folders = frame.folder->m_Folders;
        if (frame.next == folders.size()) {
            m_Stack.pop_back();
            continue;
        }
        const uint64_t nodes = NodesIn(*folders[frame.next]);
        if (nodes > m_PieceNodes) {
            m_Head = folders[frame.next++];
            m_NextFile = 0;
            continue;
        }
        if (inPiece > 0 && inPiece + nodes > m_PieceNodes)
            break;
        if (!parts.empty() && !parts.back().head && parts.back().folder == frame.folder &&
            parts.back().to == frame.next)
            ++parts.back().to; // the next sibling joins the run
        else
            parts.push_back({frame.folder, false, frame.next, frame.next + 1});
        ++frame.next;
        inPiece += nodes;
    }
    return !parts.empty();
}

void EncodePiece(CArchiveWriter& archive, const std::vector<CSavePart>& parts, COwnerTexts& owners) {
    for (const CSavePart& part : parts) {
        const CItemFolder& folder = *part.folder;
        if (!part.head) {
            for (size_t i = part.from; i < part.to; ++i)
                SaveSubtree(archive, *folder.m_Folders[i], owners);
            continue;
        }
        if (part.from == 0)
            WriteFolderFields(archive, folder, owners);
        for (size_t i = part.from; i < part.to; ++i)
            WriteFile(archive, *folder.m_Files[i], owners);
        if (part.to == folder.m_Files.size())
            archive.WriteU32(uint32_t(folder.m_Folders.size()));
    }
}

// Threads encode the pieces into a ring of buffers, which this thread writes
// out in order: the same bytes as one thread would write. A piece is taken
// only when its buffer is free, so the save holds a fixed number of pieces
// whatever the size of the tree, and the file is written while the rest is
// still being encoded.
bool SaveStreamed(CArchiveWriter& archive, const CItemFolder& top, uint64_t pieceNodes, unsigned threads) {
    struct Slot {
        CArchiveWriter bytes;
        std::vector<CSavePart> parts;
        bool ready = false;
        bool ok = false;
    };
    CSavePlanner planner(top, pieceNodes);
    // A buffer being filled by each thread, and two that wait their turn.
    std::vector<Slot> ring(size_t(threads) + 2);
    std::mutex lock;
    std::condition_variable pieceDone, slotFree;
    size_t taken = 0, written = 0;
    bool planned = false, stop = false;
    auto work = [&] {
        COwnerTexts owners;
        for (;;) {
            Slot* slot;
            {
                std::unique_lock<std::mutex> guard(lock);
                slotFree.wait(guard, [&] { return stop || planned || taken < written + ring.size(); });
                if (stop || planned)
                    return;
                slot = &ring[taken % ring.size()];
                if (!planner.Next(slot->parts)) {
                    planned = true;
                    guard.unlock();
                    pieceDone.notify_one();
                    slotFree.notify_all();
                    return;
                }
                ++taken;
            }
            bool ok = false;
            try {
                slot->bytes.Clear();
                EncodePiece(slot->bytes, slot->parts, owners);
                ok = !slot->bytes.Failed();
            } catch (const std::bad_alloc&) {
                ok = false; // the save fails, as a full disk would make it
            }
            {
                std::lock_guard<std::mutex> guard(lock);
                slot->ready = true;
                slot->ok = ok;
            }
            pieceDone.notify_one(); // the one waiting is this thread's writer
        }
    };
    std::vector<std::thread> pool;
    try {
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // as many as could be started
    }
    if (pool.empty()) { // none: this thread writes it all
        COwnerTexts owners;
        return SaveSubtree(archive, top, owners);
    }
    bool ok = true;
    for (size_t i = 0; ok; ++i) {
        Slot& slot = ring[i % ring.size()];
        {
            std::unique_lock<std::mutex> guard(lock);
            pieceDone.wait(guard, [&] { return slot.ready || (planned && i == taken); });
            if (!slot.ready)
                break; // every piece is written
            ok = slot.ok;
        }
        if (ok)
            archive.WriteThrough(slot.bytes.Data());
        ok = ok && !archive.Failed();
        {
            std::lock_guard<std::mutex> guard(lock);
            slot.ready = false;
            written = i + 1;
            stop = !ok;
        }
        if (ok)
            slotFree.notify_one(); // one buffer is free for one thread
        else
            slotFree.notify_all();
    }
    for (std::thread& t : pool)
        t.join();
    return ok && !archive.Failed();
}

} // namespace

void SaveFile(CArchiveWriter& archive, const CItemFile& file) {
    COwnerTexts owners;
    WriteFile(archive, file, owners);
}

bool SaveFolder(CArchiveWriter& archive, const CItemFolder& folder, unsigned threads, uint64_t pieceNodes) {
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxSaveThreads);
    const uint64_t nodes = NodesIn(folder);
    if (pieceNodes == 0) {
        // Pieces big enough that handing one over costs little beside
        // encoding it (about 0.75 MB of the usual records), and few enough
        // in flight to add little to what the tree itself takes. A tree too
        // small for several pieces a thread is written as fast by one
        // thread, which outruns the disk.
        pieceNodes = 8192;
        if (nodes < uint64_t(threads) * 8 * pieceNodes)
            threads = 1;
    }
    if (threads < 2 || nodes <= pieceNodes) {
        COwnerTexts owners;
        return SaveSubtree(archive, folder, owners);
    }
    return SaveStreamed(archive, folder, pieceNodes, threads);
}

} // namespace model
