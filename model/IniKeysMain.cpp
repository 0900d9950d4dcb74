// Keys of the main window, its bars and the toolbars and placements of all
// windows: sections Information to Tree.
#include "IniRegistry.h"

namespace {

using D = CIniData;

// Default widths of the main window's four lists: 150, 150, 80, then 100.
template <size_t N> constexpr std::array<int, N> MainPattern() {
    std::array<int, N> widths{};
    // With N = 9 this gives 150, 150, 80 and then six times 100.
    for (size_t i = 0; i < N; ++i)
        widths[i] = i < 2 ? 150 : i == 2 ? 80 : 100;
    return widths;
}
// The size is also the number of keys: 13 widths make DirColumnInfo1 to DirColumnInfo13 with ids 0
// to 12, and the reset sizes the layout to 13. Changing N therefore changes the file, not just the
// defaults.
constexpr auto kDirWidths = MainPattern<13>();
constexpr auto kFileWidths = MainPattern<10>();
constexpr auto kCompareDirWidths = MainPattern<12>();
constexpr auto kCompareFileWidths = MainPattern<9>();

// [Information] Version: the file's version is read into m_Version, while the
// program's own version is what is written.
void ResetVersion(CIniData& d, const CIniKey&) {
    // Both members are set here, since a file without a Version line never reaches ReadVersion and
    // m_Version must then be an empty version, not one from an earlier read.
    d.m_Version = CVersion();
    d.m_AppVersion = CVersion();
    d.m_AppVersion.Parse(GetFileVersionText());
}
void ReadVersion(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext&) {
    // Starting from a fresh value means that whatever Parse leaves unset has its default instead
    // of a part of the previous version.
    d.m_Version = CVersion();
    d.m_Version.Parse(v);
}
void WriteVersion(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
    // m_Version is left out on purpose of the row: after reading a file of another version,
    // callers can still compare m_Version with m_AppVersion, yet the next save carries the
    // program's version.
    w.Entry(k.name, d.m_AppVersion.Format());
}

} // namespace

