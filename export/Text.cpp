/*
 * Writes an export as delimited text into a temporary file that takes its final name only once
 * complete. Begin opens the file and puts the header into the row buffer, EndRow closes each row
 * and empties the buffer when it is large enough, and End writes the rest and commits. Any error
 * goes through Fail, which drops both file and buffer, so after a false result no further row may
 * be added.
 */
#include "export/Text.h"

#include "model/AtomicFile.h"
#include "model/IniData.h"
#include "platform/NameBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are handed to the file in writes of about this size: large enough
// that the system calls cost nothing beside the formatting, small enough to
// stay in the caches.
constexpr size_t kFlushSize = size_t(1) << 20;
// Reached after at most eight flushes, as each flush during the rows carries at least kFlushSize.
constexpr uint64_t kWriteBackSize = uint64_t(8) << 20;

QString ExportFailedText() {
    return QStringLiteral("テキストへのエクスポートに失敗しました");
}

} // namespace

CText::CText(const CIniData* iniData) : m_IniData(iniData) {}

CText::~CText() = default; // an unfinished file is removed by CAtomicFile

// The low four bits of m_TEXTCODE hold the encoding and the next four the line ending: 0x12 gives
// encoding 2 and line ending 1. Values beyond the known ones fall back to Shift_JIS here and to CR
// LF in Newline.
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

// error is an errno value. m_Row is gone afterwards, so callers have to return at once without
// touching it.
void CText::Fail(int error) {
    m_Failed = true;
    m_Error = ExportFailedText();
    m_ErrorDetail = QString::fromLocal8Bit(std::strerror(error));
    m_File.reset(); // removes the temporary file
    m_Row.reset();
}

bool CText::Open() {
    m_File.reset();
    m_Row.reset();
    m_Failed = false;
    m_Cancelled = false;
    m_RowsWritten = 0;
    m_BytesWritten = 0;
    m_WrittenBack = 0;
    const std::string target = platform::QStringToName(m_Path);
    const auto slash = target.rfind('/');
    // The temporary file goes into the target's own folder: "/a/b.csv" gives "/a/", "/b.csv" gives
    // "/" and a bare "b.csv" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    struct stat st {};
    // An empty path, a trailing slash or an existing folder cannot name a file, and is refused
    // before anything is created.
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
    const QByteArray mark = ByteOrderMark();
    if (const int error = file->Write(mark.constData(), size_t(mark.size()))) {
        Fail(error);
        return false;
    }
    m_File = std::move(file);
    m_Row = std::make_unique<CTextRow>(Encoding(), Newline(), m_Separator);
    return true;
}

bool CText::Flush() {
    if (const int error = m_File->Write(m_Row->Data(), m_Row->Size())) {
        Fail(error);
        return false;
    }
    m_BytesWritten += m_Row->Size();
    // Cleared only after its size has been added to the count.
    m_Row->Clear();
    StartWriteBack();
    return true;
}

void CText::StartWriteBack() {
    // The file is synced before it is named; writing it back to the disk as
    // it grows leaves that sync little to wait for.
    if (m_BytesWritten - m_WrittenBack >= kWriteBackSize) {
        ::sync_file_range(m_File->Fd(), off64_t(m_WrittenBack), off64_t(m_BytesWritten - m_WrittenBack),
                          SYNC_FILE_RANGE_WRITE);
        m_WrittenBack = m_BytesWritten;
    }
}

bool CText::EndRow() {
    m_Row->End();
    ++m_RowsWritten;
    // Looking once in 256 rows also means that a cancel takes effect at the next multiple of 256,
    // not at once.
    if (m_Progress && m_RowsWritten % CExportProgress::kRowsPerLook == 0) {
        m_Progress->SetDone(m_RowsWritten);
        if (m_Progress->Cancelled()) {
            Fail(ECANCELED);
            m_Cancelled = true;
            return false;
        }
    }
    // Below 1 MiB the row just stays in the buffer; otherwise the result is that of the write.
    return m_Row->Size() < kFlushSize || Flush();
}

bool CText::Begin(const std::vector<CExportData>& columns, const QString& path, int separatorKind,
                  uint64_t rows) {
    // Separator and path must be set before Open, which builds the row buffer with the one and
    // creates the file for the other.
    m_Separator = separatorKind == TEXTSEP_TAB ? '\t' : ',';
    m_Path = path;
    // The enabled ids keep the order of columns, the same order in which the header below is
    // written.
    m_Enabled.clear();
    for (const CExportData& column : columns)
        if (column.m_Enable)
            m_Enabled.push_back(column.m_Id);
    if (m_Progress) {
        m_Progress->SetTotal(rows);
        m_Progress->SetDone(0);
    }
    if (!Open())
        return false;
    m_Row->Begin();
    for (const CExportData& column : columns)
        if (column.m_Enable) {
            m_Row->NextField();
            m_Row->Plain(column.m_Title);
        }
    // Calling the buffer's End and not EndRow leaves m_RowsWritten at 0.
    m_Row->End(); // the header is no row of the progress
    return true;
}

bool CText::End() {
    if (m_Failed || !m_File)
        return false;
    // Writes whatever is left, however little; a short export reaches the file only here.
    if (!Flush())
        return false;
    // EndRow reports multiples of 256 only: after 1000 rows the window has seen 768, and this
    // brings it to 1000.
    if (m_Progress)
        m_Progress->SetDone(m_RowsWritten);
    m_Row.reset();
    if (m_DeferCommit)
        return true; // complete; the caller names it (TakeFile)
    if (const int error = m_File->CommitReplace(platform::QStringToName(m_Path))) {
        Fail(error);
        return false;
    }
    m_File.reset();
    return true;
}
