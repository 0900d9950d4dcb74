#pragma once
// One analysis: the version of the file it was loaded from, the drive's totals,
// the analysis time and the top folder, which it owns.
#include "NameRankCache.h"
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>
#include <string_view>

class CItemFolder;
struct CAnalyFileHeader;
namespace model {
class CArchiveReader;
class CArchiveWriter;
} // namespace model

class CItemRoot {
public:
    CItemRoot(); // for the readers: no top folder yet
    // A new analysis of path: its top folder is named by the whole path.
    explicit CItemRoot(std::string_view path);
    virtual ~CItemRoot();
    CItemRoot(const CItemRoot&) = delete;
    CItemRoot& operator=(const CItemRoot&) = delete;

    // Result files (ResultFile.cpp, ResultFile.h). Saving never changes the tree.
    // Save into the history folder; returns the file's 14-digit name without
    // ".dat", or "" when nothing was written.
    QString Save(const QString& comment) const;
    // The same into folder (created when missing, only its last level). The
    // name is the local time of saving; when a file of that name exists, the
    // next free second. The file appears whole or not at all.
    QString SaveToFolder(const QString& comment, const QString& folder) const;
    // Replaces path with this analysis (through a temporary file: a failure
    // leaves the old file whole); false when it could not be written.
    bool SaveAs(const QString& comment, const QString& path) const;
    void WriteHeader(model::CArchiveWriter& archive, const QString& comment) const;
    // Reads a result file into a new analysis owned by the caller; null when
    // the file cannot be opened or is damaged (never throws, any thread).
    static CItemRoot* Load(const QString& path);
    // False when the header (up to the root name) is cut short or damaged.
    static bool ReadHeader(model::CArchiveReader& archive, CAnalyFileHeader& header);

    int32_t m_Version = 0; // major*10000 + minor*100 + revision of the file read; 0 for a new analysis
    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Revision = 0;
    uint64_t m_DiskTotal = 0;
    uint64_t m_DiskUsed = 0;
    COleDateTime m_Time; // the zero date for a new analysis
    CItemFolder* m_RootFolder = nullptr;
    // The files' name ranks that sorts keep between them; the folders forget
    // them when the tree gains a file or is emptied for a re-analysis.
    mutable model::CNameRankCache m_NameRanks;
};