// The order of calls within a section is the order of its lines in the file. The order of the
// sections themselves comes from IniSection, not from here.
void AddMainWindowKeys(std::vector<CIniKey>& rows) {
    // The ready-made Int and Text rows read and write one member; this key reads into one and
    // writes from another, so it brings its own functions.
    CIniTable(rows, IniSection::Information).Add(u"Version", &ResetVersion, &ReadVersion, &WriteVersion);

    CIniTable window(rows, IniSection::Window);
    // The flag tells whether a placement is held. After a reset it is false and no line is
    // written, so a missing line and an unset placement mean the same.
    window.Placement<&D::m_HasPos, &D::m_Pos>(u"Pos");
    window.Placement<&D::m_HasExtPos, &D::m_ExtPos>(u"ExtPos");
    window.Placement<&D::m_HasPeriodPos, &D::m_PeriodPos>(u"PeriodPos");
    window.Placement<&D::m_HasRnkPos, &D::m_RnkPos>(u"RnkPos");
    window.Placement<&D::m_HasDirRnkPos, &D::m_DirRnkPos>(u"DirRnkPos");
    window.Placement<&D::m_HasDirEmptyPos, &D::m_DirEmptyPos>(u"DirEmptyPos");
    window.Placement<&D::m_HasFindPos, &D::m_FindPos>(u"FindPos");
    window.Placement<&D::m_HasCompFindPos, &D::m_CompFindPos>(u"CompFindPos");
    window.Placement<&D::m_HasCapacityPos, &D::m_CapacityPos>(u"CapacityPos");

    CIniTable toolbar(rows, IniSection::ToolBar);
    // Makes the rows MainCount and MainData in that order. The data reader checks the blob against
    // the count already read, so for a count of 3 it accepts exactly 3 * kToolbarRecordSize bytes,
    // and data that comes before its count is dropped.
    toolbar.Toolbar<&D::m_MainData, &D::m_MainCount>(u"Main");
    toolbar.Toolbar<&D::m_ExtData, &D::m_ExtCount>(u"Ext");
    toolbar.Toolbar<&D::m_PeriodData, &D::m_PeriodCount>(u"Period");
    toolbar.Toolbar<&D::m_RnkData, &D::m_RnkCount>(u"Rnk");
    toolbar.Toolbar<&D::m_DirRnkData, &D::m_DirRnkCount>(u"DirRnk");
    toolbar.Toolbar<&D::m_DirEmptyData, &D::m_DirEmptyCount>(u"DirEmpty");
    toolbar.Toolbar<&D::m_FindData, &D::m_FindCount>(u"Find");
    toolbar.Toolbar<&D::m_CompFindData, &D::m_CompFindCount>(u"CompFind");
    toolbar.Toolbar<&D::m_CapacityData, &D::m_CapacityCount>(u"Capacity");

    CIniTable common(rows, IniSection::Common);
    common.Int<&D::m_SizeDisp>(u"SizeDisp", 0);
    common.Int<&D::m_SelectDrive>(u"SelectDrive", 1);
    common.Int<&D::m_PerDisp>(u"PerDisp", 3);
    common.Int<&D::m_SizeDispExt>(u"SizeDispExt", 0);
    common.Int<&D::m_SizeDispPeriod>(u"SizeDispPeriod", 0);
    common.Int<&D::m_SizeDispRnk>(u"SizeDispRnk", 0);
    common.Int<&D::m_SizeDispFind>(u"SizeDispFind", 0);
    common.Int<&D::m_SizeDispCapacity>(u"SizeDispCapacity", 0);
    common.Int<&D::m_SizeDispDirRnk>(u"SizeDispDirRnk", 0);
    common.Int<&D::m_SizeDispCompFind>(u"SizeDispCompFind", 0);

    CIniTable bar(rows, IniSection::Bar);
    bar.Int<&D::m_Tool>(u"Tool", 1);
    bar.Int<&D::m_Status>(u"Status", 1);
    bar.Int<&D::m_StatusFolder>(u"StatusFolder", 1);
    bar.Int<&D::m_Address>(u"Address", 1);

    CIniTable(rows, IniSection::Favorite).Int<&D::m_Index>(u"Index", 0);

    CIniTable list(rows, IniSection::List);
    // Key numbers start at 1 and column ids at 0. DirColumnInfo1 defaults to "150,0,1" and
    // DirColumnInfo3 to "80,2,1": width, id, shown.
    list.Columns<&D::m_DirColumnInfo>(u"DirColumnInfo", kDirWidths);
    list.Int<&D::m_DirSortColumn>(u"DirSortColumn", 0);
    list.Int<&D::m_DirSortAsc>(u"DirSortAsc", 1);
    list.Int<&D::m_TotalLine>(u"TotalLine", 1);
    // Key and member names differ here: FileColumnInfo also occurs in sections of the analysis
    // windows, where it is bound to other members.
    list.Columns<&D::m_ListFileColumnInfo>(u"FileColumnInfo", kFileWidths);
    list.Int<&D::m_ListFileSortColumn>(u"FileSortColumn", 0);
    list.Int<&D::m_ListFileSortAsc>(u"FileSortAsc", 1);
    list.Columns<&D::m_CompareDirColumnInfo>(u"CompareDirColumnInfo", kCompareDirWidths);
    list.Int<&D::m_CompareDirSortColumn>(u"CompareDirSortColumn", 0);
    list.Int<&D::m_CompareDirSortAsc>(u"CompareDirSortAsc", 1);
    list.Columns<&D::m_CompareFileColumnInfo>(u"CompareFileColumnInfo", kCompareFileWidths);
    list.Int<&D::m_CompareFileSortColumn>(u"CompareFileSortColumn", 0);
    list.Int<&D::m_CompareFileSortAsc>(u"CompareFileSortAsc", 1);
    list.Int<&D::m_ListHeight>(u"Height", 0);

    CIniTable(rows, IniSection::Tree).Int<&D::m_TreeWidth>(u"Width", 0);
}
