#pragma once
// Comparison result files (.cmp): both compared trees side by side in the
// shape of the pair tree, in the archive encoding of model/ArchiveReader.h and
// ArchiveWriter.h, so that a comparison opens again without either analysis.
//
//   header: tag "Velmorak Version", int32 major, minor, revision; source and
//     target analysis dates; when V = major*10000 + minor*100 + revision is
//     20702 or more, uint64 source drive total, source used, target total,
//     target used; the comment.
//   folder record: for the source side, then the target side: int32 1 and
//     name (the full path in the top record), int32 level (the low 16 bits
//     of the flags), uint64 size, uint64 size on disk, int32 folders below,
//     uint32 files below, last-write date, owner, creation date, last-access
//     date; or int32 0 for a missing side. Then uint32 file pair count and
//     the file records, uint32 child pair count and the child records.
//   file record: per side int32 1 and name, uint64 size, uint64 size on disk,
//     last-write date, uint8 attributes, int32 compressed (0x800 or 0),
//     owner, creation date, last-access date; or int32 0.
//   The records follow the pair tree depth first in vector order.
//   After the top record, a partial comparison (its pairing was cancelled)
//   carries the string "Velmorak Partial". Readers that know nothing of it
//   stop after the top record, so the file stays what they expect; a
//   complete comparison ends with its last record and has no mark.
//
// Reading never throws and never trusts the file: counts are checked against
// what the file can still hold before anything is allocated, the tree is read
// with an explicit stack, a side present below a parent whose same side is
// absent, a pair without any side, a top record without both sides and a
// file cut short are all damage, and a damaged file gives null and frees
// everything read. The tag is not checked (as files of other writers are not).
//
// Saving writes a temporary file beside the target and renames it into place
// (model/AtomicFile.h): a failure leaves no part of a file, and a new file
// never replaces one of the same second but takes the next free second.
#include "platform/OleDateTime.h"

#include <QString>
#include <cstdint>

class CCompareItemRoot;
class CItemRoot;

namespace model {
class CArchiveReader;
class CArchiveWriter;
} // namespace model

// The header as read; the drive values are 0 in files older than 2.7.2.
struct CCompFileHeader {
    int32_t m_Version = 0;
    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Revision = 0;
    COleDateTime m_SourceTime;
    COleDateTime m_TargetTime;
    uint64_t m_SourceDiskTotal = 0;
    uint64_t m_SourceDiskUsed = 0;
    uint64_t m_TargetDiskTotal = 0;
    uint64_t m_TargetDiskUsed = 0;
    QString m_Comment;
};

namespace compare {

// The first version whose header has the four drive values.
constexpr int32_t kDriveValuesVersion = 20702;

// The whole file: header, top record with everything below it, the partial
// mark when root is partial. False when a write failed or root has no pairs.
bool WriteComparison(model::CArchiveWriter& archive, const CCompareItemRoot& root, const QString& comment);

// A whole comparison from an archive (header and tree): a new comparison
// with two new analyses that hold only the compared folders and what lies
// below them. Null when the data is damaged.
CCompareItemRoot* LoadComparison(model::CArchiveReader& archive);

enum class LoadStatus { Loaded, CannotOpen, Damaged };
// CCompareItemRoot::Load with the reason of a null result.
CCompareItemRoot* LoadComparisonFile(const QString& path, LoadStatus* status);

// The first fields of the top record that the catalogue shows: the two
// compared folders' full paths. False when they cannot be read (or the top
// record lacks a side).
bool ReadTopPaths(model::CArchiveReader& archive, QString& sourcePath, QString& targetPath);

// Whether the file at path (bytes) ends with the partial mark; reads only the
// last few bytes.
bool FileHasPartialMark(const QString& path);

// CCompareItemRoot::SaveToFolder at the given time (seconds since 1970): the
// name is that local time, or the first later second whose name is still free.
QString SaveComparisonToFolder(const CCompareItemRoot& root, const QString& comment, const QString& folder,
                               int64_t unixTime);

} // namespace compare
