// The text exports of the analysis windows' lists: one column set each, the
// rows as the list shows them.
#include "export/Text.h"

#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemExt.h"
#include "model/ItemFile.h"
#include "model/ItemFileCapacity.h"
#include "model/ItemFolder.h"
#include "model/ItemPeriod.h"
#include "model/TreeQueries.h"

namespace {

CTextField Plain(QString text) {
    return {std::move(text), CTextField::kPlain};
}
CTextField Quoted(QString text) {
    return {std::move(text), CTextField::kQuoted};
}

// Ids 1 to 13: the share of size in total, then size and disk size in six
// forms (even ids the size, odd ids the size on disk). False for other ids.
bool SizeField(int id, uint64_t size, uint64_t diskSize, uint64_t total, CTextField& out) {
    if (id == 1) {
        out = Plain(FormatShare(size, total) + u'%'); // as the list shows it
        return true;
    }
    if (id < 2 || id > 13)
        return false;
    const uint64_t bytes = id % 2 == 0 ? size : diskSize;
    switch ((id - 2) / 2) {
    case 0:
        out = Plain(FormatSizeAutoNoSep(bytes));
        break;
    case 1:
        out = Plain(FormatNumberU64NoSep(bytes));
        break;
    case 2:
        out = Plain(FormatSizeKBNoSep(bytes));
        break;
    case 3:
        out = Plain(FormatSizeMBNoSep(bytes));
        break;
    case 4:
        out = Plain(FormatSizeGBNoSep(bytes));
        break;
    default:
        out = Plain(FormatSizeTBNoSep(bytes));
        break;
    }
    return true;
}

// The columns of a file row from id 14 on, and its name.
CTextField FileField(const CItemFile& file, int id) {
    switch (id) {
    case 0:
        return Quoted(file.GetName());
    case 14:
        return Quoted(file.GetFolderPath());
    case 15:
        return Plain(GetLastWriteTimeText(file));
    case 16:
        return Plain(GetAttributeText(file));
    case 17:
        return Quoted(file.GetOwner());
    case 18:
        return Plain(GetCreationTimeText(file));
    case 19:
        return Plain(GetLastAccessTimeText(file));
    default:
        return {};
    }
}

// Sums taken once, before the first row is written.
template <class Row, class SizeOf> uint64_t TotalOf(const std::vector<Row*>& rows, SizeOf&& sizeOf) {
    uint64_t total = 0;
    for (const Row* row : rows)
        total += sizeOf(*row);
    return total;
}

} // namespace

bool CText::ExportExt(const std::vector<CItemExt*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TExt, path, separatorKind, rows.size()))
        return false;
    const uint64_t total = TotalOf(rows, [](const CItemExt& e) { return e.m_Size; });
    for (const CItemExt* ext : rows) {
        const bool ok = WriteRow([&](int id) {
            CTextField field;
            if (SizeField(id, ext->m_Size, ext->m_DiskSize, total, field))
                return field;
            switch (id) {
            case 0:
                return Plain(ext->m_Ext);
            case 14:
                return Plain(FormatNumberUNoSep(uint32_t(ext->m_FileCount)));
            case 15:
                return Quoted(ext->m_TypeName);
            default:
                return CTextField{};
            }
        });
        if (!ok)
            return false;
    }
    return End();
}

bool CText::ExportPeriod(const std::vector<CItemPeriod*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TPeriod, path, separatorKind, rows.size()))
        return false;
    const uint64_t total = TotalOf(rows, [](const CItemPeriod& p) { return p.m_Size; });
    for (const CItemPeriod* period : rows) {
        const bool ok = WriteRow([&](int id) {
            CTextField field;
            if (SizeField(id, period->m_Size, period->m_DiskSize, total, field))
                return field;
            switch (id) {
            case 0:
                return Plain(period->m_Period);
            case 14:
                return Plain(FormatNumberUNoSep(uint32_t(period->m_FileCount)));
            default:
                return CTextField{};
            }
        });
        if (!ok)
            return false;
    }
    return End();
}

