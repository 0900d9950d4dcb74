// Keys of the export column sets: [Option3] (Excel, each set followed by its
// freeze mark and ruled-lines flag) and [Option3-T] (text).
#include "ExportTitles.h"
#include "IniRegistry.h"

namespace {

using D = CIniData;

// Twelve titles: size and size on disk in turn, first without a unit, then in B, KB, MB, GB and
// TB. The order counts, because ResetExportSet pairs titles with ids by position.
QStringList SizeTitles() {
    return {QStringLiteral("サイズ"),     QStringLiteral("ディスク上サイズ"),
            QStringLiteral("サイズ(B)"),  QStringLiteral("ディスク上サイズ(B)"),
            QStringLiteral("サイズ(KB)"), QStringLiteral("ディスク上サイズ(KB)"),
            QStringLiteral("サイズ(MB)"), QStringLiteral("ディスク上サイズ(MB)"),
            QStringLiteral("サイズ(GB)"), QStringLiteral("ディスク上サイズ(GB)"),
            QStringLiteral("サイズ(TB)"), QStringLiteral("ディスク上サイズ(TB)")};
}

// Appends the parts in the order given, so a column list can be written as name columns, the size
// block and the rest.
QStringList Join(std::initializer_list<QStringList> parts) {
    QStringList all;
    for (const QStringList& part : parts)
        all += part;
    return all;
}

// Takes the list by value, so the caller's list stays whole. Titles behind the removed one move up
// by one place.
QStringList Without(QStringList titles, const QString& title) {
    titles.removeAll(title);
    return titles;
}

// The default column titles of each export, indexed by the ExportTitleList value. The constructor
// fills all twelve slots; a new list needs a larger array and an assignment here, and a slot left
// unfilled would give columns with empty titles.
struct CExportTitleTables {
    std::array<QStringList, 12> lists;

