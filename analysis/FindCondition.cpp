#include "analysis/FindCondition.h"

#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ParallelSort.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr uint64_t kMaxSize = std::numeric_limits<uint64_t>::max();
constexpr double kSecondsPerDay = 86400.0;

// A valid date's local second, as the lists show it.
bool SecondOf(const COleDateTime& t, int64_t& second) {
    if (t.GetStatus() != COleDateTime::valid || !std::isfinite(t.m_dt))
        return false;
    second = std::llround(t.SortKey() * kSecondsPerDay);
    return true;
}

QString DateText(const COleDateTime& t) {
    return t.Format("%Y/%m/%d %H:%M:%S");
}

// " & from～to" with the sides in force; nothing when neither is.
QString RangeText(bool fromOn, const QString& from, bool toOn, const QString& to) {
    if (!fromOn && !toOn)
        return {};
    QString text = QStringLiteral(" & ");
    if (fromOn)
        text += from;
    text += u'～';
    if (toOn)
        text += to;
    return text;
}

} // namespace

uint64_t FindSizeFromText(const QString& text, int unit) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const uint64_t digit = uint64_t(text[i].unicode() - u'0');
        if (value > (kMaxSize - digit) / 10)
            return kMaxSize;
        value = value * 10 + digit;
    }
    if (unit < 1 || unit > 4)
        return value;
    const int shift = 10 * unit;
    return value > (kMaxSize >> shift) ? kMaxSize : value << shift;
}

QString FindConditionText(const CFindCondition& c) {
    QString text = c.m_Pattern;
    text +=
        RangeText(c.m_CheckFromDate != 0, DateText(c.m_FromDate), c.m_CheckToDate != 0, DateText(c.m_ToDate));
    text += RangeText(c.m_CheckFromSize != 0, c.m_FromSizeText + c.m_FromUnitText, c.m_CheckToSize != 0,
                      c.m_ToSizeText + c.m_ToUnitText);
    return text;
}

CFindMatcher::CFindMatcher(const CFindCondition& c)
    : m_Patterns(c.m_Pattern), m_MatchPath(c.m_MatchPath != 0), m_DateKind(c.m_DateKind),
      m_FromSizeOn(c.m_CheckFromSize != 0), m_ToSizeOn(c.m_CheckToSize != 0), m_FromSize(c.m_FromSize),
      m_ToSize(c.m_ToSize) {
    m_FromDateOn = c.m_CheckFromDate != 0 && SecondOf(c.m_FromDate, m_FromSecond);
    m_ToDateOn = c.m_CheckToDate != 0 && SecondOf(c.m_ToDate, m_ToSecond);
}

bool CFindMatcher::InBounds(const CItemFile& file) const {
    if ((m_FromSizeOn && file.m_Size < m_FromSize) || (m_ToSizeOn && file.m_Size > m_ToSize))
        return false;
    if (m_FromDateOn || m_ToDateOn) {
        // A stamp that is no valid date is never outside a range.
        int64_t second = 0;
        if (SecondOf(file.GetTime(m_DateKind), second) &&
            ((m_FromDateOn && second < m_FromSecond) || (m_ToDateOn && second > m_ToSecond)))
            return false;
    }
    return true;
}

bool CFindMatcher::MatchesFile(const CItemFile& file, std::u32string& text, size_t prefix) const {
    if (!InBounds(file))
        return false;
    return m_MatchPath ? m_Patterns.MatchesAfter(text, prefix, file.GetNameBytes())
                       : m_Patterns.Matches(file.GetNameBytes());
}

