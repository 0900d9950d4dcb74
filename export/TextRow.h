#pragma once
// The lines of a text export as they are built: fields encoded straight into
// the file's bytes, in its encoding, with the quoting and separators of the
// export (export/Text.h says which). No QString is made for a field that is
// not one already: names and paths go from their bytes, numbers and dates
// from the formatters of model/Format.h.
//
//   row.Begin();
//   row.NextField(); row.QuotedName(file.GetNameBytes());
//   row.NextField(); row.Figure([&](char* out) { return WriteSizeAuto(out, size, false); });
//   row.End();
//
// Each field is opened with NextField and then written with at most one call
// (none for an empty field). Separators of empty plain fields wait until a
// later field has text, so that those at the end of a line are left out.
//
// The bytes: UTF-8 and UTF-16 from the code points; a byte of a name that is
// not UTF-8, and a lone surrogate of a QString, as U+FFFD (so "?" in the
// legacy code pages); CP932 from a table of iconv's own mapping, EUC-JP from
// the CP932 bytes of the whole line, as platform::EncodeText gives them.
#include "platform/CodePage.h"

#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

class CTextRow {
public:
    // encoding: TEXTENC_*; newline: TEXTNL_*; separator ',' or '\t'.
    CTextRow(int encoding, int newline, char separator);
    CTextRow(const CTextRow&) = delete;
    CTextRow& operator=(const CTextRow&) = delete;

    void Begin() {
        m_Pending = 0;
        m_First = true;
    }
    void NextField() {
        m_Pending += m_First ? 0 : 1;
        m_First = false;
    }
    // Texts that need quotes only when they hold the separator, a double
    // quote, CR or LF (RFC 4180); Quoted ones always have them.
    void Plain(QStringView text);
    void Quoted(QStringView text);
    // A file-system name or path, from its bytes.
    void PlainName(std::string_view bytes);
    void QuotedName(std::string_view bytes);
    // The text write(out) writes at out (at most kFigureChars bytes of ASCII
    // without quotes, CR or LF) and returns the end of, written in place
    // where the encoding allows. grouped: it may hold a "," (digit groups).
    static constexpr size_t kFigureChars = 64;
    template <class Write> void Figure(Write&& write, bool grouped = false) {
        if (!m_ByteCopy || grouped) {
            char text[kFigureChars];
            AsciiSlow(text, write(text));
            return;
        }
        const size_t pending = size_t(m_Pending);
        char* at = Room(pending + kFigureChars);
        const size_t n = size_t(write(at + pending) - (at + pending));
        if (!n)
            return; // an empty field: its separator stays owed
        std::memset(at, m_Separator, pending);
        m_Pending = 0;
        m_Used += pending + n;
    }
    // Ends the line with the newline.
    void End();

    // The bytes of the lines ended so far and not yet taken.
    const char* Data() const { return m_Data.get(); }
    size_t Size() const { return m_Line; }
    // Forgets the lines ended so far (after they were written out).
    void Clear();

private:
    char* Room(size_t bytes) {
        if (m_Capacity - m_Used < bytes)
            Grow(bytes);
        return m_Data.get() + m_Used;
    }
    void Grow(size_t bytes);
    void OpenField() {
        if (m_Pending == 1 && m_ByteCopy) {
            *Room(1) = m_Separator;
            ++m_Used;
            m_Pending = 0;
        } else if (m_Pending) {
            WritePending();
        }
    }
    void WritePending();
    void AsciiSlow(const char* from, const char* to);
    void Text(QStringView text, bool quoted);
    void Name(std::string_view bytes, bool quoted);
    void AsciiChar(char c, char*& out) {
        if (m_ByteCopy)
            *out++ = c;
        else
            AsciiCharSlow(c, out);
    }
    void AsciiCharSlow(char c, char*& out);
    void CodePoint(char32_t cp, char*& out);
    bool NeedsQuotes(QStringView text) const;
    bool NeedsQuotes(std::string_view bytes) const;

    int m_Encoding;
    int m_Newline;
    char m_Separator;
    bool m_Utf16 = false;
    bool m_BigEndian = false;
    bool m_Cp932 = false; // CP932 bytes (EUC-JP converts them at the line's end)
    bool m_Euc = false;
    bool m_AsciiIsCp932 = true;
    bool m_ByteCopy = true; // ASCII goes into the file as it is (not UTF-16, nor a CP932 that differs)
    std::unique_ptr<char[]> m_Data;
    size_t m_Capacity = 0;
    size_t m_Used = 0;                 // bytes in m_Data, the open line included
    size_t m_Line = 0;                 // where the open line starts
    int m_Pending = 0;                 // separators owed to the next field with text
    bool m_First = true;               // no field opened yet on this line
    std::unique_ptr<char[]> m_Scratch; // the CP932 line on its way to EUC-JP
    size_t m_ScratchSize = 0;
};