    CExportTitleTables() {
        const QStringList s12 = SizeTitles();
        const QString percent = QStringLiteral("%");
        auto& l = lists;
        // 22 titles: the name at 0, the percentage at 1, sizes at 2 to 13, and the counts, dates
        // and owner at 14 to 21. Inserting a title in the middle shifts the id that goes with each
        // later one.
        l[size_t(ExportTitleList::FolderExcel)] =
            Join({{QStringLiteral("フォルダ"), percent},
                  s12,
                  {QStringLiteral("ファイル数"), QStringLiteral("全ファイル数"), QStringLiteral("フォルダ数"),
                   QStringLiteral("全フォルダ数"), QStringLiteral("更新日時"), QStringLiteral("所有者"),
                   QStringLiteral("作成日時"), QStringLiteral("アクセス日時")}});
        // Must follow the Excel list it is derived from. Without the percentage the sizes begin at
        // 1 instead of 2, and 21 titles remain.
        l[size_t(ExportTitleList::FolderText)] = Without(l[size_t(ExportTitleList::FolderExcel)], percent);
        // 20 titles, with the folder as the last column, at 19.
        l[size_t(ExportTitleList::FileExcel)] =
            Join({{QStringLiteral("ファイル"), percent},
                  s12,
                  {QStringLiteral("更新日時"), QStringLiteral("属性"), QStringLiteral("所有者"),
                   QStringLiteral("作成日時"), QStringLiteral("アクセス日時"), QStringLiteral("フォルダ")}});
        l[size_t(ExportTitleList::FileText)] = Without(l[size_t(ExportTitleList::FileExcel)], percent);
        // Serves both the Excel and the text set, so the percentage column stays in the text
        // export here.
        l[size_t(ExportTitleList::Ext)] = Join({{QStringLiteral("拡張子"), percent},
                                                s12,
                                                {QStringLiteral("ファイル数"), QStringLiteral("種類")}});
        // The same 20 titles as FileExcel in another order: the folder comes right after the
        // sizes, at 14, and the date, attribute and owner columns move back by one.
        l[size_t(ExportTitleList::GatheredFiles)] =
            Join({{QStringLiteral("ファイル"), percent},
                  s12,
                  {QStringLiteral("フォルダ"), QStringLiteral("更新日時"), QStringLiteral("属性"),
                   QStringLiteral("所有者"), QStringLiteral("作成日時"), QStringLiteral("アクセス日時")}});
        l[size_t(ExportTitleList::Period)] =
            Join({{QStringLiteral("期間"), percent}, s12, {QStringLiteral("ファイル数")}});
        // FolderExcel without the total file count and the two folder counts, 19 titles in all.
        l[size_t(ExportTitleList::RankedFolder)] =
            Join({{QStringLiteral("フォルダ"), percent},
                  s12,
                  {QStringLiteral("ファイル数"), QStringLiteral("更新日時"), QStringLiteral("所有者"),
                   QStringLiteral("作成日時"), QStringLiteral("アクセス日時")}});
        // The one list without the size block: five titles, so here id 1 is the modification date.
        l[size_t(ExportTitleList::EmptyFolder)] = {QStringLiteral("フォルダ"), QStringLiteral("更新日時"),
                                                   QStringLiteral("所有者"), QStringLiteral("作成日時"),
                                                   QStringLiteral("アクセス日時")};
        // FolderExcel without the owner column, 21 titles.
        l[size_t(ExportTitleList::CompareFolder)] =
            Join({{QStringLiteral("フォルダ"), percent},
                  s12,
                  {QStringLiteral("ファイル数"), QStringLiteral("全ファイル数"), QStringLiteral("フォルダ数"),
                   QStringLiteral("全フォルダ数"), QStringLiteral("更新日時"), QStringLiteral("作成日時"),
                   QStringLiteral("アクセス日時")}});
        // FileExcel without the owner column, 19 titles.
        l[size_t(ExportTitleList::CompareFile)] =
            Join({{QStringLiteral("ファイル"), percent},
                  s12,
                  {QStringLiteral("更新日時"), QStringLiteral("属性"), QStringLiteral("作成日時"),
                   QStringLiteral("アクセス日時"), QStringLiteral("フォルダ")}});
        // GatheredFiles without the percentage and the owner. Sizes therefore begin at 1, and
        // there are 18 titles.
        l[size_t(ExportTitleList::CompareFind)] =
            Join({{QStringLiteral("ファイル")},
                  s12,
                  {QStringLiteral("フォルダ"), QStringLiteral("更新日時"), QStringLiteral("属性"),
                   QStringLiteral("作成日時"), QStringLiteral("アクセス日時")}});
    }
};

// Built on the first call and kept until the program ends, so the references handed out stay
// valid, and static objects elsewhere may ask for titles during start-up. The language makes the
// first call thread-safe.
const CExportTitleTables& Tables() {
    static const CExportTitleTables tables;
    return tables;
}

const QStringList& T(ExportTitleList list) {
    return GetExportDefaultTitles(list);
}

// An Excel set with its two sheet keys.
template <auto Set, auto Fixed, auto Line>
void ExcelSet(CIniTable& t, QStringView prefix, ExportTitleList titles) {
    // Set, Fixed and Line are pointers to CIniData members, fixed at compile time. They should
    // belong to the same set: the compiler cannot notice a Fixed or Line taken from another one.
    t.ExportSet<Set>(prefix, T(titles));
    const QString p = prefix.toString();
    // The prefix "Folder" gives the keys "FolderFixed" and "FolderLine". The explicit QString
    // makes a real string of the sum even in builds where "+" yields a QStringBuilder expression.
    t.Int<Fixed>(QString(p + QStringLiteral("Fixed")), -2);
    t.Int<Line>(QString(p + QStringLiteral("Line")), 1);
}

} // namespace

// The value is used directly as an index, so list must be one of those filled in by the
// constructor above.
const QStringList& GetExportDefaultTitles(ExportTitleList list) {
    return Tables().lists[size_t(list)];
}

// Resets the columns already in the set and never changes their number, so the caller sizes it
// first; an empty set stays empty. With three columns and two titles, the ids become 0, 1 and 2
// and the third title is empty; surplus titles are ignored.
void ResetExportSet(std::vector<CExportData>& set, const QStringList& titles) {
    for (size_t i = 0; i < set.size(); ++i) {
        set[i].m_Id = int(i);
        set[i].m_Enable = 1;
        // value() returns an empty string past the end of the list, where indexing would be out of
        // range.
        set[i].m_Title = titles.value(qsizetype(i));
    }
}

void SetDefaultExportSet(std::vector<CExportData>& set, ExportTitleList list) {
    ResetExportSet(set, GetExportDefaultTitles(list));
}

