/*
 * Builds the wizard's command line as shell text. Each page's function turns its settings into
 * switches and sends free text through PathValue or QuoteShellWordAlways, and both end in Quote.
 * JoinCommandLine then puts the finished parts in order and quotes only the program itself, so the
 * parts must arrive already quoted. The functions share no state, and a part with nothing to say
 * comes back empty, which the joining code takes as a sign to add no blank.
 */
#include "app/CommandLineWizardText.h"

namespace {

// Only ASCII letters and digits count: any other letter, a blank, ";" or "~" makes Quote use
// quotes.
bool IsSafe(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           QStringView(u"@%+=:,./_-").contains(c);
}

// A byte of a name that is not valid UTF-8, as the lossless name encoding
// keeps it (platform/NameBytes.h): U+DC80 + (byte - 0x80), or -1.
int RawByte(QChar c) {
    // U+DCE9, for example, gives 0xE9. The range covers the bytes 0x80 to 0xFF; ASCII bytes never
    // come in this form.
    const char16_t u = c.unicode();
    return u >= 0xDC80 && u <= 0xDCFF && c.isLowSurrogate() ? int(u - 0xDC80 + 0x80) : -1;
}

// "it's" becomes 'it'\''s'. Empty text is not safe, so it becomes '' and still counts as one word.
QString Quote(const QString& text, bool always) {
    bool safe = !text.isEmpty();
    for (QChar c : text)
        safe = safe && IsSafe(c);
    if (safe && !always)
        return text;
    QString out = QStringLiteral("'");
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The low half of a pair can lie in the raw byte range too: U+1F4C1 is D83D DCC1, and DCC1
        // alone would be read as byte 0xC1.
        const QChar c = text[i];
        // A surrogate pair is a real character; only a lone low one is a byte.
        const bool paired = i > 0 && text[i - 1].isHighSurrogate();
        if (const int byte = paired ? -1 : RawByte(c); byte >= 0) {
            // Closes the single quotes, since $( ) is not expanded inside them, and opens them
            // again afterwards. The byte is written as three octal digits, so 0xE9 gives \351 and
            // a digit that follows in the name cannot join the escape.
            out += QStringLiteral("'\"$(printf '\\%1')\"'").arg(byte, 3, 8, QChar(u'0'));
        } else if (c == u'\'') {
            out += QStringLiteral("'\\''");
        } else {
            out += c;
        }
    }
    out += u'\'';
    // Segments the escapes left empty ('') are dropped where they join.
    out.replace(QStringLiteral("\"''\""), QStringLiteral("\"\""));
    // The size test keeps the '' of an empty text, which would otherwise vanish as a word.
    if (out.startsWith(QStringLiteral("''")) && out.size() > 2)
        out.remove(0, 2);
    if (out.endsWith(QStringLiteral("''")) && out.size() > 2)
        out.chop(2);
    return out;
}

// Whether the parser takes text for a switch rather than a value.
bool ReadsAsSwitch(const QString& text) {
    return text.startsWith(u'-') || (text.size() == 2 && text[0] == u'/');
}

// A folder as a value: "/a" would be the switch /a, "/a/" is the same folder.
QString PathValue(const QString& path) {
    if (path.size() == 2 && path[0] == u'/')
        return QuoteShellWord(path + u'/');
    // Only a leading "-" can still be true here, as the two-character case has returned. An
    // exclusion list such as "/a;/b" is longer than two characters and passes unchanged.
    return QuoteShellWord(ReadsAsSwitch(path) ? QStringLiteral(" ") + path : path);
}

void Append(QString& part, const QString& piece) {
    if (!part.isEmpty())
        part += u' ';
    part += piece;
}

} // namespace

QString QuoteShellWord(const QString& text) {
    return Quote(text, false);
}

QString QuoteShellWordAlways(const QString& text) {
    return Quote(text, true);
}

QString TargetCommandLinePart(const QString& target) {
    return target.isEmpty() ? QString() : PathValue(target);
}

QString OutputCommandLinePart(bool save, bool withComment, const QString& comment, bool toFolder,
                              const QString& saveFolder, bool exportOn, const QString& exportFolder) {
    QString part;
    if (save) {
        part = QStringLiteral("/s");
        // The comment and the save folder belong to "/s" and are dropped without it, while the
        // export below stands on its own.
        if (withComment && !comment.isEmpty())
            Append(part, QStringLiteral("/c ") + QuoteShellWordAlways(ReadsAsSwitch(comment)
                                                                          ? QStringLiteral(" ") + comment
                                                                          : comment));
        if (toFolder && !saveFolder.isEmpty())
            Append(part, QStringLiteral("/v ") + PathValue(saveFolder));
    }
    if (exportOn && !exportFolder.isEmpty())
        Append(part, QStringLiteral("/e ") + PathValue(exportFolder));
    return part;
}

QString ExclusionCommandLinePart(bool exclude, bool listedHere, const QStringList& folders) {
    if (!exclude)
        return QString();
    if (!listedHere)
        return QStringLiteral("/x");
    // A bare "/x" would mean the program's own exclusions, so an empty list has to give nothing.
    if (folders.isEmpty())
        return QString();
    // The joined list is quoted as one word, because ";" would end the command in a shell. A
    // folder with ";" in its path could not be told from two folders here.
    return QStringLiteral("/x ") + PathValue(folders.join(u';'));
}

QString OptionCommandLinePart(int levels, bool summary, bool parallel, bool linksAsZero, bool owner,
                              bool noEmptyFolders) {
    QString part;
    // Three levels with the summary give "/a 3:1"; at level 0 the summary has no effect.
    if (levels > 0)
        part = QStringLiteral("/a %1:%2").arg(levels).arg(summary ? 1 : 0);
    if (parallel)
        Append(part, QStringLiteral("/p"));
    if (linksAsZero)
        Append(part, QStringLiteral("/l"));
    if (owner)
        Append(part, QStringLiteral("/o"));
    if (noEmptyFolders)
        Append(part, QStringLiteral("/f"));
    return part;
}

QString JoinCommandLine(const QString& program, const QString& target, bool background, const QString& output,
                        const QString& options, const QString& exclusions) {
    QString line = QuoteShellWord(program) + u' ' + target;
    if (background && !output.isEmpty())
        line += u' ' + output;
    if (!options.isEmpty())
        line += u' ' + options;
    if (background && !exclusions.isEmpty())
        line += u' ' + exclusions;
    return line;
}
