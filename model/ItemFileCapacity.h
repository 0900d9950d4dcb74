#pragma once
// One row of the capacity estimate: a file of the analysis (not owned) with its
// size rounded up to the simulated cluster size. 24 bytes, kept by value: an
// estimate of a million files holds a million of them.
#include <QString>
#include <cstdint>

class CItemFile;

class CItemFileCapacity {
public:
    CItemFileCapacity(CItemFile* file, uint32_t clusterSize);
    CItemFileCapacity() = default;

    // Whole clusters: 0 for an empty file or a cluster size of 0, else size
    // rounded up to a multiple of clusterSize (at most the largest 64-bit value).
    static uint64_t DiskSizeFor(uint64_t size, uint32_t clusterSize);

    // "サイズ: %s\nディスク上サイズ: %s\n更新日時: %s": the real size, the rounded
    // size (with their units) and the file's last-write time.
    QString GetToolTipText(int unit, int separators) const;

    CItemFile* m_File = nullptr;
    uint64_t m_DiskSize = 0;  // 0 when the size or the cluster size is 0
    int32_t m_Included = 1;   // 0 after the window's exclude command
    uint32_t m_AddNumber = 0; // the estimate's add that named it last
};
