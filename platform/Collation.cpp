#include "Collation.h"

#include "AsciiSortKeys.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <unicode/ucol.h>

namespace platform {

namespace {

// Making and proving the table of ASCII keys costs about 25 ms, what ICU
// takes for some 30,000 keys of names: a process that sorts a few names
// never pays for it, one that collates many pays at most about twice.
constexpr uint32_t kIcuKeysBeforeTable = 30000;
std::atomic<uint32_t> g_IcuKeys{0};
// Set while one thread makes a table: the others go on with ICU meanwhile
// rather than wait for it.
std::atomic<bool> g_TableBeingMade{false};

// "ja_JP.UTF-8@mod" -> "ja_JP"; "C", "C.UTF-8", "POSIX" and "" -> "root".
QString IcuLocaleOf(const QString& posixName) {
    QString name = posixName;
    for (const char16_t mark : {u'.', u'@'})
        if (const qsizetype cut = name.indexOf(QChar(mark)); cut >= 0)
            name.truncate(cut);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QStringLiteral("root");
    return name;
}

} // namespace

QString SystemCollationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return IcuLocaleOf(value);
    }
    return IcuLocaleOf(QString());
}

CCollator::CCollator() : CCollator(SystemCollationLocale()) {}

CCollator::CCollator(const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = IcuLocaleOf(localeName).toLatin1();
    UCollator* c = ucol_open(name.constData(), &status);
    if (U_FAILURE(status)) {
        if (c)
            ucol_close(c);
        return;
    }
    // Composed and decomposed forms of one name collate alike.
    ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    m_Collator = c;
    m_Locale = name;
}

const CAsciiKeys* CCollator::AsciiKeys(bool now) const {
    if (m_AsciiDecided.load(std::memory_order_acquire))
        return m_Ascii.load(std::memory_order_relaxed);
    if (!m_Collator || (!now && g_IcuKeys.fetch_add(1, std::memory_order_relaxed) < kIcuKeysBeforeTable))
        return nullptr;
    const bool othersMaking = g_TableBeingMade.exchange(true, std::memory_order_acquire);
    if (othersMaking && !now)
        return nullptr;
    // Two threads may both get here (one asked now): both get the one table
    // of the locale.
    m_Ascii.store(CAsciiKeys::For(m_Locale, m_Collator), std::memory_order_relaxed);
    m_AsciiDecided.store(true, std::memory_order_release);
    if (!othersMaking)
        g_TableBeingMade.store(false, std::memory_order_release);
    return m_Ascii.load(std::memory_order_relaxed);
}

CCollator::~CCollator() {
    if (m_Collator)
        ucol_close(m_Collator);
}

int CCollator::Compare(QStringView a, QStringView b) const {
    if (!m_Collator)
        return a.compare(b, Qt::CaseSensitive);
    const auto* ua = reinterpret_cast<const UChar*>(a.utf16());
    const auto* ub = reinterpret_cast<const UChar*>(b.utf16());
    return ucol_strcoll(m_Collator, ua, int32_t(a.size()), ub, int32_t(b.size()));
}

void CCollator::AppendSortKey(QStringView text, std::string& out) const {
    if (!m_Collator) {
        // Code units big-endian: byte order (shorter first on a common prefix)
        // is then the order of QStringView::compare.
        out.reserve(out.size() + 2 * size_t(text.size()) + 2);
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            out.push_back(char(u >> 8));
            out.push_back(char(u & 0xFF));
        }
        return;
    }
    const auto* u = reinterpret_cast<const UChar*>(text.utf16());
    const size_t start = out.size();
    out.resize(start + 2 * size_t(text.size()) + 16);
    int32_t n = ucol_getSortKey(m_Collator, u, int32_t(text.size()),
                                reinterpret_cast<uint8_t*>(out.data() + start), int32_t(out.size() - start));
    if (n > int32_t(out.size() - start)) {
        out.resize(start + size_t(n));
        n = ucol_getSortKey(m_Collator, u, int32_t(text.size()),
                            reinterpret_cast<uint8_t*>(out.data() + start), n);
    }
    out.resize(start + size_t(n > 0 ? n : 0));
}

size_t CCollator::SortKey(QStringView text, uint8_t* out, size_t capacity) const {
    if (!m_Collator) {
        const size_t length = 2 * size_t(text.size());
        if (length <= capacity)
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t u = text[i].unicode();
                out[2 * i] = uint8_t(u >> 8);
                out[2 * i + 1] = uint8_t(u & 0xFF);
            }
        return length;
    }
    if (const CAsciiKeys* ascii = AsciiKeys(false); ascii && ascii->Takes(text)) {
        if (capacity >= CAsciiKeys::KeyRoom(size_t(text.size())))
            return ascii->Key(text, out);
        uint8_t own[CAsciiKeys::KeyRoom(CAsciiKeys::kLongest)];
        const size_t length = ascii->Key(text, own);
        if (length <= capacity)
            std::copy(own, own + length, out);
        return length;
    }
    const int32_t n =
        ucol_getSortKey(m_Collator, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), out,
                        int32_t(std::min<size_t>(capacity, INT32_MAX)));
    return size_t(n > 0 ? n : 0);
}

const CCollator& ThreadCollator() {
    thread_local const CCollator collator;
    return collator;
}

} // namespace platform
