#pragma once
// The catalogue of saved analyses: the result files of the history folder,
// each described from its header and the first fields of its root folder
// record, without reading its tree.
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// One saved analysis.
struct CAnalyOpenData {
    CAnalyOpenData() = default;
    ~CAnalyOpenData() = default;

    QString m_Path;           // the analysed path (the root folder's name in the file)
    COleDateTime m_Time;      // from the file's name: the date and time of saving
    QString m_Comment;        // empty for files older than 1.7.6
    uint64_t m_Size = 0;      // the root folder's size in bytes
    uint32_t m_FileCount = 0; // files below the root folder
    QString m_FilePath;       // the result file itself
};

class CHistoryFile {
public:
    CHistoryFile() = default;
    virtual ~CHistoryFile(); // deletes every entry
    CHistoryFile(const CHistoryFile&) = delete;
    CHistoryFile& operator=(const CHistoryFile&) = delete;

    // Adds an entry for every readable result file ("??????????????.dat") of
    // the history folder, in the order of the file names (the save times,
    // oldest first); true when the catalogue then holds
    // any entry. Does not empty the catalogue first. Files that cannot be read
    // are left out silently.
    bool Load();
    // The same over any folder (the history folder's path is a setting).
    bool LoadFolder(const QString& folder);
    // Removes and deletes entry; an entry not in the catalogue is ignored.
    void RemoveEntry(CAnalyOpenData* entry);

    std::vector<CAnalyOpenData*> m_Entries;
};

namespace model {
// Calls visit with the path of every file in folder whose name matches
// pattern ("??????????????.dat", ".cmp"): the saved results a catalogue lists,
// in the byte order of their names, as a sorted listing gives them.
void ForEachCatalogueFile(const QString& folder, const QString& pattern,
                          const std::function<void(const QString& path)>& visit);
// Reads the catalogue entry of one result file; false when it cannot be
// opened or ends before the root folder's count of files below.
bool ReadAnalyOpenData(const QString& filePath, CAnalyOpenData& entry);
// Rewrites the result file of entry with comment: the whole analysis is read
// and written again under its own name through a temporary file, so that a
// failure leaves the old file whole. Afterwards entry is read again from the
// file, so that it holds what the file holds, also after a failure (then the
// old comment). False when the file could not be read or written.
bool RewriteResultComment(CAnalyOpenData& entry, const QString& comment);
// The catalogue's date of a result file's name without its extension:
// yyyy mm dd HH MM SS by position, a part that is missing or not a number
// read as 0; invalid unless these make that very date and time.
COleDateTime CatalogueDateOfName(const QString& baseName);
} // namespace model
