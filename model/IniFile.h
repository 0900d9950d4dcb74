#pragma once
// The text format of the settings file, apart from what its keys mean:
// bracketed section lines, key=value lines, ";" comments, nothing trimmed,
// unquoted or unescaped. Also the file's two encodings, the one-line Base64 of
// byte blocks, and reading and replacing the file on disk.
#include "RegularFile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// A section line: "[" first, "]" last and longer than two characters; the name
// is everything between the brackets, unchanged. On false name is untouched.
bool ParseSectionLine(QStringView line, QStringView& name);
bool ParseSectionLine(QStringView line, QString& name);
// An entry line: holds "=" and does not begin with it; the key is the text
// before the first "=", the value all after it. On false key and value are
// untouched. (Comments are the reader's business: ";a=b" is an entry here.)
bool ParseKeyValueLine(QStringView line, QStringView& key, QStringView& value);
bool ParseKeyValueLine(QStringView line, QString& key, QString& value);

// The entries of a settings text, in file order, with the section each belongs
// to. Lines end with LF, optionally preceded by CR. Entries before the first
// section line are skipped, as are comments and every malformed line. The
// views point into the text given to the constructor, which must outlive them.
class CIniFileReader {
public:
    explicit CIniFileReader(QStringView text) : m_Text(text) {}

    // Start over from the first line / go on; false at the end of the text.
    bool ReadFirstEntry(QStringView& section, QStringView& key, QStringView& value);
    bool ReadNextEntry(QStringView& section, QStringView& key, QStringView& value);

    // The number of lines of the whole text: no list read from it can have more
    // items than that.
    qsizetype LineCount() const;

private:
    bool NextLine(QStringView& line);

    QStringView m_Text;
    qsizetype m_Pos = 0;
    QStringView m_CurrentSection; // the last section line above the current line
};

// Builds the text of a settings file: CR LF line ends, each section line after
// an empty line except the first, no blanks around "=". A value never breaks
// its line: CR and LF in it are written as blanks (the format has no escapes,
// and a line break would turn the rest of the value into a line of its own),
// and so is NUL, which would make the file unreadable as a settings text.
class CIniTextWriter {
public:
    void Section(QStringView name);
    void Entry(QStringView key, QStringView value);
    void Entry(QStringView key, int value);
    const QString& Text() const { return m_Text; }

private:
    QString m_Text;
};

// Standard Base64 (RFC 4648, padded) on one line.
QString EncodeBase64(const QByteArray& bytes);
// The bytes, or nothing when the text is not valid Base64.
std::optional<QByteArray> DecodeBase64(QStringView text);

// The file's bytes for a settings text: code page 932 while every character of
// the text survives it; otherwise a UTF-8 byte-order mark and UTF-8, with the
// escaped bytes of names that are not valid UTF-8 written back as those bytes
// (platform/NameBytes.h), so that such paths survive too.
QByteArray EncodeIniFile(const QString& text);
// The text of a settings file's bytes, in the form they show: UTF-8 after its
// byte-order mark (bytes that are not UTF-8 kept as escapes: the writer's own
// form), UTF-16 little- or big-endian after theirs (as editors save it), else
// UTF-8 when the bytes are valid UTF-8, else code page 932. Nothing when they
// are none of these (bytes that do not decode, a lone surrogate, or a NUL, as
// UTF-16 without a mark has): such a file is no settings file, and whatever
// it holds must not be taken for settings or be written over.
std::optional<QString> DecodeIniFile(const QByteArray& bytes);

// Settings files beyond this size are not read: nothing the program writes
// comes near it, and a larger file can only be damaged or foreign.
constexpr qint64 kMaxIniFileSize = 64 * 1024 * 1024;

// Read: bytes holds the file. Missing: no file, the defaults stand, and it
// may be written at exit. Failed: there is something, but it could not be
// read (error says why), and it is never replaced.
using IniFileStatus = model::StoredFileStatus;
// Reads the file as stored files are read (model/RegularFile.h): only a
// regular file, without ever waiting on a FIFO or opening a device.
IniFileStatus ReadIniFile(const QString& path, QByteArray& bytes, QString* error);
// Writes bytes to a new file beside path (beside the file a link at path
// points to) and renames it over path (model/AtomicFile.h), so that a reader,
// or another instance, sees either the old file or the new one, never a part;
// the file keeps its permissions, and when anything fails the old file is
// left as it was. A file that this process may not open for writing (made
// read-only) is left as it is too. false with the reason in error on failure.
bool ReplaceIniFile(const QString& path, const QByteArray& bytes, QString* error);
