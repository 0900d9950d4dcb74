// Keys of the lists and conditions: the external tools, the find, compare-find
// and filter conditions, the excluded folders and the drive summaries.
#include "IniRegistry.h"

namespace {

using D = CIniData;

// [Summary]: Count, then the records under their bare numbers from 1.
void ResetSummaries(CIniData& d, const CIniKey&) {
    // The numbered record row has no reset of its own, so this clear stands for both rows of the
    // section.
    d.m_Summary.clear();
}
// Must run before the records: ReadSummary fills slots that exist and never grows the vector. New
// slots hold null pointers until their line arrives. With maxItems 40, a count of 1000 makes 40
// slots.
void ReadSummaryCount(CIniData& d, const CIniKey&, QStringView v, int, const CIniReadContext& c) {
    const int n = ReadDecimalInt(v);
    // A negative count cast to size_t would become a huge size, so zero and below leave the vector
    // as it is.
    if (n <= 0)
        return;
    // Positions that no line fills are dropped once the file is read (CIniData::LoadFromBytes).
    d.m_Summary.resize(size_t(std::min(n, c.maxItems)));
}
// Numbers start at 1 and slots at 0, so key "3" fills slot 2. After a count of 2 that key is
// dropped, and a repeated number replaces the record read before it.
void ReadSummary(CIniData& d, const CIniKey&, QStringView v, int number, const CIniReadContext&) {
    if (number >= 1 && size_t(number) <= d.m_Summary.size())
        d.m_Summary[size_t(number - 1)] = std::make_unique<CAnalySummary>(v);
}
void WriteSummaries(const CIniData& d, const CIniKey& k, CIniTextWriter& w) {
    // Numbered anew over the records held, so that an empty slot left by a
    // caller cannot give a count without its record.
    const auto held =
        std::count_if(d.m_Summary.begin(), d.m_Summary.end(), [](const auto& p) { return bool(p); });
    w.Entry(k.name, int(held));
    int number = 0;
    // The number advances on filled slots only. With A, null, B held, the count is 2 and the
    // records go out as 1 = A and 2 = B.
    for (const std::unique_ptr<CAnalySummary>& summary : d.m_Summary) {
        if (summary)
            w.Entry(QString::number(++number), summary->Format());
    }
}

} // namespace

void AddListKeys(std::vector<CIniKey>& rows) {
    // One count row serves three parallel arrays: names and members are paired by position, so
    // both lists must keep the same order. Two tools are written as Count, Title1, Command1,
    // Option1, Title2, Command2, Option2.
    CIniTable(rows, IniSection::Tool)
        .TextList<&D::m_ToolTitle, &D::m_ToolCommand, &D::m_ToolOption>(u"Count",
                                                                        {u"Title", u"Command", u"Option"});
    // Repeating the key names of [Tool] is no conflict, because names are looked up within their
    // own section.
    CIniTable(rows, IniSection::ToolFolder)
        .TextList<&D::m_ToolFolderTitle, &D::m_ToolFolderCommand, &D::m_ToolFolderOption>(
            u"Count", {u"Title", u"Command", u"Option"});

    CIniTable find(rows, IniSection::Find);
    // The count row stands before the items in the file, which matters on reading: an item whose
    // number exceeds the current list size is ignored.
    find.TextList<&D::m_FindString>(u"Count", {u"String"});
    find.Int<&D::m_Path>(u"Path", 0);
    find.Int<&D::m_FindCheckFromDate>(u"CheckFromDate", 0);
    find.Int<&D::m_FindCheckToDate>(u"CheckToDate", 0);
    find.Text<&D::m_FindFromDate>(u"FromDate");
    find.Text<&D::m_FindToDate>(u"ToDate");
    find.Int<&D::m_FindDate>(u"Date", 0);
    find.Int<&D::m_FindCheckFromSize>(u"CheckFromSize", 0);
    find.Int<&D::m_FindCheckToSize>(u"CheckToSize", 0);
    find.Text<&D::m_FindFromSize>(u"FromSize");
    find.Text<&D::m_FindToSize>(u"ToSize");
    find.Int<&D::m_FindUnitFromSize>(u"UnitFromSize", 1);
    find.Int<&D::m_FindUnitToSize>(u"UnitToSize", 1);
    find.Int<&D::m_FindStartMonday>(u"StartMonday", 0);

    CIniTable compFind(rows, IniSection::CompFind);
    compFind.Int<&D::m_CompFindCommand>(u"Command", 0);
    // Sizes are text rows, so what was read is kept as it stands; the unit is an int row of its
    // own.
    compFind.Text<&D::m_CompFindFromSize>(u"FromSize", u"1");
    compFind.Text<&D::m_FromSize2>(u"FromSize2", u"1");
    compFind.Text<&D::m_FromSize3>(u"FromSize3", u"1");
    compFind.Int<&D::m_CompFindUnitFromSize>(u"UnitFromSize", 0);
    compFind.Int<&D::m_UnitFromSize2>(u"UnitFromSize2", 0);
    compFind.Int<&D::m_UnitFromSize3>(u"UnitFromSize3", 0);

    CIniTable filter(rows, IniSection::Filter);
    filter.Int<&D::m_Enable>(u"Enable", 0);
    filter.TextList<&D::m_FilterString>(u"Count", {u"String"});
    filter.Int<&D::m_FilterDate>(u"Date", 0);
    filter.Int<&D::m_FilterCheckFromDate>(u"CheckFromDate", 0);
    filter.Int<&D::m_FilterCheckToDate>(u"CheckToDate", 0);
    filter.Text<&D::m_FilterFromDate>(u"FromDate");
    filter.Text<&D::m_FilterToDate>(u"ToDate");
    filter.Int<&D::m_FilterCheckFromSize>(u"CheckFromSize", 0);
    filter.Int<&D::m_FilterCheckToSize>(u"CheckToSize", 0);
    filter.Text<&D::m_FilterFromSize>(u"FromSize");
    filter.Text<&D::m_FilterToSize>(u"ToSize");
    filter.Int<&D::m_FilterUnitFromSize>(u"UnitFromSize", 1);
    filter.Int<&D::m_FilterUnitToSize>(u"UnitToSize", 1);
    filter.Int<&D::m_FilterStartMonday>(u"StartMonday", 0);

    CIniTable(rows, IniSection::Exclude).TextList<&D::m_ExcludeFolder>(u"Count", {u"Folder"});

    CIniTable summary(rows, IniSection::Summary);
    // This row's writer puts out the records as well as the count, so both come from one pass over
    // the same vector.
    summary.Add(u"Count", &ResetSummaries, &ReadSummaryCount, &WriteSummaries);
    // The empty name makes the whole key the number: "7" gives 7, while "07" matches nothing. The
    // null writer keeps the row out of the write index, so records are not written twice.
    summary.Add(u"", nullptr, &ReadSummary, nullptr).numbered = true;
}
