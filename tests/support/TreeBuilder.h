#pragma once
// Analysis trees built in memory for the tests: folders and files with the
// fields an analysis gives them, added through the model's own functions, so
// that every folder's totals up to the top are kept as a scan keeps them.
// Header-only, for GoogleTests and QtTests alike.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/PackedTimes.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testtree {

// A file's fields besides its name and size. Left out, a file has no size on
// disk, no attributes, no owner, and null times (as from a listing that
// reports none).
struct FileInfo {
    std::optional<uint64_t> disk{}; // the size on disk as the file system would report it
    uint32_t cluster = 0;           // else whole clusters of this size (none when 0)
    int attributes = 0;             // ITEMATTR_*
    bool compressed = false;
    model::CFolderTimes times{COleDateTime::Null(), COleDateTime::Null(), COleDateTime::Null()};
    QString owner{};
};

// A folder's fields besides its name. Left out, a folder is a plain one with
// the times of a folder the scan has not read (the zero date) and no owner.
struct FolderInfo {
    int flags = 0; // FOLDERFLAG_REPARSE; the level follows from the parent
    std::optional<model::CFolderTimes> times{};
    QString owner{};
};

// The same time as last write, creation and last access.
inline model::CFolderTimes AllTimes(const COleDateTime& t) {
    return {t, t, t};
}

// A new file at the end of parent's files; its size, size on disk and count
// are added to parent and every folder above it.
inline CItemFile* AddFile(CItemFolder* parent, std::string_view name, uint64_t size,
                          const FileInfo& info = {}) {
    auto* file = new CItemFile;
    file->SetName(name);
    file->m_Parent = parent;
    file->m_Size = size;
    if (info.disk)
        file->m_DiskSize = *info.disk;
    else
        file->ComputeDiskSize(info.cluster);
    file->m_Attributes = uint8_t(info.attributes);
    file->SetCompressed(info.compressed);
    file->SetTimes(info.times);
    file->SetOwner(info.owner);
    parent->AddFile(0, file, 1);
    return file;
}

// A new folder at the end of parent's subfolders, one level below it; it is
// counted in parent and every folder above it.
inline CItemFolder* AddFolder(CItemFolder* parent, std::string_view name, const FolderInfo& info = {}) {
    std::string path = parent->GetFullPathBytes();
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    auto* folder = new CItemFolder(0, path, parent->m_Root, (parent->GetLevel() + 1) | info.flags,
                                   info.times ? &*info.times : nullptr, parent);
    folder->SetOwner(info.owner);
    return folder;
}

} // namespace testtree
