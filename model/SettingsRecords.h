#pragma once
// The small records of the settings object that travel through the settings
// file as one-line texts: the last analysis of each drive (CAnalySummary), the
// saved patterns of the capacity estimate (CCapacityData in a
// CCapacityDataArray), one column of an export layout (CExportData) and a
// three-part version (CVersion). Reading never fails hard: a short or damaged
// text gives a partly filled record or is refused, as each reader says.
#include "platform/OleDateTime.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
struct CVolume;
}

// The most recent full analysis of one drive root, so that the next one can
// show what changed. Text form "path,files,folders,size,yyyymmddHHMMSS".
struct CAnalySummary {
    CAnalySummary() = default; // empty path, 0 counts, the zero date (valid)
    // Read from the text form. Missing fields keep their empty values; a stamp
    // that is not a real date and time gives the status invalid. A path that
    // holds "," survives: with five or more fields the last four are the
    // numbers and the stamp, and everything before them is the path.
    explicit CAnalySummary(QStringView text);
    QString Format() const;

    QString m_Path; // the drive root as the top folder names it ("/", "/home")
    uint32_t m_Files = 0;
    uint32_t m_Folders = 0;
    uint64_t m_Size = 0;
    COleDateTime m_Time;
};

// Whether two paths name the same folder: equal after each gets a trailing "/"
// when it lacks one ("/home" and "/home/"). Case-sensitive, as Linux names are.
bool IsSamePath(const QString& a, const QString& b);
// Whether path (trailing "/" ignored) is a drive root: the mount point of a
// listed volume ("/", "/home", "/media/usb").
bool IsDriveRoot(const QString& path);
bool IsDriveRootIn(const std::vector<platform::CVolume>& volumes, const QString& path);

// Units of a capacity pattern's disk size.
enum : int { CAPACITYUNIT_KB = 0, CAPACITYUNIT_MB = 1, CAPACITYUNIT_GB = 2, CAPACITYUNIT_TB = 3 };

// One saved pattern of the capacity estimate: a named disk.
struct CCapacityData {
    QString m_Name;
    int m_ClusterSize = 0; // bytes, a multiple of 512
    QString m_DiskSize;    // decimal digits as typed, may be empty
    int m_DiskUnit = CAPACITYUNIT_KB;
};

// The settings' owning list of capacity patterns, in the order read or added.
// Text form of one pattern: "name\tcluster\tdisk size\tunit".
class CCapacityDataArray {
public:
    CCapacityDataArray() = default;
    CCapacityDataArray(const CCapacityDataArray&) = delete;
    CCapacityDataArray& operator=(const CCapacityDataArray&) = delete;

    // Reads a pattern and appends it; null (nothing added) unless the text has
    // the four fields, the disk size is digits only and the unit is 0 to 3. The
    // cluster size is cut down to a multiple of 512 (toward zero).
    CCapacityData* AddFromText(QStringView text);
    // Appends a pattern and takes it over; returns it.
    CCapacityData* Add(std::unique_ptr<CCapacityData> pattern);
    // The text form of pattern i; empty for an i out of range.
    QString FormatItem(int i) const;
    // Deletes the pattern (found by identity) and closes the gap; a pattern
    // that is not here is ignored.
    void Remove(const CCapacityData* pattern);
    void RemovePattern(const CCapacityData* pattern) { Remove(pattern); }
    void RemoveAll() { m_Items.clear(); }

    int GetCount() const { return int(m_Items.size()); }
    CCapacityData* GetAt(int i) const;

private:
    std::vector<std::unique_ptr<CCapacityData>> m_Items;
};

// One column of an export layout. Text form "id\tenabled\ttitle".
struct CExportData {
    // Reads the text form. false for an empty text (nothing changed) and when
    // a field is missing; the fields read before it stay changed. A title
    // keeps only what stands before a further tab; an empty title is valid.
    bool Parse(QStringView text);
    QString Format() const;
    QString GetTitle() const { return m_Title; }

    int m_Id = 0; // index into the layout's default-title table
    int m_Enable = 0;
    QString m_Title;
};

// A version a.b.c, compared part by part as unsigned numbers.
struct CVersion {
    // The first three "."-separated fields as decimal numbers; a missing one is 0.
    void Parse(QStringView text);
    // "%u.%u.%u"; empty for 0.0.0.
    QString Format() const;

    friend bool operator==(const CVersion&, const CVersion&) = default;
    friend auto operator<=>(const CVersion&, const CVersion&) = default;

    uint32_t m_Major = 0;
    uint32_t m_Minor = 0;
    uint32_t m_Revision = 0;
};
