#pragma once
// Words that name Windows things a Linux user does not have (the program's
// executable, "¥" or "\" as a folder separator, NTFS, UNC paths, Explorer,
// the DOS prompt, junction points), and a doubled particle once mistyped.
// Header-only, Qt Core only.
#include <QString>
#include <QStringList>

namespace windowswords {

inline const QStringList& Words() {
    static const QStringList words{QStringLiteral("Velmorak.exe"),
                                   QStringLiteral("¥"),
                                   QStringLiteral("\\"),
                                   QStringLiteral("NTFS"),
                                   QStringLiteral("UNC"),
                                   QStringLiteral("エクスプローラ"),
                                   QStringLiteral("DOSプロンプト"),
                                   QStringLiteral("ジャンクション"),
                                   QStringLiteral("をを")};
    return words;
}

// The texts that hold any of the words, each with the word found.
inline QStringList Offending(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts)
        for (const QString& word : Words())
            if (text.contains(word))
                found << word + QStringLiteral(" in: ") + text;
    return found;
}

} // namespace windowswords
