#include "IniFile.h"

#include "AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/NameBytes.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool ParseSectionLine(QStringView line, QStringView& name) {
    if (line.size() <= 2 || line.front() != u'[' || line.back() != u']')
        return false;
    name = line.mid(1, line.size() - 2);
    return true;
}

bool ParseSectionLine(QStringView line, QString& name) {
    QStringView view;
    if (!ParseSectionLine(line, view))
        return false;
    name = view.toString();
    return true;
}

bool ParseKeyValueLine(QStringView line, QStringView& key, QStringView& value) {
    const qsizetype equals = line.indexOf(u'=');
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
    if (m_Pos >= m_Text.size())
        return false;
    qsizetype end = m_Text.indexOf(u'\n', m_Pos);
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
    m_Pos = 0;
    m_CurrentSection = QStringView();
    return ReadNextEntry(section, key, value);
}

bool CIniFileReader::ReadNextEntry(QStringView& section, QStringView& key, QStringView& value) {
    QStringView line;
    while (NextLine(line)) {
        QStringView name;
        if (ParseSectionLine(line, name)) {
            m_CurrentSection = name;
            continue;
        }
        if (line.startsWith(u';'))
            continue;
        if (!m_CurrentSection.isEmpty() && ParseKeyValueLine(line, key, value)) {
            section = m_CurrentSection;
            return true;
        }
    }
    return false;
}

qsizetype CIniFileReader::LineCount() const {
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
    if (value.contains(u'\n') || value.contains(u'\r')) {
        QString safe = value.toString();
        safe.replace(u'\r', u' ').replace(u'\n', u' ');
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
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[--n] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        digits[--n] = u'-';
    Entry(key, QStringView(digits + n, qsizetype(sizeof digits / sizeof digits[0] - n)));
}

QString EncodeBase64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> DecodeBase64(QStringView text) {
    // Anything outside Latin-1 becomes "?", which is no Base64 character.
    const auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

QByteArray EncodeIniFile(const QString& text) {
    bool lossless = true;
    QByteArray bytes = platform::EncodeText(text, platform::CodePage::Cp932, &lossless);
    if (lossless)
        return bytes;
    const std::string utf8 = platform::QStringToName(text);
    bytes = QByteArray(kUtf8Bom);
    bytes.append(utf8.data(), qsizetype(utf8.size()));
    return bytes;
}

QString DecodeIniFile(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) {
        const qsizetype bom = qsizetype(sizeof kUtf8Bom - 1);
        return platform::NameToQString(std::string_view(bytes.constData() + bom, size_t(bytes.size() - bom)));
    }
    return platform::DecodeText(bytes, platform::CodePage::Cp932);
}

IniFileStatus ReadIniFile(const QString& path, QByteArray& bytes, QString* error) {
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return IniFileStatus::Missing;
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        bytes.clear();
        return IniFileStatus::Failed;
    };
    if (info.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return IniFileStatus::Missing; // removed meanwhile, or a dangling link
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    }
    if (file.size() > kMaxIniFileSize)
        return fail(QStringLiteral("%1 is larger than %2 bytes").arg(path, QString::number(kMaxIniFileSize)));
    // Read to the end rather than trusting size(): the file may be growing.
    bytes = file.read(kMaxIniFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    if (bytes.size() > kMaxIniFileSize)
        return fail(QStringLiteral("%1 is larger than %2 bytes").arg(path, QString::number(kMaxIniFileSize)));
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
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            finalPath = target;
    }
    const std::string target = platform::QStringToName(finalPath);
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    model::CAtomicFile file;
    if (const int e = file.Create(folder))
        return fail(QStringLiteral("cannot create a file beside %1: %2").arg(finalPath, ErrorText(e)));
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(file.Fd(), st.st_mode & 07777);
    if (const int e = file.Write(bytes.constData(), size_t(bytes.size())))
        return fail(QStringLiteral("cannot write %1: %2").arg(finalPath, ErrorText(e)));
    if (const int e = file.CommitReplace(target))
        return fail(QStringLiteral("cannot replace %1: %2").arg(finalPath, ErrorText(e)));
    return true;
}
