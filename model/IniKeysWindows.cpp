// Keys of the analysis windows and the resizable dialogs: sections
// SelectDriveDlg to FavoriteDlg, and VersionUpDlg.
#include "IniRegistry.h"

namespace {

using D = CIniData;

// Every column of an analysis window's list starts 100 pixels wide.
template <size_t N> constexpr std::array<int, N> Plain() {
    std::array<int, N> widths{};
    // The rows copy each width when they are built, so these arrays are needed only while the
    // table is made.
    widths.fill(100);
    return widths;
}
// The number in the name is the count of columns, and with it the count of keys a section gets
// from the array.
constexpr auto k5 = Plain<5>();
constexpr auto k6 = Plain<6>();
constexpr auto k7 = Plain<7>();
constexpr auto k8 = Plain<8>();
constexpr auto k10 = Plain<10>();
// Shared by five layouts: the file lists of [ExtInfo] and [PeriodInfo], and the lists of
// [RnkInfo], [FindInfo] and [Capacity]. A column added to one of them needs an array of its own,
// or the other four grow too.
constexpr auto k11 = Plain<11>();

// [Capacity] List1 .. List50: each line that passes is appended in file order,
// whatever its number; by default there are none.
void ResetPatterns(CIniData& d, const CIniKey&) {
    // The reader only appends, so without this reset the lines of a file would be added to the
    // patterns already held.
    d.m_List.RemoveAll();
}
void ReadPattern(CIniData& d, const CIniKey&, QStringView v, int number, const CIniReadContext&) {
    // Both limits are needed: the first drops high numbers, the second stops repeated numbers from
    // growing the list without end. If List7 and then List2 are read and accepted, they become
    // items 0 and 1 and are saved as List1 and List2.
    if (number <= kMaxCapacityPatterns && d.m_List.GetCount() < kMaxCapacityPatterns)
        d.m_List.AddFromText(v);
}
// There is no count line. The numbers are made from the positions, so they run from 1 without gaps
// whatever the numbers read were.
void WritePatterns(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
    for (int i = 0; i < d.m_List.GetCount(); ++i)
        w.Entry(QString(k.name + QString::number(i + 1)), d.m_List.FormatItem(i));
}

// The three open dialogs: size, sort key, then the widths of their columns.
template <auto Width, auto Height, auto SortColumn, auto SortAsc, auto Columns>
void OpenDialog(std::vector<CIniKey>& rows, IniSection section, std::initializer_list<int> widths) {
    // The template arguments bind each key to a member at compile time. The number of widths sets
    // how many ColumnWidth rows exist: more than the array holds ends in qFatal, while with fewer
    // the remaining elements are neither reset, read nor written.
    CIniTable t(rows, section);
    t.Int<Width>(u"Width", 0);
    t.Int<Height>(u"Height", 0);
    t.Int<SortColumn>(u"SortColumn", 0);
    t.Int<SortAsc>(u"SortAsc", 1);
    t.IntArray<Columns>(u"ColumnWidth", widths);
}

} // namespace

