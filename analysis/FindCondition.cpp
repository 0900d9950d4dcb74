#include "analysis/FindCondition.h"

#include "model/ItemFile.h"
#include "model/ItemFolder.h"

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

void AppendName(std::string& path, std::string_view name) {
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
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

bool SearchFolder(const CItemFolder& folder, const CFindMatcher& matcher, const std::atomic<bool>& cancel,
                  std::vector<CItemFile*>& found, const std::function<void(const CItemFile&)>& afterFile) {
    const bool withPath = matcher.MatchesPath();
    std::string path; // of the folder whose files are tested, only when the patterns test paths
    std::string filePath;
    // The files of one folder; false once cancelled.
    auto visitFiles = [&](const CItemFolder& f) {
        for (CItemFile* file : f.m_Files) {
            bool hit = matcher.InBounds(*file);
            if (hit) {
                if (withPath) {
                    filePath = path;
                    AppendName(filePath, file->GetNameBytes());
                    hit = matcher.MatchesText(filePath);
                } else {
                    hit = matcher.MatchesText(file->GetNameBytes());
                }
            }
            if (hit)
                found.push_back(file);
            if (afterFile)
                afterFile(*file);
            if (cancel.load(std::memory_order_relaxed))
                return false;
        }
        return true;
    };

    // Depth first without recursion (a tree may be very deep): the stack
    // holds each open folder with the index of its next subfolder and the
    // length of its path.
    struct Open {
        const CItemFolder* folder;
        size_t next;
        size_t pathLength;
    };
    if (withPath)
        path = folder.GetFullPathBytes();
    if (!visitFiles(folder))
        return false;
    std::vector<Open> stack{{&folder, 0, path.size()}};
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next >= top.folder->m_Folders.size()) {
            stack.pop_back();
            // A subfolder is done.
            if (cancel.load(std::memory_order_relaxed))
                return false;
            continue;
        }
        const CItemFolder* sub = top.folder->m_Folders[top.next++];
        if (withPath) {
            path.resize(top.pathLength);
            AppendName(path, sub->GetNameBytes());
        }
        const size_t length = path.size();
        if (!visitFiles(*sub))
            return false;
        stack.push_back({sub, 0, length});
    }
    return true;
}
