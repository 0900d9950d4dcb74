#include "export/Text.h"

#include "model/AtomicFile.h"
#include "model/IniData.h"
#include "platform/CodePage.h"
#include "platform/NameBytes.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are handed to the file in writes of about this size.
constexpr qsizetype kFlushSize = 256 * 1024;

QString ExportFailedText() {
    return QStringLiteral("テキストへのエクスポートに失敗しました");
}

bool NeedsQuotes(const QString& text, QChar sep) {
    for (QChar c : text)
        if (c == sep || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// The UTF-16 code units in the byte order asked for (of a text without lone
// surrogates: DisplayText has replaced them).
QByteArray Utf16Bytes(const QString& text, bool bigEndian) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* p = out.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const char high = char(u >> 8), low = char(u & 0xFF);
        *p++ = bigEndian ? high : low;
        *p++ = bigEndian ? low : high;
    }
    return out;
}

} // namespace

CText::CText(const CIniData* iniData) : m_IniData(iniData) {}

CText::~CText() = default; // an unfinished file is removed by CAtomicFile

int CText::Encoding() const {
    const int code = m_IniData ? m_IniData->m_TEXTCODE & 0x0F : 0;
    return code <= TEXTENC_UTF16BE ? code : TEXTENC_SJIS;
}

int CText::Newline() const {
    const int kind = m_IniData ? (m_IniData->m_TEXTCODE >> 4) & 0x0F : 0;
    return kind <= TEXTNL_CR ? kind : TEXTNL_CRLF;
}

QByteArray CText::ByteOrderMark() const {
    switch (Encoding()) {
    case TEXTENC_UTF16LE:
        return QByteArray("\xFF\xFE", 2);
    case TEXTENC_UTF8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TEXTENC_UTF16BE:
        return QByteArray("\xFE\xFF", 2);
    default:
        return {};
    }
}

QByteArray CText::EncodeLine(const QString& line) const {
    QString text = line;
    switch (Newline()) {
    case TEXTNL_LF:
        text += u'\n';
        break;
    case TEXTNL_CR:
        text += u'\r';
        break;
    default:
        text += QStringLiteral("\r\n");
        break;
    }
    // Each byte of a name that is not UTF-8 is U+FFFD, as the lists show it,
    // so that the file is valid in its encoding ("?" in the legacy ones).
    text = platform::DisplayText(text);
    switch (Encoding()) {
    case TEXTENC_UTF16LE:
        return Utf16Bytes(text, false);
    case TEXTENC_UTF16BE:
        return Utf16Bytes(text, true);
    case TEXTENC_UTF8:
    case TEXTENC_UTF8N:
        return text.toUtf8();
    case TEXTENC_EUC:
        return platform::EncodeText(text, platform::CodePage::EucJp);
    default:
        return platform::EncodeText(text, platform::CodePage::Cp932);
    }
}

QString CText::FieldText(const CTextField& field, QChar sep) {
    if (field.m_Kind == CTextField::kPlain && !NeedsQuotes(field.m_Text, sep))
        return field.m_Text;
    QString out;
    out.reserve(field.m_Text.size() + 2);
    out += u'"';
    for (QChar c : field.m_Text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

void CText::Fail(int error) {
    m_Failed = true;
    m_Error = ExportFailedText();
    m_ErrorDetail = QString::fromLocal8Bit(std::strerror(error));
    m_File.reset(); // removes the temporary file
    m_Buffer.clear();
}

bool CText::Open() {
    m_File.reset();
    m_Buffer.clear();
    m_Failed = false;
    const std::string target = platform::QStringToName(m_Path);
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    struct stat st {};
    if (target.empty() || target.back() == '/' || (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        Fail(EISDIR);
        return false;
    }
    auto file = std::make_unique<model::CAtomicFile>();
    if (const int error = file->Create(folder)) {
        Fail(error);
        return false;
    }
    if (!m_DeferCommit && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(file->Fd(), st.st_mode & 07777); // a replaced export keeps its permissions
    m_File = std::move(file);
    m_Buffer = ByteOrderMark();
    return true;
}

bool CText::Flush() {
    if (const int error = m_File->Write(m_Buffer.constData(), size_t(m_Buffer.size()))) {
        Fail(error);
        return false;
    }
    m_Buffer.clear();
    return true;
}

bool CText::WriteLine(const QString& line) {
    if (m_Failed || !m_File)
        return false;
    m_Buffer += EncodeLine(line);
    return m_Buffer.size() < kFlushSize || Flush();
}

bool CText::WriteFields() {
    // Empty fields at the end go with their separators.
    size_t count = m_Fields.size();
    while (count > 0 && m_Fields[count - 1].m_Kind == CTextField::kPlain &&
           m_Fields[count - 1].m_Text.isEmpty())
        --count;
    QString line;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            line += m_Separator;
        line += FieldText(m_Fields[i], m_Separator);
    }
    return WriteLine(line);
}

bool CText::Begin(const std::vector<CExportData>& columns, const QString& path, int separatorKind) {
    m_Separator = separatorKind == TEXTSEP_TAB ? QChar(u'\t') : QChar(u',');
    m_Path = path;
    m_Columns = &columns;
    if (!Open())
        return false;
    m_Fields.clear();
    for (const CExportData& column : columns)
        if (column.m_Enable)
            m_Fields.push_back({column.m_Title, CTextField::kPlain});
    return WriteFields();
}

bool CText::End() {
    if (m_Failed || !m_File)
        return false;
    if (!Flush())
        return false;
    if (m_DeferCommit)
        return true; // complete; the caller names it (TakeFile)
    if (const int error = m_File->CommitReplace(platform::QStringToName(m_Path))) {
        Fail(error);
        return false;
    }
    m_File.reset();
    return true;
}
