#pragma once
// Text order of the user's locale: ICU collation of the system's collation
// locale. The C and POSIX locales collate with ICU's root locale, so that the
// lists always sort linguistically: code-unit order would put "Zoo" before
// "apple". Compare and sort keys come from the same collator, so an
// order built from keys is the order Compare gives.
// Not thread-safe: each thread uses its own (ThreadCollator()).
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

struct UCollator; // ICU's

namespace platform {

class CAsciiKeys;

class CCollator {
public:
    CCollator(); // SystemCollationLocale()
    // A named ICU locale ("ja_JP", "root"); "C", "POSIX" and their codeset
    // forms ("C.UTF-8") mean the root locale.
    explicit CCollator(const QString& localeName);
    ~CCollator();
    CCollator(const CCollator&) = delete;
    CCollator& operator=(const CCollator&) = delete;

    // <0, 0, >0. Texts that collate alike but differ compare equal here.
    int Compare(QStringView a, QStringView b) const;
    // Appends the text's sort key: comparing two keys as unsigned bytes (a
    // shorter key first on a common prefix) orders as Compare does.
    void AppendSortKey(QStringView text, std::string& out) const;
    // The same key written to out[0..capacity): its length, which is larger
    // than capacity when it did not fit (then out holds no whole key). The
    // keys of texts of printable ASCII come without ICU where the locale
    // allows (the same bytes ICU gives).
    size_t SortKey(QStringView text, uint8_t* out, size_t capacity) const;
    // Whether SortKey makes the keys of ASCII texts itself (from now on:
    // otherwise only once the process had ICU make many keys).
    bool MakesAsciiKeys() const { return AsciiKeys(true) != nullptr; }

private:
    // The locale's table of ASCII keys, once made (now, or once ICU made
    // enough keys in the process that making it pays), else null.
    const CAsciiKeys* AsciiKeys(bool now) const;

    UCollator* m_Collator = nullptr; // null (ICU could not open one): code-unit order
    QByteArray m_Locale;             // ICU's name of it
    // The keys of ASCII texts made without ICU, when it allows; decided once.
    mutable std::atomic<const CAsciiKeys*> m_Ascii{nullptr};
    mutable std::atomic<bool> m_AsciiDecided{false};
};

// The ICU locale that collation follows, from the environment as the C library
// reads LC_COLLATE: LC_ALL, else LC_COLLATE, else LANG, the first one set and
// not empty, without its codeset and modifier ("ja_JP.UTF-8" -> "ja_JP");
// "root" for C, POSIX or nothing set.
QString SystemCollationLocale();

// This thread's collator of the system locale.
const CCollator& ThreadCollator();

} // namespace platform
