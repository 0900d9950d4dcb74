/*
 * Supplies the texts, tooltips, titles and row order for the list of saved comparisons. The base
 * model is given the source path as the field to group by, and asks back through EntryData and
 * CompareEntries. The ordering itself sits in the static CompareItems, which needs no model and
 * works on two entries, a column and a direction. Text columns use the thread's collator and fall
 * back on the date for ties.
 */
#include "compare/ui/FileCompOpenModel.h"

#include "compare/CompHistoryFile.h"
#include "platform/Collation.h"
#include "res/StringTable.h"

namespace {

enum : unsigned {
    IDS_SAVED_AT = 250,    // "保存日時"
    IDS_COMMENT = 251,     // "ｺﾒﾝﾄ"
    IDS_SOURCE_PATH = 333, // "比較元パス"
    IDS_TARGET_PATH = 340, // "比較先パス"
};

bool IsDate(const COleDateTime& t) {
    return t.GetStatus() == COleDateTime::valid;
}

// Earlier is smaller; a date that is no date equals every date.
int CompareDates(const COleDateTime& a, const COleDateTime& b) {
    // An invalid date has no usable sort key, so the pair is left undecided.
    if (!IsDate(a) || !IsDate(b))
        return 0;
    return a.SortKey() < b.SortKey() ? -1 : (b.SortKey() < a.SortKey() ? 1 : 0);
}

} // namespace

CFileCompOpenModel::CFileCompOpenModel(QObject* parent)
    : CSavedListModel(COL_COUNT, &CCompOpenData::m_SourcePath, parent) {}

CFileCompOpenModel::~CFileCompOpenModel() = default;

int CFileCompOpenModel::CompareItems(const CCompOpenData& a, const CCompOpenData& b, int column,
                                     bool ascending) {
    int r = 0;
    switch (column) {
    case COL_SOURCE:
        r = platform::ThreadCollator().Compare(a.m_SourcePath, b.m_SourcePath);
        break;
    case COL_TARGET:
        r = platform::ThreadCollator().Compare(a.m_TargetPath, b.m_TargetPath);
        break;
    case COL_DATE:
        // Returns directly: the tie-break below compares the same dates and could add nothing.
        return ascending ? CompareDates(a.m_Time, b.m_Time) : -CompareDates(a.m_Time, b.m_Time);
    case COL_COMMENT:
        r = platform::ThreadCollator().Compare(a.m_Comment, b.m_Comment);
        break;
    default:
        // A column outside the list, such as -1 for no arrow, makes all rows equal. It must not
        // fall through to the date tie-break, which would reorder them.
        return 0;
    }
    if (r != 0)
        return ascending ? r : -r;
    // The swapped arguments put the newer first: with a from 1 May and b from 2 May the result is
    // 1, so a goes after b. The direction is not applied here.
    return CompareDates(b.m_Time, a.m_Time); // newest first in both directions
}

int CFileCompOpenModel::CompareEntries(const CCompOpenData& a, const CCompOpenData& b, int column,
                                       bool ascending) const {
    return CompareItems(a, b, column, ascending);
}

QVariant CFileCompOpenModel::EntryData(const CCompOpenData& entry, int column, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case COL_SOURCE:
            return entry.m_SourcePath;
        case COL_TARGET:
            return entry.m_TargetPath;
        case COL_DATE:
            return IsDate(entry.m_Time) ? entry.m_Time.Format("%Y/%m/%d %H:%M:%S") : QString();
        case COL_COMMENT:
            return entry.m_Comment;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        if (column == COL_SOURCE)
            return entry.m_SourcePath;
        if (column == COL_TARGET)
            return entry.m_TargetPath;
        // An empty comment falls through to an invalid value, so no tip is given for it.
        if (column == COL_COMMENT && !entry.m_Comment.isEmpty())
            return entry.m_Comment;
        return {};
    default:
        return {};
    }
}

QVariant CFileCompOpenModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check also guards the index into kTitles below.
    if (orientation != Qt::Horizontal || section < 0 || section >= COL_COUNT)
        return {};
    // Indexed by section, so the order must follow the Column enum.
    static constexpr unsigned kTitles[COL_COUNT] = {IDS_SOURCE_PATH, IDS_TARGET_PATH, IDS_SAVED_AT,
                                                    IDS_COMMENT};
    if (role == Qt::DisplayRole)
        return LoadResString(kTitles[section]);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
