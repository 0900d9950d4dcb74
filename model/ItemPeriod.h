#pragma once
// One row of the size-by-period window: the files whose chosen time stamp falls
// in one day, month or year (the key "%Y/%m/%d", "%Y/%m" or "%Y"), or those
// whose stamp the file system did not report (kNoDatePeriod).
#include <QString>
#include <QStringView>
#include <cstdint>

class CItemFile;

// The key of the files without the stamp: many file systems keep no creation
// time, and a list of them would otherwise lead with a row without a name.
inline constexpr char16_t kNoDatePeriod[] = u"(日付なし)";

class CItemPeriod {
public:
    explicit CItemPeriod(const QString& period) : m_Period(period) {}
    virtual ~CItemPeriod() = default;

    QString GetPeriod() const { return m_Period; }
    // The row of the files without the stamp, which comes after every date.
    bool IsUndated() const { return m_Period == QStringView(kNoDatePeriod); }
    void Add(const CItemFile& file);

    int32_t m_FileCount = 0;
    uint64_t m_Size = 0;
    uint64_t m_DiskSize = 0;
    QString m_Period;
    uint8_t m_ListState = 0; // saved list selection state; view state
};
