// The row records of the extension, period and capacity windows.
#include "Format.h"
#include "ItemExt.h"
#include "ItemFile.h"
#include "ItemFileCapacity.h"
#include "ItemPeriod.h"
#include "SortKeys.h"
#include "TreeQueries.h"

// A file passed twice is counted twice, as nothing here checks for repeats.
void CItemExt::Add(const CItemFile& file) {
    ++m_FileCount;
    m_Size += file.m_Size;
    m_DiskSize += file.m_DiskSize;
}

bool CItemExt::LessByExt(const CItemExt* other) const {
    return model::CompareText(m_Ext, other->m_Ext) < 0;
}

void CItemPeriod::Add(const CItemFile& file) {
    ++m_FileCount;
    m_Size += file.m_Size;
    m_DiskSize += file.m_DiskSize;
}

// GetToolTipText reads the file again later, so it must outlive this record.
CItemFileCapacity::CItemFileCapacity(CItemFile* file, uint32_t clusterSize)
    : m_File(file), m_DiskSize(DiskSizeFor(file->m_Size, clusterSize)) {}

// Rounds up to whole clusters: with 4,096-byte clusters, 4,097 gives 8,192 / 4,096 * 4,096 =
// 8,192, while 4,096 stays 4,096.
uint64_t CItemFileCapacity::DiskSizeFor(uint64_t size, uint32_t clusterSize) {
    const uint64_t c = clusterSize;
    // A cluster size of 0 would divide by zero below.
    if (size == 0 || c == 0)
        return 0;
    // A size within one cluster of 2^64 would wrap, so cap it.
    return size > UINT64_MAX - (c - 1) ? UINT64_MAX : (size + c - 1) / c * c;
}

// The size on disk shown is the constructor's figure for its cluster size, not the file's own
// m_DiskSize.
QString CItemFileCapacity::GetToolTipText(int unit, int separators) const {
    return QStringLiteral("サイズ: ") + FormatSizeWithUnit(unit, separators, m_File->m_Size) +
           QStringLiteral("\nディスク上サイズ: ") + FormatSizeWithUnit(unit, separators, m_DiskSize) +
           QStringLiteral("\n更新日時: ") + GetLastWriteTimeText(*m_File);
}
