#pragma once
// File names are kept as the file system's bytes. For display, result files and
// exports they become UTF-16: valid UTF-8 decodes as usual; every byte of an
// invalid sequence maps to U+DC80 + (byte - 0x80) (bytes below 0x80 are always
// valid), and the reverse turns such a lone low surrogate back into its byte,
// so that bytes -> QString -> bytes is the identity for every byte string.
// Any other lone surrogate (which no name produces) is written as the UTF-8 of
// U+FFFD.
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

} // namespace platform
