/*
 * Collects the values an item had in the saved analyses and hands them to a callback one by one.
 * The two public functions differ only in the lookup they pass to ReadHistory, which walks the
 * catalogue, loads the results that may hold the item and marks one entry as current. Each entry
 * carries finished texts and numbers, so it outlives the tree it was taken from.
 */
#include "options/PropertyHistory.h"

#include "model/Format.h"
#include "model/HistoryFile.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"

#include <cmath>
#include <memory>
#include <optional>

// Only the low eight bits of the attributes are kept; the compressed state comes separately from
// GetCompressed.
CPropertyFileData::CPropertyFileData(const QString& label, const CItemFile& file)
    : m_Attributes(uint8_t(file.m_Attributes)), m_Compressed(file.GetCompressed()) {
    m_Label = label;
    m_Size = file.m_Size;
    m_DiskSize = file.m_DiskSize;
    m_LastWriteText = GetLastWriteTimeText(file);
    m_CreationText = GetCreationTimeText(file);
    m_LastAccessText = GetLastAccessTimeText(file);
    m_Owner = file.GetOwner();
}

// The direct counts are the sizes of the folder's own lists, the others its stored totals. Each
// relaxed load stands by itself: the figures belong together only if the folder is not changing
// meanwhile.
CPropertyFolderData::CPropertyFolderData(const QString& label, const CItemFolder& folder)
    : m_FolderCount(folder.m_FolderCount.load(std::memory_order_relaxed)),
      m_DirectFolderCount(int(folder.m_Folders.size())),
      m_FileCount(folder.m_FileCount.load(std::memory_order_relaxed)),
      m_DirectFileCount(int(folder.m_Files.size())) {
    m_Label = label;
    m_Size = folder.m_Size.load(std::memory_order_relaxed);
    m_DiskSize = folder.m_DiskSize.load(std::memory_order_relaxed);
    m_LastWriteText = GetLastWriteTimeText(folder);
    m_CreationText = GetCreationTimeText(folder);
    m_LastAccessText = GetLastAccessTimeText(folder);
    m_Owner = folder.GetOwner();
}

// Two null times are equal, two invalid ones are not. Valid times match when less than half a
// second apart: 0.4 s is the same analysis, 0.6 s is another.
bool IsSameAnalysisTime(const COleDateTime& a, const COleDateTime& b) {
    if (a.GetStatus() != b.GetStatus())
        return false;
    if (a.GetStatus() == COleDateTime::null)
        return true;
    if (a.GetStatus() != COleDateTime::valid)
        return false;
    // By the instant, not the raw day count (which runs backwards within a
    // day before 1899-12-30).
    return std::fabs(a.SortKey() - b.SortKey()) < 0.5 / 86400.0;
}

namespace {

// Returns false only when stopped. The flag is looked at once per catalogue entry, so a load under
// way is finished first. The label of inMemory is replaced here before it is handed over.
template <class Data, class Lookup>
bool ReadHistory(const CPropertyHistoryRequest& request, const Data& inMemory, const std::atomic<bool>& stop,
                 const std::function<void(Data, bool)>& add, Lookup lookup) {
    CHistoryFile catalogue;
    catalogue.LoadFolder(request.m_HistoryFolder);
    bool currentGiven = false;
    for (const CAnalyOpenData* entry : catalogue.m_Entries) {
        if (stop.load(std::memory_order_acquire))
            return false;
        // A result of a folder below the item's cannot contain it.
        if (entry->m_Path.size() > request.m_ItemPath.size())
            continue;
        const QString label = FormatDateTime(entry->m_Time);
        // The analysis shown is not read again: its entry comes from memory.
        if (request.m_LoadedFromFile && !currentGiven &&
            IsSameAnalysisTime(entry->m_Time, request.m_ShownTime)) {
            Data data = inMemory;
            data.m_Label = label;
            add(std::move(data), true);
            currentGiven = true;
            continue;
        }
        // A plain, case-sensitive text prefix that saves needless loads: "D:\ab" also passes for
        // an item in "D:\abc", and the lookup then decides.
        if (!request.m_ItemPath.startsWith(entry->m_Path))
            continue;
        // The tree is freed at the end of each turn, so no two loaded results are held at once.
        std::unique_ptr<CItemRoot> root(CItemRoot::Load(entry->m_FilePath));
        if (!root || !root->m_RootFolder)
            continue; // unreadable: one bar fewer
        if (std::optional<Data> data = lookup(*root->m_RootFolder, label))
            add(std::move(*data), false);
    }
    // A fresh analysis comes after all saved ones and so gets the last bar.
    if (!request.m_LoadedFromFile) {
        Data data = inMemory;
        data.m_Label = QStringLiteral("Now");
        add(std::move(data), true);
    }
    return true;
}

} // namespace

bool ReadFileHistory(const CPropertyHistoryRequest& request, const CPropertyFileData& inMemory,
                     const std::atomic<bool>& stop, const std::function<void(CPropertyFileData, bool)>& add) {
    return ReadHistory(
        request, inMemory, stop, add,
        [&request](CItemFolder& root, const QString& label) -> std::optional<CPropertyFileData> {
            // A file not found in this result gives no entry, and so no bar.
            if (const CItemFile* file = FindFile(root, request.m_ItemPath, request.m_FileName))
                return CPropertyFileData(label, *file);
            return std::nullopt;
        });
}

bool ReadFolderHistory(const CPropertyHistoryRequest& request, const CPropertyFolderData& inMemory,
                       const std::atomic<bool>& stop,
                       const std::function<void(CPropertyFolderData, bool)>& add) {
    return ReadHistory(
        request, inMemory, stop, add,
        [&request](CItemFolder& root, const QString& label) -> std::optional<CPropertyFolderData> {
            if (const CItemFolder* folder = FindFolder(root, request.m_ItemPath))
                return CPropertyFolderData(label, *folder);
            return std::nullopt;
        });
}
