/*
 * Answers questions about an export layout from one table with a row per kind. Each lookup by kind
 * goes through Row, which checks the number, so an unknown kind ends in an empty or null answer
 * and not in a read past the table. The titles come from the shared title lists, and the column
 * counts are derived from them.
 */
#include "export/ExportKinds.h"

#include "model/IniData.h"

namespace {

using L = ExportTitleList;
using D = CIniData;

// The position in kKinds is the kind number, so its rows must keep the order of the EXPKIND
// values. The settings are named by pointers to members, not addresses, which lets one constant
// table serve any CIniData. A null excel or text means the kind has no such layout, and where
// excel is set, fixed and line must be set too.
struct KindRow {
    ExportTitleList titles;
    unsigned caption;
    std::vector<CExportData> D::*excel;
    int D::*fixed;
    int D::*line;
    std::vector<CExportData> D::*text;
};

// Indexed by kind.
const KindRow kKinds[EXPKIND_COUNT] = {
    {L::FolderExcel, 272, &D::m_Option3Folder, &D::m_FolderFixed, &D::m_FolderLine, nullptr},
    {L::FolderText, 272, nullptr, nullptr, nullptr, &D::m_Option3TFolder},
    {L::FileExcel, 273, &D::m_Option3File, &D::m_FileFixed, &D::m_FileLine, nullptr},
    {L::FileText, 273, nullptr, nullptr, nullptr, &D::m_Option3TFile},
    {L::Ext, 274, &D::m_Option3Ext, &D::m_ExtFixed, &D::m_ExtLine, &D::m_Option3TExt},
    {L::GatheredFiles, 276, &D::m_Option3ExtFile, &D::m_ExtFileFixed, &D::m_ExtFileLine,
     &D::m_Option3TExtFile},
    {L::GatheredFiles, 278, &D::m_Option3Rnk, &D::m_RnkFixed, &D::m_RnkLine, &D::m_Option3TRnk},
    {L::GatheredFiles, 279, &D::m_Option3Find, &D::m_FindFixed, &D::m_FindLine, &D::m_Option3TFind},
    {L::CompareFolder, 280, &D::m_CompFolder, &D::m_CompFolderFixed, &D::m_CompFolderLine, nullptr},
    {L::CompareFile, 281, &D::m_CompFile, &D::m_CompFileFixed, &D::m_CompFileLine, nullptr},
    {L::CompareFind, 282, &D::m_Option3CompFind, &D::m_CompFindFixed, &D::m_CompFindLine,
     &D::m_Option3TCompFind},
    {L::Period, 275, &D::m_Option3Period, &D::m_PeriodFixed, &D::m_PeriodLine, &D::m_Option3TPeriod},
    {L::GatheredFiles, 277, &D::m_Option3PeriodFile, &D::m_PeriodFileFixed, &D::m_PeriodFileLine,
     &D::m_Option3TPeriodFile},
    {L::RankedFolder, 328, &D::m_Option3DirRnk, &D::m_DirRnkFixed, &D::m_DirRnkLine, &D::m_Option3TDirRnk},
    {L::GatheredFiles, 329, &D::m_Option3DirRnkFile, &D::m_DirRnkFileFixed, &D::m_DirRnkFileLine,
     &D::m_Option3TDirRnkFile},
    {L::GatheredFiles, 345, &D::m_Option3Capacity, &D::m_CapacityFixed, &D::m_CapacityLine,
     &D::m_Option3TCapacity},
    {L::EmptyFolder, 349, &D::m_Option3DirEmpty, &D::m_DirEmptyFixed, &D::m_DirEmptyLine,
     &D::m_Option3TDirEmpty},
};

// The one place where a kind is checked; callers test the result for null.
const KindRow* Row(int kind) {
    return kind >= 0 && kind < EXPKIND_COUNT ? &kKinds[kind] : nullptr;
}

} // namespace

int GetExportKindCount(int kind) {
    return int(GetExportKindTitles(kind).size());
}

const QStringList& GetExportKindTitles(int kind) {
    // Static, because the function returns a reference and needs a list that lives on for an
    // unknown kind.
    static const QStringList none;
    const KindRow* row = Row(kind);
    return row ? GetExportDefaultTitles(row->titles) : none;
}

QString GetExportKindTitle(int kind, int id) {
    // value() gives an empty string for an id out of range, where operator[] would require a valid
    // one.
    return GetExportKindTitles(kind).value(id);
}

unsigned GetExportKindCaptionId(int kind) {
    const KindRow* row = Row(kind);
    return row ? row->caption : 0;
}

// The pointers lead into ini itself: writing through them changes the settings, and they must not
// be used after ini is gone.
CExportKindSettings GetExportKindSettings(CIniData& ini, int kind) {
    CExportKindSettings s;
    if (const KindRow* row = Row(kind)) {
        // This one test covers all three Excel members, since applying a null member pointer to
        // ini would be undefined.
        if (row->excel) {
            s.m_Excel = &(ini.*row->excel);
            s.m_Fixed = &(ini.*row->fixed);
            s.m_Line = &(ini.*row->line);
        }
        if (row->text)
            s.m_Text = &(ini.*row->text);
    }
    return s;
}

std::vector<CExportData> DefaultExportColumns(int kind) {
    // An unknown kind has a count of 0, so it yields an empty set.
    std::vector<CExportData> set(size_t(GetExportKindCount(kind)));
    if (const KindRow* row = Row(kind))
        SetDefaultExportSet(set, row->titles);
    return set;
}

// An empty set counts as having no enabled column.
bool AnyExportColumnEnabled(const std::vector<CExportData>& set) {
    for (const CExportData& column : set)
        if (column.m_Enable)
            return true;
    return false;
}
