/*
 * Builds a catalogue of saved comparisons from the first fields of each file and rewrites a file
 * to change its comment. Loading and the reread after a comment change share one reader, which
 * fills an entry only after all the fields it needs were read. The catalogue owns its entries
 * through raw pointers and deletes them on removal or at its own end.
 */
#include "CompHistoryFile.h"

#include "CompareFile.h"
#include "CompareItemRoot.h"
#include "model/ArchiveReader.h"
#include "model/HistoryFile.h"
#include "model/HistoryFolder.h"
#include "model/PathMatch.h"
#include "platform/DirectoryListing.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace compare {

bool ReadCompOpenData(const QString& filePath, CCompOpenData& entry) {
    const std::string path = platform::QStringToName(filePath);
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    CCompFileHeader header;
    QString source, target;
    bool ok = false;
    {
        // A small buffer: only the first few hundred bytes are needed.
        model::CArchiveReader ar(fd, 4096);
        // Both calls read on from the same archive, so the header must come first.
        ok = CCompareItemRoot::ReadHeader(ar, header) && ReadTopPaths(ar, source, target);
    }
    ::close(fd);
    if (!ok)
        return false;
    entry.m_SourcePath = source;
    entry.m_TargetPath = target;
    entry.m_Comment = header.m_Comment;
    entry.m_FilePath = filePath;
    // Without a slash lastIndexOf gives -1 and the whole path is the name. Only the last extension
    // is cut: "a.b.cmp" gives "a.b".
    const QString name = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    entry.m_Time = model::CatalogueDateOfName(dot < 0 ? name : name.left(dot));
    entry.m_Partial = FileHasPartialMark(filePath);
    return true;
}

} // namespace compare

CCompHistoryFile::~CCompHistoryFile() {
    for (CCompOpenData* entry : m_Entries)
        delete entry;
}

bool CCompHistoryFile::Load() {
    return LoadFolder(GetHistoryFolder());
}

bool CCompHistoryFile::LoadFolder(const QString& folder) {
    model::ForEachCatalogueFile(folder, QStringLiteral("??????????????.cmp"), [this](const QString& path) {
        auto entry = std::make_unique<CCompOpenData>();
        if (compare::ReadCompOpenData(path, *entry))
            m_Entries.push_back(entry.release());
    });
    // Entries of an earlier load count too, since loading only appends.
    return !m_Entries.empty();
}

bool CCompHistoryFile::UpdateComment(CCompOpenData* entry) {
    if (!entry)
        return false;
    bool written = false;
    if (CCompareItemRoot* root = CCompareItemRoot::Load(entry->m_FilePath)) {
        written = root->SaveAs(entry->m_Comment, entry->m_FilePath);
        DeleteComparison(root, true);
    }
    // Read into a separate entry, so that a failed read leaves the caller's as it was.
    CCompOpenData now;
    if (compare::ReadCompOpenData(entry->m_FilePath, now))
        *entry = now;
    return written;
}

void CCompHistoryFile::RemoveEntry(CCompOpenData* entry) {
    // Looked up by address first, so a null or foreign pointer is never deleted.
    const auto it = std::find(m_Entries.begin(), m_Entries.end(), entry);
    if (it == m_Entries.end())
        return;
    m_Entries.erase(it);
    delete entry;
}
