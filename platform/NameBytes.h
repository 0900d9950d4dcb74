#pragma once
// File names are kept as the file system's bytes. For display, result files and
// exports they become UTF-16: valid UTF-8 decodes as usual; every byte of an
// invalid sequence maps to U+DC80 + (byte - 0x80) (bytes below 0x80 are always
// valid), and the reverse turns such a lone low surrogate back into its byte,
// so that bytes -> QString -> bytes is the identity for every byte string.
// Any other lone surrogate (which no name produces) is written as the UTF-8 of
// U+FFFD. The escapes are for the program's own use: what a user reads or a
// file receives goes through DisplayText.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

QString NameToQString(std::string_view bytes);
// The same into out, which has room for bytes.size() units (no byte yields
// more than one); returns the units written. For the hot loops that must not
// allocate a string per name.
size_t NameToUtf16(std::string_view bytes, char16_t* out);
std::string QStringToName(const QString& text);

// The text as a reader is shown it: every lone surrogate (a byte of a name
// that is not UTF-8 above all) becomes U+FFFD, so that the result is valid
// UTF-16 and encodes to valid UTF-8. Window titles and the exports take names
// and paths through this, so that a name reads the same in a title, a field
// and a file; the legacy code pages then write "?" for each U+FFFD, as they
// do for every character they cannot hold. Text without a lone surrogate is
// returned as it is (shared, not copied).
QString DisplayText(const QString& text);

// A name (or a path, or any text that holds one) as every view shows and
// copies it: each control character U+0000..U+001F as its symbol U+2400 +
// code (a tab as U+2409, a line feed as U+240A) and U+007F as U+2421, so that
// a name stays one visible line of its own width; each byte that is not
// UTF-8 (a lone surrogate of NameToQString) as U+FFFD. With keepTab, a tab
// stays a tab (lines whose columns tabs separate). Texts without either come
// back unchanged, without a copy.
QString DisplayName(const QString& text, bool keepTab = false);

// Length of the well-formed UTF-8 sequence of two to four bytes at p[0..n)
// and its code point, or 0 when the bytes there are ASCII or ill-formed
// (overlong, an encoded surrogate, beyond U+10FFFF, truncated, a stray
// continuation byte). NameToQString keeps exactly these sequences and escapes
// every other byte, so that a writer streaming name bytes decides as it does.
int DecodeUtf8Sequence(const unsigned char* p, size_t n, char32_t& cp);

} // namespace platform
