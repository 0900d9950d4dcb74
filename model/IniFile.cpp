/*
 * Turns a settings file into section, key and value entries and back, in three layers that meet in
 * a QString. ReadIniFile fetches raw bytes, DecodeIniFile picks the encoding, and CIniFileReader
 * walks the text with the line parsers. On the way out CIniTextWriter collects the text,
 * EncodeIniFile picks a form that DecodeIniFile will recognise, and ReplaceIniFile swaps the file
 * on disk. The encoder and decoder share ReadsAsUtf8, so a change to the guessing rule affects
 * both directions. The reader returns views and keeps its position and current section between
 * calls.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "RegularFile.h"
#include "platform/CodePage.h"
#include "platform/NameBytes.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The array also holds the closing NUL, so sizeof gives 4 for a mark of three bytes; code that
// skips the mark subtracts one.
const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Takes the error number as an argument so that callers can save errno before another call changes
// it.
QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// UTF-16 after its byte-order mark; nothing for an odd number of bytes or a
// surrogate without its partner.
std::optional<QString> DecodeUtf16(const char* data, qsizetype size, bool bigEndian) {
    // Each UTF-16 unit takes two bytes, so a leftover byte means the data was cut or is something
    // else.
    if (size % 2)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    // The characters start out uninitialized; the loop below fills each one before any is read.
    QString out(size / 2, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size / 2; ++i) {
        const unsigned a = p[2 * i], b = p[2 * i + 1];
        // The bytes 42 30 give 0x3042 when little-endian (b is the high byte) and 0x4230 when
        // big-endian.
        d[i] = char16_t(bigEndian ? a << 8 | b : b << 8 | a);
    }
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A valid pair is stepped over whole: this branch skips the low half and the loop moves on
        // from there. A high half at the very end fails the bounds test and falls through to the
        // rejection.
        if (IsHighSurrogate(d[i]) && i + 1 < out.size() && IsLowSurrogate(d[i + 1]))
            ++i;
        else if (IsHighSurrogate(d[i]) || IsLowSurrogate(d[i]))
            return std::nullopt;
    }
    return out;
}

// A byte that is not UTF-8, as platform::NameToQString keeps it.
bool IsByteEscape(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// The bytes read as UTF-8 when they carry no mark: valid UTF-8 that is not
// plain ASCII (which reads the same in every form).
bool ReadsAsUtf8(std::string_view bytes, QString* text = nullptr) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // for ASCII. Empty input also returns false, because all_of holds for an empty range.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return false;
    QString utf8 = platform::NameToQString(bytes);
    if (std::any_of(utf8.cbegin(), utf8.cend(), IsByteEscape))
        return false;
    if (text)
        *text = std::move(utf8);
    return true;
}

} // namespace

bool ParseSectionLine(QStringView line, QStringView& name) {
    // The length test comes first because front() and back() need a non-empty view. It also
    // refuses "[]", so a parsed name is never empty, which ReadNextEntry relies on.
    if (line.size() <= 2 || line.front() != u'[' || line.back() != u']')
        return false;
    name = line.mid(1, line.size() - 2);
    return true;
}

bool ParseSectionLine(QStringView line, QString& name) {
    QStringView view;
    // Parsing goes into a local view first, so the caller's string changes only on success.
    if (!ParseSectionLine(line, view))
        return false;
    name = view.toString();
    return true;
}

bool ParseKeyValueLine(QStringView line, QStringView& key, QStringView& value) {
    const qsizetype equals = line.indexOf(u'=');
    // Covers both no "=" (-1) and a leading "=" (0). "a=b=c" gives key "a" and value "b=c"; "a="
    // gives an empty value and is still an entry.
    if (equals <= 0)
        return false;
    key = line.left(equals);
    value = line.mid(equals + 1);
    return true;
}

bool ParseKeyValueLine(QStringView line, QString& key, QString& value) {
    QStringView k, v;
    if (!ParseKeyValueLine(line, k, v))
        return false;
    key = k.toString();
    value = v.toString();
    return true;
}

bool CIniFileReader::NextLine(QStringView& line) {
    // After a final LF the position equals the size, so a text ending in a line break yields no
    // extra empty line.
    if (m_Pos >= m_Text.size())
        return false;
    qsizetype end = m_Text.indexOf(u'\n', m_Pos);
    // For "a=1\r\nb=2" the first call finds LF at 4, sets next to 5 and returns "a=1" once the CR
    // is chopped; the second finds none and takes positions 5 to 8 as the last line.
    const qsizetype next = end < 0 ? m_Text.size() : end + 1;
    if (end < 0)
        end = m_Text.size();
    line = m_Text.mid(m_Pos, end - m_Pos);
    if (line.endsWith(u'\r'))
        line.chop(1);
    m_Pos = next;
    return true;
}

bool CIniFileReader::ReadFirstEntry(QStringView& section, QStringView& key, QStringView& value) {
    // Both fields are reset: with a section left from an earlier pass, entries above the first
    // section line would be credited to it.
    m_Pos = 0;
    m_CurrentSection = QStringView();
    return ReadNextEntry(section, key, value);
}

bool CIniFileReader::ReadNextEntry(QStringView& section, QStringView& key, QStringView& value) {
    QStringView line;
    while (NextLine(line)) {
        QStringView name;
        // Tested before the entry form, so "[a=b]" opens a section and is not read as a key "[a".
        if (ParseSectionLine(line, name)) {
            m_CurrentSection = name;
            continue;
        }
        if (line.startsWith(u';'))
            continue;
        // An empty current section means that no section line has been met yet. The three outputs
        // are set only when an entry is returned.
        if (!m_CurrentSection.isEmpty() && ParseKeyValueLine(line, key, value)) {
            section = m_CurrentSection;
            return true;
        }
    }
    return false;
}

qsizetype CIniFileReader::LineCount() const {
    // An upper bound, not the exact count of NextLine results: "a=1\n" counts as 2 though one line
    // is read, and an empty text counts as 1.
    return m_Text.count(u'\n') + 1;
}

void CIniTextWriter::Section(QStringView name) {
    if (!m_Text.isEmpty())
        m_Text += QStringLiteral("\r\n");
    m_Text += u'[';
    m_Text += name;
    m_Text += QStringLiteral("]\r\n");
}

void CIniTextWriter::Entry(QStringView key, QStringView value) {
    m_Text += key;
    m_Text += u'=';
    if (value.contains(u'\n') || value.contains(u'\r') || value.contains(QChar(0))) {
        QString safe = value.toString();
        // Each character is replaced by one blank, so CR LF becomes two blanks and the value keeps
        // its length.
        safe.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
        m_Text += safe;
    } else {
        m_Text += value;
    }
    m_Text += QStringLiteral("\r\n");
}

void CIniTextWriter::Entry(QStringView key, int value) {
    // "%d" without a string made for each of the many numbers of the file.
    char16_t digits[12];
    size_t n = sizeof digits / sizeof digits[0];
    // Negating the smallest int would overflow; in unsigned arithmetic the subtraction wraps to
    // the right magnitude, 2147483648.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    // Digits are filled in from the end of the buffer: 305 stores 5, 0, 3 in slots 11, 10, 9,
    // leaving n at 9 and a length of 3. The test at the bottom lets 0 write its one digit.
    do {
        digits[--n] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[--n] = u'-';
    // The view points into the local buffer, which is fine because the other overload copies it
    // into m_Text before returning.
    Entry(key, QStringView(digits + n, qsizetype(sizeof digits / sizeof digits[0] - n)));
}

QString EncodeBase64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> DecodeBase64(QStringView text) {
    // Anything outside Latin-1 becomes "?", which is no Base64 character.
    const auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Aborting on errors makes one bad character void the whole block, so a damaged value never
    // comes back as a shortened one.
    if (!result)
        return std::nullopt;
    return *result;
}

QByteArray EncodeIniFile(const QString& text) {
    bool lossless = true;
    QByteArray bytes = platform::EncodeText(text, platform::CodePage::Cp932, &lossless);
    // Code page 932 that happens to be valid UTF-8 too ("ﾃｽ" is C3 BD, "ý" in
    // UTF-8) would come back as UTF-8: such a text takes the marked form.
    if (lossless && !ReadsAsUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))))
        return bytes;
    // Starts again from text, not from bytes, which may already have lost characters in code page
    // 932.
    const std::string utf8 = platform::QStringToName(text);
    bytes = QByteArray(kUtf8Bom);
    bytes.append(utf8.data(), qsizetype(utf8.size()));
    return bytes;
}

std::optional<QString> DecodeIniFile(const QByteArray& bytes) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    std::optional<QString> text;
    // Marks are tested before any guessing, since a mark settles the form. The length tests guard
    // the reads of u[0] and u[1].
    if (bytes.startsWith(kUtf8Bom)) {
        const qsizetype bom = qsizetype(sizeof kUtf8Bom - 1);
        text = platform::NameToQString(std::string_view(bytes.constData() + bom, size_t(n - bom)));
    } else if (n >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
        text = DecodeUtf16(bytes.constData() + 2, n - 2, false);
    } else if (n >= 2 && u[0] == 0xFE && u[1] == 0xFF) {
        text = DecodeUtf16(bytes.constData() + 2, n - 2, true);
    } else {
        // An editor that saves UTF-8 without a mark is common, a code page 932
        // text that is also valid UTF-8 rare (and never written so, above).
        QString utf8;
        if (ReadsAsUtf8(std::string_view(bytes.constData(), size_t(n)), &utf8)) {
            text = std::move(utf8);
        } else {
            // Plain ASCII arrives here too, because ReadsAsUtf8 refuses it. A lossy decoding
            // leaves text unset, which is how the caller learns of the failure.
            bool lossless = false;
            QString cp932 = platform::DecodeText(bytes, platform::CodePage::Cp932, &lossless);
            if (lossless)
                text = std::move(cp932);
        }
    }
    // One test after the branches applies to whichever form was decoded.
    if (text && text->contains(QChar(0)))
        return std::nullopt;
    return text;
}

IniFileStatus ReadIniFile(const QString& path, QByteArray& bytes, QString* error) {
    bytes.clear();
    const auto fail = [&](const QString& why) {
        // The error pointer may be null. Clearing bytes keeps a partly read file from reaching the
        // caller.
        if (error)
            *error = why;
        bytes.clear();
        return IniFileStatus::Failed;
    };
    int e = 0;
    const int fd = model::OpenRegularFile(platform::QStringToName(path), e);
    if (fd < 0) {
        // Of the open errors, this one alone counts as Missing, the status that lets the caller
        // write a new file; the others must stay Failed so that an existing file is not replaced.
        if (e == ENOENT)
            return IniFileStatus::Missing; // also a dangling link
        if (e == EISDIR)
            return fail(QStringLiteral("%1 is a folder").arg(path));
        if (e == model::kNotRegularFile)
            return fail(QStringLiteral("%1 is not a regular file").arg(path));
        return fail(QStringLiteral("cannot open %1: %2").arg(path, ErrorText(e)));
    }
    // Read to the end rather than trusting the size: the file may be growing.
    const auto tooLarge = [&] {
        return fail(QStringLiteral("%1 is larger than %2 bytes").arg(path, QString::number(kMaxIniFileSize)));
    };
    struct stat st {};
    // Spares reading a file already known to be too large. A failing fstat is ignored, since the
    // loop below keeps its own count.
    if (::fstat(fd, &st) == 0 && st.st_size > kMaxIniFileSize) {
        ::close(fd);
        return tooLarge();
    }
    constexpr qsizetype kChunk = 64 * 1024;
    qsizetype used = 0;
    for (;;) {
        // Keeps a full chunk free behind the used bytes. With full reads, a file of 100000 bytes
        // grows the buffer to 65536, 131072 and 165536, the last for the read that returns 0, and
        // is then truncated to 100000.
        if (bytes.size() - used < kChunk)
            bytes.resize(used + kChunk);
        // data() is asked for again on each round because resize may move the buffer.
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(kChunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Saved before close, which may set errno itself.
            const int readError = errno;
            ::close(fd);
            return fail(QStringLiteral("cannot read %1: %2").arg(path, ErrorText(readError)));
        }
        if (got == 0)
            break;
        used += got;
        if (used > kMaxIniFileSize) {
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    bytes.truncate(used);
    return IniFileStatus::Read;
}

bool ReplaceIniFile(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Settings kept elsewhere behind a link (with other dotfiles) stay there:
    // the file the link points to is replaced, and the link stays a link.
    QString finalPath = path;
    if (const QFileInfo info(path); info.isSymLink()) {
        // Resolves a whole chain of links. The result is empty when the target does not exist, and
        // finalPath then stays the path as given.
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            finalPath = target;
    }
    // A missing file passes the check below (ENOENT), as on the first save.
    const std::string target = platform::QStringToName(finalPath);
    // A file that cannot be opened for writing is not written: renaming over
    // it needs only the folder's permission, and would undo the read-only
    // mark the user gave it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        const int e = errno;
        return fail(QStringLiteral("%1 cannot be opened for writing (%2) and is left as it is")
                        .arg(finalPath, ErrorText(e)));
    }
    const auto slash = target.rfind('/');
    // The slash is kept so that "/b.ini" gives "/" and not an empty name; a bare "b.ini" gives
    // ".". The new file goes into the target's own folder because a rename cannot cross file
    // systems.
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    model::CAtomicFile file;
    if (const int e = file.Create(folder))
        return fail(QStringLiteral("cannot create a file beside %1: %2").arg(finalPath, ErrorText(e)));
    struct stat st {};
    // Done before the rename, so the new file does not first appear under other permissions. The
    // mask drops the file type: 0100644 becomes 0644.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(file.Fd(), st.st_mode & 07777);
    if (const int e = file.Write(bytes.constData(), size_t(bytes.size())))
        return fail(QStringLiteral("cannot write %1: %2").arg(finalPath, ErrorText(e)));
    // The target's content is untouched up to this call, so each earlier return leaves the old
    // file in place.
    if (const int e = file.CommitReplace(target))
        return fail(QStringLiteral("cannot replace %1: %2").arg(finalPath, ErrorText(e)));
    return true;
}
