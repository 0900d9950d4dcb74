#pragma once
// Text encodings used by the settings file, the error log and the text exports,
// through glibc iconv. Characters a code page cannot hold become "?".
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace platform {

enum class CodePage {
    Cp932,   // Shift JIS, the Microsoft table ("CP932")
    EucJp,   // EUC-JP, derived from the CP932 bytes character by character
    Utf8,    // no byte-order mark
    Utf16Le, // no byte-order mark
    Utf16Be, // no byte-order mark
};

// Encodes text; *lossless (when given) is set to false when any character
// became "?", and also when one would read back as another character (CP932
// writes U+00A5 as 0x5C and U+2212 as 0x817C, which reads back as U+FF0D), so
// that a caller choosing a file's encoding knows the text would not survive.
// A lone surrogate is no character and becomes "?". Never fails: at worst every
// character is "?".
QByteArray EncodeText(const QString& text, CodePage cp, bool* lossless = nullptr);
// Decodes bytes; undecodable bytes become U+FFFD (one per byte, one per unit
// in UTF-16; an incomplete sequence at the end gives one), and *lossless (when
// given) tells whether there were none. EucJp reads with the Microsoft flavour
// of EUC-JP, which agrees with the bytes EncodeText writes.
QString DecodeText(const QByteArray& bytes, CodePage cp, bool* lossless = nullptr);

} // namespace platform

namespace platform {
// The arithmetic Shift JIS -> EUC-JP conversion used by the EUC export: ASCII
// copied, half-width katakana behind 0x8E, JIS X 0208 double bytes shifted.
// Lead bytes 0xF0..0xFC (user-defined and vendor characters that EUC-JP cannot
// hold) become a single "?". A lead byte at the very end is dropped.
// Returns false (and leaves bytes alone) for an empty string.
bool SjisToEuc(QByteArray& bytes);

// One character at a time, for writers that encode as they stream (the text
// exports): the same bytes EncodeText gives, character by character (CP932
// and EUC-JP have no state between characters).
constexpr uint16_t kNoCp932Code = 0xFFFF;
// The CP932 bytes of a code point: one byte (below 0x100), or lead << 8 |
// trail; kNoCp932Code for one CP932 cannot hold (every one beyond U+FFFF and
// every surrogate). From a table iconv fills on first use; any thread.
uint16_t Cp932Code(char32_t cp);
// SjisToEuc over n bytes at in, written at out (room for 2 n bytes): returns
// the bytes written. The same conversion, for a writer that holds its bytes
// in a buffer of its own.
size_t SjisToEucBytes(const char* in, size_t n, char* out);
} // namespace platform
