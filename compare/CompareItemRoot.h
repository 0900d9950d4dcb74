#pragma once
// One comparison: the top pair of the pair tree, the two compared folders, the
// version of the file it was loaded from, and whether it is partial (the
// pairing was cancelled: it holds the pairs built until then).
//
// It owns nothing by itself. Whoever holds it releases it in this order
// (DeleteComparison below): the top pair with the whole pair tree, the target
// analysis, the source analysis too for a comparison loaded from a file
// (which brought both), then the record itself. The source analysis of a
// comparison made by the worker is the main window's current analysis.
#include <QString>
#include <cstdint>

class CCompareItemFolder;
class CItemFolder;
struct CCompFileHeader;
namespace model {
class CArchiveReader;
class CArchiveWriter;
} // namespace model

class CCompareItemRoot {
public:
    CCompareItemRoot() = default;
    CCompareItemRoot(CItemFolder* source, CItemFolder* target) : m_Source(source), m_Target(target) {}
    virtual ~CCompareItemRoot() = default; // releases nothing (see DeleteComparison)
    CCompareItemRoot(const CCompareItemRoot&) = delete;
    CCompareItemRoot& operator=(const CCompareItemRoot&) = delete;

    // Comparison result files (compare/CompareFile.cpp). Saving never changes
    // the comparison.
    // Saves into the history folder; the file's 14-digit name without ".cmp",
    // or "" when nothing was written.
    QString Save(const QString& comment) const;
    // The same into folder (created when missing, only its last level). The
    // name is the local time of saving; when a file of that name exists, the
    // next free second. The file appears whole or not at all.
    QString SaveToFolder(const QString& comment, const QString& folder) const;
    // Replaces path with this comparison (through a temporary file: a failure
    // leaves the old file whole); false when it could not be written.
    bool SaveAs(const QString& comment, const QString& path) const;
    void WriteHeader(model::CArchiveWriter& archive, const QString& comment) const;
    // Reads a comparison file into a new comparison with both its analyses,
    // owned by the caller (release it with DeleteComparison, withSource
    // true); null when the file cannot be opened or is damaged (never
    // throws, any thread, never a partly read tree).
    static CCompareItemRoot* Load(const QString& path);
    // False when the header is cut short.
    static bool ReadHeader(model::CArchiveReader& archive, CCompFileHeader& header);

    int32_t m_Version = 0; // major*10000 + minor*100 + revision of the file read; 0 for a new comparison
    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Revision = 0;
    CCompareItemFolder* m_RootFolder = nullptr; // the top pair; null until the worker has finished
    CItemFolder* m_Source = nullptr;            // the compared folder of the source analysis
    CItemFolder* m_Target = nullptr;            // the compared folder of the target analysis
    bool m_Partial = false;                     // cancelled: not every folder was paired
};

// Releases a comparison in the order its ownership asks: the pair tree, the
// target analysis (the CItemRoot of m_Target), with withSource also the
// source analysis (a comparison loaded from a file), then root. Null is
// accepted.
void DeleteComparison(CCompareItemRoot* root, bool withSource);
