// CVerCheck: reading the version document and comparing versions. The fetch
// is in VerCheckFetch.cpp.
#include "options/VerCheck.h"

#include "model/Format.h"
#include "model/IniData.h"
#include "res/StringTable.h"

#include <algorithm>

namespace {

constexpr unsigned IDS_UNKNOWN = 306; // "不明"

// The document is searched as plain text: -1 when needle is not found at or
// after from (a start beyond the end finds nothing).
qsizetype Find(const QString& text, QStringView needle, qsizetype from) {
    if (from < 0 || from > text.size())
        return -1;
    return text.indexOf(needle, from);
}

// The three version attributes, each searched from `from` and ending (its
// closing quote) at or before `end`.
bool ReadNumbers(const QString& text, qsizetype from, qsizetype end, int& major, int& minor, int& revision) {
    const struct {
        QStringView name;
        int* value;
    } attributes[] = {{u"Major='", &major}, {u"Minor='", &minor}, {u"Revision='", &revision}};
    for (const auto& a : attributes) {
        const qsizetype at = Find(text, a.name, from);
        if (at < 0 || at > end)
            return false;
        const qsizetype start = at + a.name.size();
        const qsizetype quote = Find(text, u"'", start);
        if (quote < 0 || quote > end)
            return false;
        *a.value = ReadDecimalInt(QStringView(text).mid(start, quote - start));
    }
    return true;
}

// The text of the first <tag>...</tag> from `from`, both marks at or before end.
bool ReadElement(const QString& text, QStringView open, QStringView close, qsizetype from, qsizetype end,
                 QString& out) {
    const qsizetype at = Find(text, open, from);
    if (at < 0 || at > end)
        return false;
    const qsizetype start = at + open.size();
    const qsizetype stop = Find(text, close, start);
    if (stop < 0 || stop > end)
        return false;
    out = text.mid(start, stop - start);
    return true;
}

enum class NotesEnd { Complete, Unclosed };

// Every <Data>...</Data> from `from` that starts at or before end, appended
// to notes; Unclosed when one has no closing mark at or before end.
NotesEnd ReadNotes(const QString& text, qsizetype from, qsizetype end, QStringList& notes) {
    qsizetype pos = from;
    for (;;) {
        const qsizetype at = Find(text, u"<Data>", pos);
        if (at < 0 || at > end)
            return NotesEnd::Complete;
        const qsizetype start = at + 6;
        const qsizetype stop = Find(text, u"</Data>", start);
        if (stop < 0 || stop > end)
            return NotesEnd::Unclosed;
        notes << text.mid(start, stop - start);
        pos = stop + 7;
    }
}

QString VersionText(int major, int minor, int revision) {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

} // namespace

QString CVerHistory::GetVersionText() const {
    return VersionText(m_Major, m_Minor, m_Revision);
}

QString CVerHistory::GetSizeText() const {
    return m_Size.isEmpty() ? LoadResString(IDS_UNKNOWN) : m_Size;
}

CVerCheck::CVerCheck(const QString& url)
    : m_URL(url), m_UserAgent(QStringLiteral("Velmorak %1").arg(GetFileVersionText())) {}

CVerCheck::~CVerCheck() = default;

int CVerCheck::ParseBody(const QByteArray& body) {
    // The first two bytes are the byte-order mark, whatever their value; the
    // rest is UTF-16LE up to the first character 0.
    QString text;
    if (body.size() > 2) {
        const qsizetype units = (body.size() - 2) / 2;
        text.reserve(units);
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t unit = char16_t(uint8_t(body[2 + 2 * i]) | (uint8_t(body[3 + 2 * i]) << 8));
            if (unit == 0)
                break;
            text.append(QChar(unit));
        }
    }
    // An empty document counts as a check that found version 0.0.0.
    if (text.isEmpty())
        return 1;
    return Parse(text);
}

int CVerCheck::Parse(const QString& text) {
    const qsizetype ms = Find(text, u"<MostRecent", 0);
    const qsizetype gt = Find(text, u">", ms);
    const qsizetype me = Find(text, u"</MostRecent>", gt);
    if (ms < 0 || gt < 0 || me < 0)
        return 0;
    if (!ReadNumbers(text, ms, me, m_Major, m_Minor, m_Revision))
        return 0;
    if (!ReadElement(text, u"<Date>", u"</Date>", gt, me, m_Date) ||
        !ReadElement(text, u"<Size>", u"</Size>", gt, me, m_Size))
        return 0;
    if (ReadNotes(text, gt, me, m_Notes) == NotesEnd::Unclosed)
        return 0;

    // Past versions, from the top; a malformed one ends them.
    qsizetype pos = 0;
    for (;;) {
        const qsizetype r = Find(text, u"<Recent", pos);
        const qsizetype rgt = Find(text, u">", r);
        const qsizetype re = Find(text, u"</Recent>", rgt);
        if (r < 0 || rgt < 0 || re < 0)
            break;
        auto entry = std::make_unique<CVerHistory>();
        if (!ReadNumbers(text, r, re, entry->m_Major, entry->m_Minor, entry->m_Revision) ||
            !ReadElement(text, u"<Date>", u"</Date>", rgt, re, entry->m_Date) ||
            !ReadElement(text, u"<Size>", u"</Size>", rgt, re, entry->m_Size))
            break;
        ReadNotes(text, rgt, re, entry->m_Notes); // an unclosed note only ends the notes
        const QString key =
            QString::asprintf("%03d%03d%03d", entry->m_Major, entry->m_Minor, entry->m_Revision);
        m_History[key] = std::move(entry); // a later one under the same key replaces the earlier
        m_HistoryKeys << key;
        pos = re + 9;
    }
    SortHistory();
    return 1;
}

void CVerCheck::SortHistory() {
    // Descending, case-insensitive, stable (as the bubble sort it replaces):
    // zero-padded keys give newest first while every number is below 1000.
    std::stable_sort(m_HistoryKeys.begin(), m_HistoryKeys.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) > 0;
    });
}

int CVerCheck::IsNewerThan(const QString& version) const {
    const QStringList parts = version.split(QLatin1Char('.'));
    auto part = [&parts](int i) { return i < parts.size() ? ReadDecimalInt(parts[i]) : 0; };
    const int major = part(0), minor = part(1), revision = part(2);
    if (m_Major != major)
        return m_Major > major ? 1 : 0;
    if (m_Minor != minor)
        return m_Minor > minor ? 1 : 0;
    return m_Revision > revision ? 1 : 0;
}

QString CVerCheck::GetVersionText() const {
    return VersionText(m_Major, m_Minor, m_Revision);
}

QString CVerCheck::GetSizeText() const {
    return m_Size.isEmpty() ? LoadResString(IDS_UNKNOWN) : m_Size;
}

const CVerHistory* CVerCheck::FindHistory(const QString& key) const {
    const auto it = m_History.find(key);
    return it != m_History.end() ? it->second.get() : nullptr;
}

QString VersionCheckAddress() {
    return QStringLiteral("%1lime/lime.cgi?velmorak_ver2_64").arg(LoadResString(32773));
}