namespace {

// The files of a run of folders (in depth-first order) that pass matcher,
// handed to found in order; false once cancelled. With paths, each folder's path is folded
// once for all its files.
template <class Found>
bool SearchFolders(const CItemFolder* const* folders, size_t count, const CFindMatcher& matcher,
                   const std::atomic<bool>& cancel, Found found,
                   const std::function<void(const CItemFile&)>& afterFile) {
    std::u32string text;
    for (size_t i = 0; i < count; ++i) {
        const CItemFolder& f = *folders[i];
        size_t prefix = 0;
        if (matcher.MatchesPath()) {
            std::string path = f.GetFullPathBytes();
            if (path.empty() || path.back() != '/')
                path += '/';
            text.clear();
            model::CPathMatcher::AppendFoldedName(path, text);
            prefix = text.size();
        }
        for (CItemFile* file : f.m_Files) {
            if (matcher.MatchesFile(*file, text, prefix))
                found(file);
            if (afterFile)
                afterFile(*file);
            if (cancel.load(std::memory_order_relaxed))
                return false;
        }
        // A subfolder is done.
        if (cancel.load(std::memory_order_relaxed))
            return false;
    }
    return true;
}

// Files per run of folders searched by one thread at a time.
constexpr size_t kRunFiles = 32768;

} // namespace

bool SearchFolder(const CItemFolder& folder, const CFindMatcher& matcher, const std::atomic<bool>& cancel,
                  std::vector<CItemFile*>& found, const std::function<void(const CItemFile&)>& afterFile) {
    // Every folder in depth-first order (a folder's own files, then each
    // subfolder's in turn), without recursion: a tree may be very deep.
    std::vector<const CItemFolder*> folders;
    std::vector<const CItemFolder*> pending{&folder};
    size_t files = 0;
    while (!pending.empty()) {
        const CItemFolder* f = pending.back();
        pending.pop_back();
        folders.push_back(f);
        files += f->m_Files.size();
        pending.insert(pending.end(), f->m_Folders.rbegin(), f->m_Folders.rend());
    }
    // A hook sees every file in order, on this thread.
    if (afterFile || files < 2 * kRunFiles)
        return SearchFolders(
            folders.data(), folders.size(), matcher, cancel, [&found](CItemFile* f) { found.push_back(f); },
            afterFile);

    // Runs of folders with about kRunFiles files each, searched on all cores;
    // their results joined in order. A cancelled search keeps what was found
    // before the first run that did not finish, so that the files found are
    // those the search met first, as on one thread.
    std::vector<size_t> starts{0};
    for (size_t i = 0, inRun = 0; i < folders.size(); ++i) {
        inRun += folders[i]->m_Files.size();
        if (inRun >= kRunFiles && i + 1 < folders.size()) {
            starts.push_back(i + 1);
            inRun = 0;
        }
    }
    starts.push_back(folders.size());
    const size_t runs = starts.size() - 1;
    // Each run's files found go to its own part of one array (allocated
    // here: memory a thread allocates stays with its heap when freed).
    std::vector<size_t> base(runs + 1, 0);
    for (size_t r = 0; r < runs; ++r) {
        base[r + 1] = base[r];
        for (size_t i = starts[r]; i < starts[r + 1]; ++i)
            base[r + 1] += folders[i]->m_Files.size();
    }
    std::vector<CItemFile*> hits(files);
    std::vector<size_t> counts(runs, 0);
    std::vector<uint8_t> finished(runs, 0);
    model::ParallelItems(runs, files, [&](size_t r) {
        if (cancel.load(std::memory_order_relaxed))
            return;
        CItemFile** out = hits.data() + base[r];
        size_t& n = counts[r];
        finished[r] = SearchFolders(folders.data() + starts[r], starts[r + 1] - starts[r], matcher, cancel,
                                    [out, &n](CItemFile* f) { out[n++] = f; }, {});
    });
    size_t total = found.size();
    for (size_t r = 0; r < runs; ++r)
        total += counts[r];
    found.reserve(total);
    for (size_t r = 0; r < runs; ++r) {
        found.insert(found.end(), hits.begin() + std::ptrdiff_t(base[r]),
                     hits.begin() + std::ptrdiff_t(base[r] + counts[r]));
        if (!finished[r])
            return false;
    }
    return true;
}
