/*
 * Supplies the column-specific half of the saved-analyses list: cell texts, titles, alignment and
 * sort order. The base model is given the column count and the path member that forms the groups,
 * and calls back through CompareEntries and EntryData. Comparison works on the raw members and
 * display on formatted text, so a size sorts by value and not by its digits. Both switches and the
 * title table follow the Column enum, so a new column has to be added to each of them.
 */
#include "views/FileOpenListModel.h"

#include "model/Format.h"
#include "model/HistoryFile.h"
#include "platform/Collation.h"
#include "res/StringTable.h"

#include <utility>

namespace {

enum : unsigned {
    IDS_SIZE = 180,       // "ｻｲｽﾞ"
    IDS_FILE_COUNT = 211, // "ﾌｧｲﾙ数"
    IDS_PATH = 249,       // "ﾄﾞﾗｲﾌﾞ/ﾌｫﾙﾀﾞ"
    IDS_SAVED_AT = 250,   // "保存日時"
    IDS_COMMENT = 251,    // "ｺﾒﾝﾄ"
};

// Works from operator< alone, so it also takes the pairs of DateKey, and it has none of the
// overflow or wrap-around a subtraction could bring.
template <class T> int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A file name that is no date (the catalogue lists those too) sorts as the oldest.
std::pair<int, double> DateKey(const COleDateTime& t) {
    // Pairs compare by their first member first: (0, 0.0) is below every (1, key), whatever the
    // key. Undated entries therefore come first in an ascending date sort and last in a descending
    // one.
    return t.GetStatus() == COleDateTime::valid ? std::pair(1, t.SortKey()) : std::pair(0, 0.0);
}

} // namespace

CFileOpenListModel::CFileOpenListModel(QObject* parent)
    : CSavedListModel(COL_COUNT, &CAnalyOpenData::m_Path, parent) {}

CFileOpenListModel::~CFileOpenListModel() = default;

int CFileOpenListModel::CompareAnalyOpenData(const CAnalyOpenData& a, const CAnalyOpenData& b, int column,
                                             bool ascending) {
    int r = 0;
    switch (column) {
    case COL_PATH:
        r = platform::ThreadCollator().Compare(a.m_Path, b.m_Path);
        break;
    case COL_DATE:
        r = Sign(DateKey(a.m_Time), DateKey(b.m_Time));
        break;
    case COL_FILES:
        r = Sign(a.m_FileCount, b.m_FileCount);
        break;
    case COL_SIZE:
        r = Sign(a.m_Size, b.m_Size);
        break;
    case COL_COMMENT:
        r = platform::ThreadCollator().Compare(a.m_Comment, b.m_Comment);
        break;
    // An unknown column leaves r at 0, so the rows fall through to the date and file order below.
    default:
        break;
    }
    // Only the column's own result is reversed; the tie-breaks below return before any sign
    // change.
    if (r != 0)
        return ascending ? r : -r;
    // Newest first whichever the direction, then by file: every pair has an order.
    r = Sign(DateKey(b.m_Time), DateKey(a.m_Time));
    // The arguments were swapped above: with a from 2020 and b from 2010, b's key is the smaller,
    // r is -1 and a comes first.
    if (r != 0)
        return r;
    return a.m_FilePath.compare(b.m_FilePath);
}

int CFileOpenListModel::CompareEntries(const CAnalyOpenData& a, const CAnalyOpenData& b, int column,
                                       bool ascending) const {
    return CompareAnalyOpenData(a, b, column, ascending);
}

QVariant CFileOpenListModel::EntryData(const CAnalyOpenData& entry, int column, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case COL_PATH:
            return entry.m_Path;
        case COL_DATE:
            return entry.m_Time.Format("%Y/%m/%d %H:%M:%S");
        case COL_FILES:
            return FormatNumberU(entry.m_FileCount);
        case COL_SIZE:
            return FormatSizeAuto(entry.m_Size);
        case COL_COMMENT:
            return entry.m_Comment;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        if (column == COL_PATH)
            return entry.m_Path;
        if (column == COL_COMMENT && !entry.m_Comment.isEmpty())
            return entry.m_Comment;
        return {};
    // Taken from the header, so that a column's cells and its title line up alike.
    case Qt::TextAlignmentRole:
        return headerData(column, Qt::Horizontal, role);
    default:
        return {};
    }
}

QVariant CFileOpenListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COL_COUNT)
        return {};
    // Indexed by the section number, so the ids must stand in the order of the Column enum.
    static constexpr unsigned kTitles[COL_COUNT] = {IDS_PATH, IDS_SAVED_AT, IDS_FILE_COUNT, IDS_SIZE,
                                                    IDS_COMMENT};
    if (role == Qt::DisplayRole)
        return LoadResString(kTitles[section]);
    if (role == Qt::TextAlignmentRole) {
        const bool right = section == COL_FILES || section == COL_SIZE;
        // Passed as a plain int, the form in which Qt views read this role: right is 2 + 128 =
        // 130, left 1 + 128 = 129.
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}
