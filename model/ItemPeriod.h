#pragma once
// One row of the size-by-period window: the files whose chosen time stamp falls
// in one day, month or year (the key "%Y/%m/%d", "%Y/%m" or "%Y").
#include <QString>
#include <cstdint>

class CItemFile;

class CItemPeriod {
public:
    explicit CItemPeriod(const QString& period) : m_Period(period) {}
    virtual ~CItemPeriod() = default;

    QString GetPeriod() const { return m_Period; }
    void Add(const CItemFile& file);

    int32_t m_FileCount = 0;
    uint64_t m_Size = 0;
    uint64_t m_DiskSize = 0;
    QString m_Period;
    uint8_t m_ListState = 0; // saved list selection state; view state
};
