#pragma once
// The catalogue of saved comparisons: the comparison files of the history
// folder, each described from its header and the first fields of its top
// record (the two compared paths), without reading its tree.
#include "platform/OleDateTime.h"

#include <QString>
#include <vector>

// One saved comparison.
struct CCompOpenData {
    QString m_SourcePath;   // the compared folder of the source analysis (比較元)
    QString m_TargetPath;   // the compared folder of the target analysis (比較先)
    COleDateTime m_Time;    // from the file's name: the date and time of saving
    QString m_Comment;      // from the header
    QString m_FilePath;     // the comparison file itself
    bool m_Partial = false; // saved from a cancelled comparison
};

class CCompHistoryFile {
public:
    CCompHistoryFile() = default;
    virtual ~CCompHistoryFile(); // deletes every entry
    CCompHistoryFile(const CCompHistoryFile&) = delete;
    CCompHistoryFile& operator=(const CCompHistoryFile&) = delete;

    // Adds an entry for every readable comparison file ("??????????????.cmp")
    // of the history folder, oldest first by name; true when the catalogue then
    // holds any entry. Files that cannot be read are left out silently.
    bool Load();
    // The same over any folder.
    bool LoadFolder(const QString& folder);
    // Rewrites the entry's file with the entry's comment: the whole comparison
    // is read and written again under its own name through a temporary file,
    // so that a failure leaves the old file whole. Afterwards the entry is read
    // again from the file, so that it holds what the file holds (after a
    // failure, the old comment). False when the file could not be read or written.
    bool UpdateComment(CCompOpenData* entry);
    // Removes and deletes entry; an entry not in the catalogue is ignored.
    void RemoveEntry(CCompOpenData* entry);

    std::vector<CCompOpenData*> m_Entries;
};

namespace compare {
// Reads the catalogue entry of one comparison file; false when it cannot be
// opened or its header or the top record's two paths cannot be read.
bool ReadCompOpenData(const QString& filePath, CCompOpenData& entry);
} // namespace compare
