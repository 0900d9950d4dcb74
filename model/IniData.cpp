#include "IniData.h"

#include "ErrorLog.h"
#include "IniFile.h"
#include "IniRegistry.h"
#include "globalhelper.h"
#include "res/StringTable.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <limits>

namespace {

std::atomic<CIniData*> g_IniData{nullptr};

// Not a warning the user sees at once, but never silent: the warning log
// (stderr or the journal) always, and the diagnostic log when it is on.
void Report(const QString& text) {
    qWarning("Velmorak settings: %s", qUtf8Printable(text));
    if (g_LogEnabled && !g_LogPath.isEmpty())
        WriteLog(text);
}

} // namespace

CIniData::CIniData(QObject* app) : m_App(app) {
    ConstructIniKeys(*this);
}

CIniData::~CIniData() = default;

QString CIniData::GetIniFilePath() {
    return GetExeFolder() + QStringLiteral("Velmorak.ini");
}

void CIniData::SetDefaults(CIniSections sections) {
    ResetIniKeys(*this, sections);
}

std::optional<CIniSections> CIniData::ReadBytes(const QByteArray& bytes) {
    const std::optional<QString> text = DecodeIniFile(bytes);
    if (!text)
        return std::nullopt;
    CIniFileReader reader(*text);
    CIniReadContext context;
    context.maxItems = int(std::min<qsizetype>(reader.LineCount(), std::numeric_limits<int>::max()));
    CIniSections touched = 0;
    QStringView section, key, value;
    QStringView lastSection; // the same section line gives the same view: look it up once
    int sectionIndex = -1;
    for (bool more = reader.ReadFirstEntry(section, key, value); more;
         more = reader.ReadNextEntry(section, key, value)) {
        if (section.data() != lastSection.data() || section.size() != lastSection.size()) {
            lastSection = section;
            sectionIndex = FindIniSection(section);
            if (sectionIndex >= 0)
                touched |= CIniSections(1) << sectionIndex;
        }
        ReadIniEntry(*this, sectionIndex, key, value, context);
    }
    // A count above the records that follow it leaves empty positions, which
    // every user of the summaries would have to step around.
    std::erase(m_Summary, nullptr);
    return touched;
}

bool CIniData::LoadFromBytes(const QByteArray& bytes) {
    SetDefaults();
    return ReadBytes(bytes).has_value();
}

void CIniData::Load() {
    if (!m_App)
        return;
    // The process locale is left alone: the file's code page is handled
    // explicitly (IniFile.h), and nothing else depends on the C library's
    // locale.
    m_ReadFailed = false;
    m_ReadError.clear();
    QByteArray bytes;
    QString error;
    IniFileStatus status = ReadIniFile(GetIniFilePath(), bytes, &error);
    if (status == IniFileStatus::Read && !LoadFromBytes(bytes)) {
        status = IniFileStatus::Failed;
        error = QStringLiteral("%1 is no settings text (neither code page 932, UTF-8 nor UTF-16)")
                    .arg(GetIniFilePath());
    }
    switch (status) {
    case IniFileStatus::Read:
        MigrateSavePath(); // only for a file that was read
        break;
    case IniFileStatus::Missing:
        SetDefaults();
        break;
    case IniFileStatus::Failed:
        SetDefaults();
        m_ReadFailed = true;
        m_ReadError = error;
        Report(error + QStringLiteral("; the defaults are used and the file will not be replaced at exit"));
        break;
    }
}

QString CIniData::ReadFailureMessage() const {
    if (!m_ReadFailed)
        return QString();
    return LoadResString(IDS_SETTINGS_UNREADABLE).replace(QStringLiteral("%s"), GetIniFilePath());
}

QByteArray CIniData::SaveToBytes(CIniSections sections) const {
    CIniTextWriter writer;
    WriteIniKeys(*this, writer, sections);
    return EncodeIniFile(writer.Text());
}

bool CIniData::Save() {
    m_SaveError.clear();
    if (!m_App || !m_SaveOnExit)
        return true;
    const QString path = GetIniFilePath();
    if (m_ReadFailed) {
        // What is there may hold settings that this run never saw: replacing
        // it with the defaults would lose them.
        m_SaveError = QStringLiteral("%1 could not be read at start-up and is left unchanged").arg(path);
        Report(m_SaveError);
        return false;
    }
    QString error;
    if (!ReplaceIniFile(path, SaveToBytes(), &error)) {
        m_SaveError = error;
        Report(error);
        return false;
    }
    return true;
}

void CIniData::MigrateSavePath() {
    const CVersion last{2, 7, 1};
    if (m_Version > last || m_SavePath.isEmpty())
        return;
    if (!m_SavePath.endsWith(QLatin1Char('/')))
        m_SavePath += QLatin1Char('/');
    m_SavePath += QStringLiteral("history");
}

CIniData* GetIniData() {
    return g_IniData.load(std::memory_order_acquire);
}

void SetIniData(CIniData* ini) {
    g_IniData.store(ini, std::memory_order_release);
}

QString GetFileVersionText() {
    CVersion version;
    version.Parse(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(version.m_Major).arg(version.m_Minor).arg(version.m_Revision);
}