void AddWindowKeys(std::vector<CIniKey>& rows) {
    CIniTable drive(rows, IniSection::SelectDriveDlg);
    drive.Int<&D::m_SelectDriveDlgWidth>(u"Width", 0);
    drive.Int<&D::m_SelectDriveDlgHeight>(u"Height", 0);
    // Written in pairs: ColumnWidth1, OrderColumn1, ColumnWidth2, ...
    constexpr int kDriveWidths[] = {100, 90, 90, 80, 80};
    for (int i = 0; i < 5; ++i) {
        // The first pass adds ColumnWidth1 = 100 and OrderColumn1 = 0, the last ColumnWidth5 = 80
        // and OrderColumn5 = 4. By default the columns thus stand in their natural order.
        drive.IntElement<&D::m_SelectDriveDlgColumnWidth>(u"ColumnWidth", i, kDriveWidths[i]);
        drive.IntElement<&D::m_OrderColumn>(u"OrderColumn", i, i);
    }
    drive.Int<&D::m_SelectDriveDlgSortColumn>(u"SortColumn", 0);
    drive.Int<&D::m_SelectDriveDlgSortAsc>(u"SortAsc", 1);
    // Two lists share this section, so their count keys need different names; a second "Count"
    // would be refused as a duplicate when the table is built. The items are FolderString1 onward
    // and ServerString1 onward.
    drive.TextList<&D::m_FolderString>(u"FolderCount", {u"FolderString"});
    drive.TextList<&D::m_ServerString>(u"ServerCount", {u"ServerString"});

    CIniTable ext(rows, IniSection::ExtInfo);
    ext.Int<&D::m_ExtInfoSubDir>(u"SubDir", 1);
    ext.Int<&D::m_ExtInfoSortColumn>(u"SortColumn", 0);
    ext.Int<&D::m_ExtInfoSortAsc>(u"SortAsc", 1);
    ext.Int<&D::m_ExtInfoHeight>(u"Height", 0);
    ext.Columns<&D::m_ExtInfoColumnInfo>(u"ColumnInfo", k7);
    // ColumnInfo and FileColumnInfo are separate layouts with their own column counts, 7 and 11
    // here, and each has its own sort keys.
    ext.Columns<&D::m_ExtInfoFileColumnInfo>(u"FileColumnInfo", k11);
    ext.Int<&D::m_ExtInfoFileSortColumn>(u"FileSortColumn", 0);
    ext.Int<&D::m_ExtInfoFileSortAsc>(u"FileSortAsc", 1);

    CIniTable period(rows, IniSection::PeriodInfo);
    period.Int<&D::m_PeriodInfoSubDir>(u"SubDir", 1);
    period.Columns<&D::m_PeriodInfoColumnInfo>(u"ColumnInfo", k6);
    period.Int<&D::m_PeriodInfoSortColumn>(u"SortColumn", 0);
    period.Int<&D::m_PeriodInfoSortAsc>(u"SortAsc", 1);
    period.Int<&D::m_PeriodInfoHeight>(u"Height", 0);
    period.Int<&D::m_Type>(u"Type", 0);
    period.Int<&D::m_PeriodInfoDate>(u"Date", 0);
    period.Columns<&D::m_PeriodInfoFileColumnInfo>(u"FileColumnInfo", k11);
    period.Int<&D::m_PeriodInfoFileSortColumn>(u"FileSortColumn", 0);
    period.Int<&D::m_PeriodInfoFileSortAsc>(u"FileSortAsc", 1);

    CIniTable rnk(rows, IniSection::RnkInfo);
    rnk.Int<&D::m_RnkInfoSubDir>(u"SubDir", 1);
    rnk.Columns<&D::m_RnkInfoColumnInfo>(u"ColumnInfo", k11);
    rnk.Int<&D::m_RnkInfoSortColumn>(u"SortColumn", 0);
    rnk.Int<&D::m_RnkInfoSortAsc>(u"SortAsc", 1);
    // Unlike the Count of a text list, this is a plain number with no item rows behind it, so
    // reading it resizes nothing.
    rnk.Int<&D::m_RnkInfoCount>(u"Count", 500);

    CIniTable dirRnk(rows, IniSection::DirRnkInfo);
    dirRnk.Columns<&D::m_DirRnkInfoColumnInfo>(u"ColumnInfo", k10);
    dirRnk.Int<&D::m_DirRnkInfoSortColumn>(u"SortColumn", 0);
    dirRnk.Int<&D::m_DirRnkInfoSortAsc>(u"SortAsc", 1);
    dirRnk.Int<&D::m_DirRnkInfoHeight>(u"Height", 0);
    dirRnk.Int<&D::m_DirRnkInfoCount>(u"Count", 500);
    // This window's two lists both have ten columns and use the same defaults, but each is kept in
    // its own member.
    dirRnk.Columns<&D::m_DirRnkInfoFileColumnInfo>(u"FileColumnInfo", k10);
    dirRnk.Int<&D::m_DirRnkInfoFileSortColumn>(u"FileSortColumn", 0);
    dirRnk.Int<&D::m_DirRnkInfoFileSortAsc>(u"FileSortAsc", 1);

    CIniTable empty(rows, IniSection::DirEmptyInfo);
    empty.Columns<&D::m_DirEmptyInfoColumnInfo>(u"ColumnInfo", k5);
    empty.Int<&D::m_DirEmptyInfoSortColumn>(u"SortColumn", 0);
    empty.Int<&D::m_DirEmptyInfoSortAsc>(u"SortAsc", 1);

    CIniTable find(rows, IniSection::FindInfo);
    // Layout of the result list only; the search conditions are the rows of [Find], bound to
    // different members.
    find.Columns<&D::m_FindInfoColumnInfo>(u"ColumnInfo", k11);
    find.Int<&D::m_FindInfoSortColumn>(u"SortColumn", 0);
    find.Int<&D::m_FindInfoSortAsc>(u"SortAsc", 1);

    CIniTable capacity(rows, IniSection::Capacity);
    capacity.Columns<&D::m_CapacityColumnInfo>(u"ColumnInfo", k11);
    capacity.Int<&D::m_CapacitySortColumn>(u"SortColumn", 0);
    capacity.Int<&D::m_CapacitySortAsc>(u"SortAsc", 1);
    capacity.Int<&D::m_TopMost>(u"TopMost", 0);
    capacity.Int<&D::m_ClusterSize>(u"ClusterSize", 4096);
    // Held as text, so no number is parsed on reading; the unit next to it is an int.
    capacity.Text<&D::m_DiskSize>(u"DiskSize", u"100");
    capacity.Int<&D::m_DiskUnit>(u"DiskUnit", 1);
    // One row does everything here, so it keeps its writer and is indexed for both writing and
    // numbered reading. A bare "List" or "List0" yields no item number and is ignored.
    capacity.Add(u"List", &ResetPatterns, &ReadPattern, &WritePatterns).numbered = true;

    CIniTable compFind(rows, IniSection::CompFindInfo);
    compFind.Columns<&D::m_CompFindInfoColumnInfo>(u"ColumnInfo", k8);
    compFind.Int<&D::m_CompFindInfoSortColumn>(u"SortColumn", 0);
    compFind.Int<&D::m_CompFindInfoSortAsc>(u"SortAsc", 1);

    // Five widths give ColumnWidth1 to ColumnWidth5, the first of them 265.
    OpenDialog<&D::m_AnalyOpenDlgWidth, &D::m_AnalyOpenDlgHeight, &D::m_AnalyOpenDlgSortColumn,
               &D::m_AnalyOpenDlgSortAsc, &D::m_AnalyOpenDlgColumnWidth>(rows, IniSection::AnalyOpenDlg,
                                                                         {265, 120, 75, 75, 120});
    // Four columns here, so the keys end at ColumnWidth4.
    OpenDialog<&D::m_CompOpenDlgWidth, &D::m_CompOpenDlgHeight, &D::m_CompOpenDlgSortColumn,
               &D::m_CompOpenDlgSortAsc, &D::m_CompOpenDlgColumnWidth>(rows, IniSection::CompOpenDlg,
                                                                       {200, 200, 120, 120});
    OpenDialog<&D::m_CompareOpenDlgWidth, &D::m_CompareOpenDlgHeight, &D::m_CompareOpenDlgSortColumn,
               &D::m_CompareOpenDlgSortAsc, &D::m_CompareOpenDlgColumnWidth>(rows, IniSection::CompareOpenDlg,
                                                                             {265, 120, 75, 75, 120});

    // Built by hand because this dialog has neither a sort column nor column widths to store,
    // which OpenDialog would require.
    CIniTable book(rows, IniSection::BookListDlg);
    book.Int<&D::m_BookListDlgWidth>(u"Width", 0);
    book.Int<&D::m_BookListDlgHeight>(u"Height", 0);
    book.Int<&D::m_BookListDlgSortAsc>(u"SortAsc", 1);

    CIniTable favorite(rows, IniSection::FavoriteDlg);
    favorite.Int<&D::m_FavoriteDlgWidth>(u"Width", 0);
    favorite.Int<&D::m_FavoriteDlgHeight>(u"Height", 0);
    favorite.IntArray<&D::m_FavoriteDlgColumnWidth>(u"ColumnWidth", {150, 200});

    // Declared here with the other dialogs, but VersionUpDlg is the last value of IniSection, so
    // its lines close the file, after [Summary].
    CIniTable update(rows, IniSection::VersionUpDlg);
    update.Int<&D::m_VersionUpDlgWidth>(u"Width", 0);
    update.Int<&D::m_VersionUpDlgHeight>(u"Height", 0);
}
