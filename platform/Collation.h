#pragma once
// Text order of the user's locale (the Linux stand-in for CompareStringW with
// the user's default locale): ICU collation of the system locale, or, for the
// C/POSIX locale, plain UTF-16 code-unit order. Compare and sort keys come from
// the same collator, so an order built from keys is the order Compare gives.
// Not thread-safe: each thread uses its own (ThreadCollator()).
#include <QString>
#include <QStringView>
#include <string>

struct UCollator; // ICU's

namespace platform {

class CCollator {
public:
    CCollator(); // the system locale
    // A named locale ("ja_JP"; "C" or "POSIX" for code-unit order).
    explicit CCollator(const QString& localeName);
    ~CCollator();
    CCollator(const CCollator&) = delete;
    CCollator& operator=(const CCollator&) = delete;

    // <0, 0, >0. Texts that collate alike but differ compare equal here.
    int Compare(QStringView a, QStringView b) const;
    // Appends the text's sort key: comparing two keys as unsigned bytes (a
    // shorter key first on a common prefix) orders as Compare does.
    void AppendSortKey(QStringView text, std::string& out) const;

private:
    UCollator* m_Collator = nullptr; // null: code-unit order
};

// This thread's collator of the system locale.
const CCollator& ThreadCollator();

} // namespace platform
