#pragma once
// One row of the size-by-extension window: the files of a subtree that share an
// extension key (".TXT"; empty for names without one), with their totals.
#include <QString>
#include <cstdint>

class CItemFile;

class CItemExt {
public:
    explicit CItemExt(const QString& ext) : m_Ext(ext) {}
    virtual ~CItemExt() = default;

    QString GetExt() const { return m_Ext; }
    QString GetTypeName() const { return m_TypeName; }
    void Add(const CItemFile& file);
    // By the key as text (collation, then code units: only equal keys tie).
    bool LessByExt(const CItemExt* other) const;

    int32_t m_FileCount = 0;
    uint64_t m_Size = 0;
    uint64_t m_DiskSize = 0;
    QString m_Ext;
    QString m_TypeName; // the type's description, filled by the window
    int32_t m_IconIndex = -1;
    uint8_t m_ListState = 0; // saved list selection state; view state
};
