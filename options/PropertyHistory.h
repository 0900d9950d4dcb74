#pragma once
// The size history of one folder or file: its values in every saved analysis
// of the history folder that contains it, plus the analysis in memory, for the
// property dialogs and their chart. Reading it is the dialogs' worker: it
// loads each saved result that may contain the item, one after the other, and
// keeps only the entry values; it touches neither the tree in memory nor any
// widget (the in-memory entry is made beforehand on the UI thread).
//
// The entries come in catalogue order (by the result files' names, the save
// times: oldest first),
// with the in-memory one either last ("Now", a fresh analysis) or in place of
// the saved result that the shown analysis was opened from (matched by its
// date within half a second). At most one entry is the current one.
#include "platform/OleDateTime.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

class CItemFile;
class CItemFolder;

// What every history entry shows; the times as text, already formatted.
struct CPropertyData {
    virtual ~CPropertyData() = default;

    QString m_Label; // the analysis date "%Y/%m/%d %H:%M:%S", or "Now"
    uint64_t m_Size = 0;
    uint64_t m_DiskSize = 0;
    QString m_LastWriteText;
    QString m_CreationText;
    QString m_LastAccessText;
    QString m_Owner; // empty when owners were not collected
};

// One history entry of a file.
struct CPropertyFileData : CPropertyData {
    CPropertyFileData() = default;
    CPropertyFileData(const QString& label, const CItemFile& file);

    uint8_t m_Attributes = 0; // ITEMATTR_*
    int m_Compressed = 0;     // non-zero when compressed
};

// One history entry of a folder.
struct CPropertyFolderData : CPropertyData {
    CPropertyFolderData() = default;
    CPropertyFolderData(const QString& label, const CItemFolder& folder);

    int m_FolderCount = 0;       // folders below, all levels
    int m_DirectFolderCount = 0; // direct subfolders
    uint32_t m_FileCount = 0;    // files below, all levels
    int m_DirectFileCount = 0;   // files directly in the folder
};

// What the reader needs to know of the item and the analysis shown.
struct CPropertyHistoryRequest {
    QString m_HistoryFolder; // the folder of the saved results
    // The folder's full path; for a file the path of its folder.
    QString m_ItemPath;
    QString m_FileName; // the file's name; empty for a folder
    // The shown analysis was opened from a result file (or is an opened
    // comparison): its saved result is taken from memory and there is no "Now".
    bool m_LoadedFromFile = false;
    COleDateTime m_ShownTime; // the date of the analysis the item belongs to
};

// Whether a catalogue date is the shown analysis's: the same status, and both
// valid and less than half a second apart, or both null.
bool IsSameAnalysisTime(const COleDateTime& a, const COleDateTime& b);

// Reads the history; add receives each entry and whether it is the current
// one. The in-memory entry is inMemory (its label is set here). stop is
// polled before each saved result: once set, reading ends at once, without
// the "Now" entry. True when reading ran to its end.
bool ReadFileHistory(const CPropertyHistoryRequest& request, const CPropertyFileData& inMemory,
                     const std::atomic<bool>& stop, const std::function<void(CPropertyFileData, bool)>& add);
bool ReadFolderHistory(const CPropertyHistoryRequest& request, const CPropertyFolderData& inMemory,
                       const std::atomic<bool>& stop,
                       const std::function<void(CPropertyFolderData, bool)>& add);