// Describes 15 Excel sets and 13 text sets in the same rows. The sections keep equal prefixes
// apart, as "Folder" is used in both.
void AddExportKeys(std::vector<CIniKey>& rows) {
    using L = ExportTitleList;
    // Within this section each prefix also yields its Fixed and Line keys, so a new prefix must
    // not equal an existing one with either word added.
    CIniTable excel(rows, IniSection::Option3);
    ExcelSet<&D::m_Option3Folder, &D::m_FolderFixed, &D::m_FolderLine>(excel, u"Folder", L::FolderExcel);
    ExcelSet<&D::m_Option3File, &D::m_FileFixed, &D::m_FileLine>(excel, u"File", L::FileExcel);
    ExcelSet<&D::m_Option3Ext, &D::m_ExtFixed, &D::m_ExtLine>(excel, u"Ext", L::Ext);
    // The first of six Excel sets that share GatheredFiles, as do six text sets below. Changing
    // that list changes the default columns of all twelve.
    ExcelSet<&D::m_Option3ExtFile, &D::m_ExtFileFixed, &D::m_ExtFileLine>(excel, u"ExtFile",
                                                                          L::GatheredFiles);
    ExcelSet<&D::m_Option3Period, &D::m_PeriodFixed, &D::m_PeriodLine>(excel, u"Period", L::Period);
    ExcelSet<&D::m_Option3PeriodFile, &D::m_PeriodFileFixed, &D::m_PeriodFileLine>(excel, u"PeriodFile",
                                                                                   L::GatheredFiles);
    ExcelSet<&D::m_Option3Rnk, &D::m_RnkFixed, &D::m_RnkLine>(excel, u"Rnk", L::GatheredFiles);
    ExcelSet<&D::m_Option3DirRnk, &D::m_DirRnkFixed, &D::m_DirRnkLine>(excel, u"DirRnk", L::RankedFolder);
    ExcelSet<&D::m_Option3DirRnkFile, &D::m_DirRnkFileFixed, &D::m_DirRnkFileLine>(excel, u"DirRnkFile",
                                                                                   L::GatheredFiles);
    ExcelSet<&D::m_Option3DirEmpty, &D::m_DirEmptyFixed, &D::m_DirEmptyLine>(excel, u"DirEmpty",
                                                                             L::EmptyFolder);
    ExcelSet<&D::m_Option3Find, &D::m_FindFixed, &D::m_FindLine>(excel, u"Find", L::GatheredFiles);
    ExcelSet<&D::m_Option3Capacity, &D::m_CapacityFixed, &D::m_CapacityLine>(excel, u"Capacity",
                                                                             L::GatheredFiles);
    // This set and CompFile have no counterpart among the text sets below.
    ExcelSet<&D::m_CompFolder, &D::m_CompFolderFixed, &D::m_CompFolderLine>(excel, u"CompFolder",
                                                                            L::CompareFolder);
    ExcelSet<&D::m_CompFile, &D::m_CompFileFixed, &D::m_CompFileLine>(excel, u"CompFile", L::CompareFile);
    ExcelSet<&D::m_Option3CompFind, &D::m_CompFindFixed, &D::m_CompFindLine>(excel, u"CompFind",
                                                                             L::CompareFind);

    // Text sets call ExportSet directly and so get no Fixed or Line key.
    CIniTable text(rows, IniSection::Option3T);
    // Folder and File use their own lists without the percentage, so a column id does not mean the
    // same as in the Excel set: by default id 1 is the percentage there and the size here.
    text.ExportSet<&D::m_Option3TFolder>(u"Folder", T(L::FolderText));
    text.ExportSet<&D::m_Option3TFile>(u"File", T(L::FileText));
    // From here on each text set takes the same list as its Excel namesake, so ids and default
    // titles agree between the two.
    text.ExportSet<&D::m_Option3TExt>(u"Ext", T(L::Ext));
    text.ExportSet<&D::m_Option3TExtFile>(u"ExtFile", T(L::GatheredFiles));
    text.ExportSet<&D::m_Option3TPeriod>(u"Period", T(L::Period));
    text.ExportSet<&D::m_Option3TPeriodFile>(u"PeriodFile", T(L::GatheredFiles));
    text.ExportSet<&D::m_Option3TRnk>(u"Rnk", T(L::GatheredFiles));
    text.ExportSet<&D::m_Option3TDirRnk>(u"DirRnk", T(L::RankedFolder));
    text.ExportSet<&D::m_Option3TDirRnkFile>(u"DirRnkFile", T(L::GatheredFiles));
    text.ExportSet<&D::m_Option3TDirEmpty>(u"DirEmpty", T(L::EmptyFolder));
    text.ExportSet<&D::m_Option3TFind>(u"Find", T(L::GatheredFiles));
    text.ExportSet<&D::m_Option3TCapacity>(u"Capacity", T(L::GatheredFiles));
    text.ExportSet<&D::m_Option3TCompFind>(u"CompFind", T(L::CompareFind));
}
