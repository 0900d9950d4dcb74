// The sheets of the folder-size ranking (its folders and the files of the
// chosen folder), of the empty folders and of the find results, each one
// sheet of the rows in the order the list shows them.
#include "export/Excel.h"

#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"

#include <array>

namespace {

constexpr const char16_t* kText = u"@";
constexpr const char16_t* kCount = u"#,##0";
constexpr const char16_t* kUnit = u"#,##0.00";
constexpr const char16_t* kDate = u"yyyy/mm/dd hh:mm:ss";

constexpr CExcelColumn kName{false, false, kText};
constexpr CExcelColumn kGeneral{false, false, nullptr};
constexpr CExcelColumn kFigure{true, true, nullptr}; // percentages and automatic sizes
constexpr CExcelColumn kBytes{true, true, kCount};
constexpr CExcelColumn kInUnit{true, true, kUnit};
constexpr CExcelColumn kTime{true, false, kDate};

// Files (EXPKIND_DIRRNKFILE, EXPKIND_FIND): the attribute and owner columns
// are text in the ranked folder's sheet and keep the general format in the
// find sheet.
constexpr std::array<CExcelColumn, 20> kRankedFileColumns = {
    kName,   kFigure, kFigure, kFigure, kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kName,  kTime,  kName,   kName,   kTime,   kTime,
};
constexpr std::array<CExcelColumn, 20> kFoundFileColumns = {
    kName,   kFigure, kFigure, kFigure, kBytes, kBytes, kInUnit,  kInUnit,  kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kName,  kTime,  kGeneral, kGeneral, kTime,   kTime,
};
// Ranked folders (EXPKIND_DIRRNK): the file count is a number, the owner text.
constexpr std::array<CExcelColumn, 19> kRankedFolderColumns = {
    kName,   kFigure, kFigure, kFigure, kBytes, kBytes, kInUnit, kInUnit, kInUnit, kInUnit,
    kInUnit, kInUnit, kInUnit, kInUnit, kBytes, kTime,  kName,   kTime,   kTime,
};
// Empty folders (EXPKIND_DIREMPTY): no data cell is right-aligned.
constexpr std::array<CExcelColumn, 5> kEmptyFolderColumns = {kName, kTime, kName, kTime, kTime};

template <size_t N> const CExcelColumn* ColumnOf(const std::array<CExcelColumn, N>& table, int id) {
    return id >= 0 && size_t(id) < N ? &table[size_t(id)] : nullptr;
}

// "12.34%"; a row of size 0 divides nothing (the base may be 0 as well).
QString Percent(uint64_t size, uint64_t base) {
    if (size == 0 || base == 0)
        return QStringLiteral("0.00%");
    return FormatDecimal(double(size) / double(base) * 100.0) + u'%';
}

// Ids 2 to 13: the automatic size and size on disk, then in bytes, KB, MB,
// GB and TB (even ids the size, odd ids the size on disk).
QString SizeText(int id, uint64_t size, uint64_t diskSize) {
    const uint64_t bytes = id % 2 == 0 ? size : diskSize;
    switch ((id - 2) / 2) {
    case 0:
        return FormatSizeAuto(bytes);
    case 1:
        return FormatNumberU64NoSep(bytes);
    case 2:
        return FormatSizeKBNoSep(bytes);
    case 3:
        return FormatSizeMBNoSep(bytes);
    case 4:
        return FormatSizeGBNoSep(bytes);
    default:
        return FormatSizeTBNoSep(bytes);
    }
}

// The files of a list; the share of each in the sum of all.
class CFileRowsSheet : public CExcelSheetSource {
public:
    CFileRowsSheet(const std::vector<CItemFile*>& files, const std::array<CExcelColumn, 20>& columns)
        : m_Files(files), m_Columns(columns) {
        for (const CItemFile* f : files)
            m_Base += f->m_Size;
    }

    const CExcelColumn* Column(int id) const override { return ColumnOf(m_Columns, id); }
    size_t ItemCount() const override { return m_Files.size(); }
    void SelectItem(size_t item) override { m_File = m_Files[item]; }

