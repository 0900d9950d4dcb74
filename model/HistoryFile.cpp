#include "HistoryFile.h"

#include "ArchiveReader.h"
#include "HistoryFolder.h"
#include "ItemRoot.h"
#include "PathMatch.h"
#include "ResultFile.h"
#include "platform/DirectoryListing.h"
#include "platform/NameBytes.h"

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As the C library's atoi reads a text: blanks, a sign, then digits up to the
// first other character; 0 when there are none.
int LeadingInt(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    int value = 0;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i)
        value = std::min(value * 10 + (s[i].unicode() - '0'), 100000000);
    return negative ? -value : value;
}

} // namespace

namespace model {

COleDateTime CatalogueDateOfName(const QString& baseName) {
    static constexpr int kStart[6] = {0, 4, 6, 8, 10, 12}, kLength[6] = {4, 2, 2, 2, 2, 2};
    int v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = LeadingInt(baseName.mid(kStart[i], kLength[i]));
    // The constructor refuses every field out of range, so a valid result is
    // that very date and time.
    return COleDateTime(v[0], v[1], v[2], v[3], v[4], v[5]);
}

bool ReadAnalyOpenData(const QString& filePath, CAnalyOpenData& entry) {
    const std::string path = platform::QStringToName(filePath);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    CAnalyFileHeader header;
    uint64_t size = 0;
    uint32_t files = 0;
    bool ok = false;
    {
        // A small buffer: only the first few hundred bytes are needed.
        CArchiveReader ar(fd, 4096);
        if (CItemRoot::ReadHeader(ar, header)) {
            // Flags, size, size on disk, folders below, files below: the same
            // in every layout.
            ar.ReadI32();
            size = ar.ReadU64();
            ar.ReadU64();
            ar.ReadI32();
            files = ar.ReadU32();
            ok = !ar.Failed();
        }
    }
    ::close(fd);
    if (!ok)
        return false;
    entry.m_Path = header.m_RootName;
    entry.m_Comment = header.m_Comment;
    entry.m_Size = size;
    entry.m_FileCount = files;
    entry.m_FilePath = filePath;
    const QString name = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    entry.m_Time = CatalogueDateOfName(dot < 0 ? name : name.left(dot));
    return true;
}

void ForEachCatalogueFile(const QString& folder, const QString& pattern,
                          const std::function<void(const QString& path)>& visit) {
    const CPathMatcher matcher(pattern);
    platform::CDirectory dir;
    if (dir.Open(platform::QStringToName(folder)) != 0)
        return;
    QString prefix = folder;
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    platform::CFindData fd;
    int statError = 0;
    std::vector<std::string> names;
    while (dir.Next(fd, &statError) > 0)
        if (!fd.isFolder && matcher.Matches(std::string_view(fd.name)))
            names.push_back(fd.name);
    dir.Close();
    // The folder's own order is a hash order on most Linux file systems; the
    // names are the save times, so their byte order is the oldest first.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        visit(prefix + platform::NameToQString(name));
}

bool RewriteResultComment(CAnalyOpenData& entry, const QString& comment) {
    bool written = false;
    if (CItemRoot* root = CItemRoot::Load(entry.m_FilePath)) {
        written = root->SaveAs(comment, entry.m_FilePath);
        delete root;
    }
    CAnalyOpenData now;
    if (ReadAnalyOpenData(entry.m_FilePath, now))
        entry = now;
    return written;
}

} // namespace model

CHistoryFile::~CHistoryFile() {
    for (CAnalyOpenData* entry : m_Entries)
        delete entry;
}

bool CHistoryFile::Load() {
    return LoadFolder(GetHistoryFolder());
}

bool CHistoryFile::LoadFolder(const QString& folder) {
    model::ForEachCatalogueFile(folder, QStringLiteral("??????????????.dat"), [this](const QString& path) {
        auto entry = std::make_unique<CAnalyOpenData>();
        if (model::ReadAnalyOpenData(path, *entry))
            m_Entries.push_back(entry.release());
    });
    return !m_Entries.empty();
}

void CHistoryFile::RemoveEntry(CAnalyOpenData* entry) {
    const auto it = std::find(m_Entries.begin(), m_Entries.end(), entry);
    if (it == m_Entries.end())
        return;
    m_Entries.erase(it);
    delete entry;
}
