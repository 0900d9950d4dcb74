#pragma once
// Analysis result files (.dat): a header, then the root folder record holding
// its files and, recursively, its subfolders, in the archive encoding of
// ArchiveReader.h / ArchiveWriter.h. The writer writes the current layout; the
// reader reads it and the four older ones, chosen by the header's version.
//
// The CItemRoot members (Save, SaveToFolder, SaveAs, WriteHeader, Load,
// ReadHeader) are the entry points; the functions here are what they are made
// of, for the comparison files, the tests and the fuzz target.
//
// Reading never throws and never trusts the file: lengths and counts are
// checked against what the file can still hold before anything is allocated,
// the tree is read with an explicit stack (no recursion), and a file that is
// cut short or damaged gives null and frees what was read.
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>

class CItemRoot;
class CItemFolder;
class CItemFile;

namespace model {
class CArchiveReader;
class CArchiveWriter;
} // namespace model

// The header as read. Version: major * 10000 + minor * 100 + revision, 0 for a
// file without a header; the drive values are 0 and the comment empty where
// the version has none. The root name is the first string of the root folder
// record, read as the header's last item.
struct CAnalyFileHeader {
    int32_t m_Version = 0;
    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Revision = 0;
    uint64_t m_DiskTotal = 0;
    uint64_t m_DiskUsed = 0;
    QString m_Comment;
    QString m_RootName;
};

namespace model {

// The version this writer puts in every header (2.9.5); files of it have the current layout.
constexpr int32_t kResultFileMajor = 2;
constexpr int32_t kResultFileMinor = 9;
constexpr int32_t kResultFileRevision = 5;

// Layouts by version: 0 without header (or V <= 0), 1 up to 10603, 2 up to
// 20102, 3 up to 20104, the current one above.
enum class ResultLayout { V0, V1, V2, V3, Current };
ResultLayout LayoutOfVersion(int32_t version);

// Writes one file record (current layout).
void SaveFile(CArchiveWriter& archive, const CItemFile& file);
// Writes the folder record of folder with everything below it (current
// layout), without recursion. False when a write failed. A big tree is
// encoded by threads (0: one per core, at most 4) in pieces of pieceNodes
// records (0: what suits the tree; a small tree is written by one thread)
// into a few buffers that are written out in order as they are done, with
// the same bytes as one thread writes (ResultFileSave.cpp).
bool SaveFolder(CArchiveWriter& archive, const CItemFolder& folder, unsigned threads = 0,
                uint64_t pieceNodes = 0);

// Reads the root folder record of layout into a new folder tree of root,
// named rootName (read with the header). Null when the data is damaged or
// ends early, or when folders nest deeper than a tree's level field can hold.
CItemFolder* LoadFolderTree(CArchiveReader& archive, ResultLayout layout, const QString& rootName,
                            CItemRoot* root);

// The analysis date a result file's name gives: its last path component cut
// as yyyy mm dd HH MM SS; the zero date with the status invalid when these are
// not the digits of a valid date and time.
COleDateTime AnalysisDateOfFileName(const QString& path);

// A whole result file from an archive: header, tree, and the date from
// fileName. Null when the data is damaged.
CItemRoot* LoadResult(CArchiveReader& archive, const QString& fileName);

enum class LoadStatus { Loaded, CannotOpen, Damaged };
// CItemRoot::Load with the reason of a null result.
CItemRoot* LoadResultFile(const QString& path, LoadStatus* status);

// CItemRoot::SaveToFolder at the given time (seconds since 1970): the name is
// that local time, or the first later second whose name is still free.
QString SaveResultToFolder(const CItemRoot& root, const QString& comment, const QString& folder,
                           int64_t unixTime);

} // namespace model