bool CText::ExportFiles(const std::vector<CExportData>& columns, const std::vector<CItemFile*>& rows,
                        const QString& path, int separatorKind) {
    if (!Begin(columns, path, separatorKind, rows.size()))
        return false;
    const uint64_t total = TotalOf(rows, [](const CItemFile& f) { return f.m_Size; });
    for (const CItemFile* file : rows) {
        const bool ok = WriteRow([&](int id) {
            CTextField field;
            if (SizeField(id, file->m_Size, file->m_DiskSize, total, field))
                return field;
            return FileField(*file, id);
        });
        if (!ok)
            return false;
    }
    return End();
}

bool CText::ExportExtFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TExtFile, rows, path, separatorKind);
}

bool CText::ExportPeriodFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TPeriodFile, rows, path, separatorKind);
}

bool CText::ExportRnk(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TRnk, rows, path, separatorKind);
}

bool CText::ExportDirRnkFile(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TDirRnkFile, rows, path, separatorKind);
}

bool CText::ExportFind(const std::vector<CItemFile*>& rows, QString path, int separatorKind) {
    return m_IniData && ExportFiles(m_IniData->m_Option3TFind, rows, path, separatorKind);
}

bool CText::ExportCapacity(const std::vector<CItemFileCapacity*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TCapacity, path, separatorKind, rows.size()))
        return false;
    // Excluded rows are written too and count in the total.
    const uint64_t total = TotalOf(rows, [](const CItemFileCapacity& r) { return r.m_File->m_Size; });
    for (const CItemFileCapacity* row : rows) {
        const CItemFile& file = *row->m_File;
        const bool ok = WriteRow([&](int id) {
            CTextField field;
            if (SizeField(id, file.m_Size, row->m_DiskSize, total, field))
                return field;
            return FileField(file, id);
        });
        if (!ok)
            return false;
    }
    return End();
}

bool CText::ExportDirRnk(const std::vector<CItemFolder*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TDirRnk, path, separatorKind, rows.size()))
        return false;
    // A ranked folder stands for its own files: their sizes, computed once.
    std::vector<std::pair<uint64_t, uint64_t>> sizes;
    sizes.reserve(rows.size());
    uint64_t total = 0;
    for (const CItemFolder* folder : rows) {
        sizes.emplace_back(GetFilesSize(*folder), GetFilesDiskSize(*folder));
        total += sizes.back().first;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const CItemFolder& folder = *rows[i];
        const bool ok = WriteRow([&](int id) {
            CTextField field;
            if (SizeField(id, sizes[i].first, sizes[i].second, total, field))
                return field;
            switch (id) {
            case 0:
                return Quoted(folder.GetFullPath());
            case 14:
                return Plain(FormatNumberNoSep(int32_t(folder.m_Files.size())));
            case 15:
                return Plain(GetLastWriteTimeText(folder));
            case 16:
                return Quoted(folder.GetOwner());
            case 17:
                return Plain(GetCreationTimeText(folder));
            case 18:
                return Plain(GetLastAccessTimeText(folder));
            default:
                return CTextField{};
            }
        });
        if (!ok)
            return false;
    }
    return End();
}

bool CText::ExportDirEmpty(const std::vector<CItemFolder*>& rows, QString path, int separatorKind) {
    if (!m_IniData || !Begin(m_IniData->m_Option3TDirEmpty, path, separatorKind, rows.size()))
        return false;
    for (const CItemFolder* folder : rows) {
        const bool ok = WriteRow([folder](int id) {
            switch (id) {
            case 0:
                return Quoted(folder->GetFullPath());
            case 1:
                return Plain(GetLastWriteTimeText(*folder));
            case 2:
                return Quoted(folder->GetOwner());
            case 3:
                return Plain(GetCreationTimeText(*folder));
            case 4:
                return Plain(GetLastAccessTimeText(*folder));
            default:
                return CTextField{};
            }
        });
        if (!ok)
            return false;
    }
    return End();
}
