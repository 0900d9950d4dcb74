/*
 * Turns settings records held as one line of text into objects and back, and compares paths with
 * each other and with mounted volumes. Each parser splits its text with one helper into views that
 * point into the caller's text, then converts fields by position, so field order is the format and
 * must match in reading and writing. Capacity patterns are checked in full before the array takes
 * ownership; the other records are filled as far as their fields go.
 */
#include "SettingsRecords.h"

#include "Format.h"
#include "platform/Volumes.h"

#include <algorithm>

namespace {

// The fields of text between separators; always at least one.
std::vector<QStringView> Fields(QStringView text, QChar separator) {
    // An empty text gives one empty field, and a separator at the end adds an empty last one, so
    // callers may use fields[0] unchecked.
    std::vector<QStringView> fields;
    qsizetype begin = 0;
    for (;;) {
        const qsizetype end = text.indexOf(separator, begin);
        if (end < 0) {
            fields.push_back(text.mid(begin));
            return fields;
        }
        fields.push_back(text.mid(begin, end - begin));
        begin = end + 1;
    }
}

// A stamp "yyyymmddHHMMSS" read by position (the seconds are its last two
// characters); invalid unless it names a real date and time.
COleDateTime StampTime(QStringView stamp) {
    // A part that starts past the end reads as 0, so a stamp without a month or day cannot make a
    // valid date.
    const auto at = [&](qsizetype pos, qsizetype length) {
        return pos < stamp.size() ? ReadDecimalInt(stamp.mid(pos, length)) : 0;
    };
    const int year = ReadDecimalInt(stamp.left(4));
    const int second = ReadDecimalInt(stamp.size() >= 2 ? stamp.right(2) : stamp);
    // The constructor accepts only a real calendar date and time of day, which
    // is what a conversion and its round trip would check.
    COleDateTime t(year, at(4, 2), at(6, 2), at(8, 2), at(10, 2), second);
    return t;
}

QString WithTrailingSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// True for an empty text too; digits outside 0 to 9 of other scripts fail.
bool IsDigitsOnly(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

CAnalySummary::CAnalySummary(QStringView text) {
    const std::vector<QStringView> fields = Fields(text, u',');
    // Drive roots of other systems never hold ",", mount points may.
    size_t first = 1;
    // More than five fields means the path itself holds commas, so the four values are counted
    // from the end: "/mnt/a,b,10,2,4096,20240131120000" has six fields, first becomes 2 and the
    // path is "/mnt/a,b".
    if (fields.size() > 5) {
        first = fields.size() - 4;
        // The fields are views into text, so the pointer difference is an offset in it; the 1
        // drops the comma before the first value.
        m_Path = text.left(fields[first].data() - text.data() - 1).toString();
    } else {
        m_Path = fields[0].toString();
    }
    // At least one field exists and first is then 1, so this cannot wrap below 0. Values missing
    // at the end leave their members as initialised.
    const size_t present = fields.size() - first;
    if (present >= 1)
        m_Files = ReadDecimalU32(fields[first]);
    if (present >= 2)
        m_Folders = ReadDecimalU32(fields[first + 1]);
    if (present >= 3)
        m_Size = ReadDecimalU64(fields[first + 2]);
    if (present >= 4)
        m_Time = StampTime(fields[first + 3]);
}

QString CAnalySummary::Format() const {
    // One arg call with all the strings replaces the markers in a single pass, so a path holding
    // "%2" is kept as it is; chained calls would replace inside it.
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(m_Path, QString::number(m_Files), QString::number(m_Folders), QString::number(m_Size),
             FormatDateTime(m_Time, "%Y%m%d%H%M%S"));
}

bool IsSamePath(const QString& a, const QString& b) {
    return WithTrailingSlash(a) == WithTrailingSlash(b);
}

bool IsDriveRootIn(const std::vector<platform::CVolume>& volumes, const QString& path) {
    QString trimmed = path;
    // Stops at one character so that "/" survives, while "/mnt/usb//" becomes "/mnt/usb", which
    // must equal the mount point exactly.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return false;
    return std::any_of(volumes.begin(), volumes.end(),
                       [&](const platform::CVolume& v) { return v.mountPoint == trimmed; });
}

bool IsDriveRoot(const QString& path) {
    return !path.isEmpty() && IsDriveRootIn(platform::ListVolumes(), path);
}

CCapacityData* CCapacityDataArray::AddFromText(QStringView text) {
    const std::vector<QStringView> fields = Fields(text, u'\t');
    if (fields.size() < 4)
        return nullptr;
    // The disk size stays text and is never converted here, so this is its only check.
    if (!IsDigitsOnly(fields[2]))
        return nullptr;
    const int unit = ReadDecimalInt(fields[3]);
    if (unit < CAPACITYUNIT_KB || unit > CAPACITYUNIT_TB)
        return nullptr;
    auto pattern = std::make_unique<CCapacityData>();
    pattern->m_Name = fields[0].toString();
    // Integer division rounds down to a multiple of 512: 4096 stays, 1000 becomes 512, 511 becomes
    // 0.
    pattern->m_ClusterSize = ReadDecimalInt(fields[1]) / 512 * 512;
    pattern->m_DiskSize = fields[2].toString();
    pattern->m_DiskUnit = unit;
    return Add(std::move(pattern));
}

// The array owns the pattern; the returned pointer stays good while the list grows, until the
// pattern is removed.
CCapacityData* CCapacityDataArray::Add(std::unique_ptr<CCapacityData> pattern) {
    if (!pattern)
        return nullptr;
    m_Items.push_back(std::move(pattern));
    return m_Items.back().get();
}

QString CCapacityDataArray::FormatItem(int i) const {
    const CCapacityData* p = GetAt(i);
    if (!p)
        return QString();
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(p->m_Name, QString::number(p->m_ClusterSize), p->m_DiskSize, QString::number(p->m_DiskUnit));
}

// Matches by address, not content, and destroys the pattern; a pointer not in the list changes
// nothing.
void CCapacityDataArray::Remove(const CCapacityData* pattern) {
    const auto it = std::find_if(m_Items.begin(), m_Items.end(),
                                 [&](const std::unique_ptr<CCapacityData>& p) { return p.get() == pattern; });
    if (it != m_Items.end())
        m_Items.erase(it);
}

CCapacityData* CCapacityDataArray::GetAt(int i) const {
    return i >= 0 && i < GetCount() ? m_Items[size_t(i)].get() : nullptr;
}

// Fields are stored as they are met, so false can leave the record partly changed: "5" followed by
// nothing sets m_Id and keeps the rest.
bool CExportData::Parse(QStringView text) {
    if (text.isEmpty())
        return false;
    const std::vector<QStringView> fields = Fields(text, u'\t');
    m_Id = ReadDecimalInt(fields[0]);
    if (fields.size() < 2)
        return false;
    m_Enable = ReadDecimalInt(fields[1]);
    if (fields.size() < 3)
        return false;
    m_Title = fields[2].toString();
    return true;
}

QString CExportData::Format() const {
    return QStringLiteral("%1\t%2\t%3").arg(QString::number(m_Id), QString::number(m_Enable), m_Title);
}

// Missing parts become 0 and parts after the third are ignored: "2.9" gives 2, 9, 0.
void CVersion::Parse(QStringView text) {
    const std::vector<QStringView> fields = Fields(text, u'.');
    m_Major = ReadDecimalU32(fields[0]);
    m_Minor = fields.size() > 1 ? ReadDecimalU32(fields[1]) : 0;
    m_Revision = fields.size() > 2 ? ReadDecimalU32(fields[2]) : 0;
}

QString CVersion::Format() const {
    if (m_Major == 0 && m_Minor == 0 && m_Revision == 0)
        return QString();
    return QStringLiteral("%1.%2.%3").arg(m_Major).arg(m_Minor).arg(m_Revision);
}