    QString Text(int id, int) override {
        const CItemFile& f = *m_File;
        if (id >= 2 && id <= 13)
            return SizeText(id, f.m_Size, f.m_DiskSize);
        switch (id) {
        case 0:
            return f.GetName();
        case 1:
            return Percent(f.m_Size, m_Base);
        case 14:
            return FolderPath(f);
        case 15:
            return GetLastWriteTimeText(f);
        case 16:
            return GetAttributeText(f);
        case 17:
            return f.GetOwner();
        case 18:
            return GetCreationTimeText(f);
        case 19:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

private:
    // Neighbouring rows mostly share their folder: its path is built once.
    const QString& FolderPath(const CItemFile& f) {
        if (f.m_Parent != m_PathOf) {
            m_PathOf = f.m_Parent;
            m_Path = f.GetFolderPath();
        }
        return m_Path;
    }

    const std::vector<CItemFile*>& m_Files;
    const std::array<CExcelColumn, 20>& m_Columns;
    uint64_t m_Base = 0;
    const CItemFile* m_File = nullptr;
    const CItemFolder* m_PathOf = nullptr;
    QString m_Path;
};

// Ranked folders: each stands for its own files, whose sums are taken once
// per row; the shares are of the total the ranking counted.
class CRankedFolderSheet : public CExcelSheetSource {
public:
    CRankedFolderSheet(const std::vector<CItemFolder*>& folders, uint64_t total)
        : m_Folders(folders), m_Total(total) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kRankedFolderColumns, id); }
    size_t ItemCount() const override { return m_Folders.size(); }
    void SelectItem(size_t item) override {
        m_Folder = m_Folders[item];
        m_Size = GetFilesSize(*m_Folder);
        m_DiskSize = GetFilesDiskSize(*m_Folder);
    }

    QString Text(int id, int) override {
        const CItemFolder& f = *m_Folder;
        if (id >= 2 && id <= 13)
            return SizeText(id, m_Size, m_DiskSize);
        switch (id) {
        case 0:
            return f.GetFullPath();
        case 1:
            return Percent(m_Size, m_Total);
        case 14:
            return FormatNumberUNoSep(uint32_t(f.m_Files.size()));
        case 15:
            return GetLastWriteTimeText(f);
        case 16:
            return f.GetOwner();
        case 17:
            return GetCreationTimeText(f);
        case 18:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

private:
    const std::vector<CItemFolder*>& m_Folders;
    uint64_t m_Total;
    const CItemFolder* m_Folder = nullptr;
    uint64_t m_Size = 0, m_DiskSize = 0;
};

class CEmptyFolderSheet : public CExcelSheetSource {
public:
    explicit CEmptyFolderSheet(const std::vector<CItemFolder*>& folders) : m_Folders(folders) {}

    const CExcelColumn* Column(int id) const override { return ColumnOf(kEmptyFolderColumns, id); }
    size_t ItemCount() const override { return m_Folders.size(); }
    void SelectItem(size_t item) override { m_Folder = m_Folders[item]; }

    QString Text(int id, int) override {
        const CItemFolder& f = *m_Folder;
        switch (id) {
        case 0:
            return f.GetFullPath();
        case 1:
            return GetLastWriteTimeText(f);
        case 2:
            return f.GetOwner();
        case 3:
            return GetCreationTimeText(f);
        case 4:
            return GetLastAccessTimeText(f);
        default:
            return {};
        }
    }

private:
    const std::vector<CItemFolder*>& m_Folders;
    const CItemFolder* m_Folder = nullptr;
};

} // namespace

bool CExcel::ExportDirRnk(const std::vector<CItemFolder*>& folders, QString path, uint64_t total) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CRankedFolderSheet rows(folders, total);
    return WriteSheets({{LoadResString(326), &m_IniData->m_Option3DirRnk, m_IniData->m_DirRnkFixed,
                         m_IniData->m_DirRnkLine, &rows}},
                       path, false);
}

bool CExcel::ExportDirRnkFile(const std::vector<CItemFile*>& files, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CFileRowsSheet rows(files, kRankedFileColumns);
    return WriteSheets({{LoadResString(327), &m_IniData->m_Option3DirRnkFile, m_IniData->m_DirRnkFileFixed,
                         m_IniData->m_DirRnkFileLine, &rows}},
                       path, false);
}

bool CExcel::ExportDirEmpty(const std::vector<CItemFolder*>& folders, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CEmptyFolderSheet rows(folders);
    return WriteSheets({{LoadResString(348), &m_IniData->m_Option3DirEmpty, m_IniData->m_DirEmptyFixed,
                         m_IniData->m_DirEmptyLine, &rows}},
                       path, false);
}

bool CExcel::ExportFind(const std::vector<CItemFile*>& files, QString path) {
    m_Error.clear();
    if (!m_IniData)
        return false;
    CFileRowsSheet rows(files, kFoundFileColumns);
    return WriteSheets({{LoadResString(179), &m_IniData->m_Option3Find, m_IniData->m_FindFixed,
                         m_IniData->m_FindLine, &rows}},
                       path, false);
}
