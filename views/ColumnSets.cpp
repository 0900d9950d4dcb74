/*
 * Answers every question about a column set from one constant table, indexed by the COLSET_* mode.
 * The getters go through Set, which checks the range, so a bad mode gives 0, an empty list, false
 * or null. The table names each layout record by member pointer, not by address, so it serves
 * whichever CIniData object the caller passes.
 */
#include "views/ColumnSets.h"

#include "model/IniData.h"

#include <array>

namespace {

// One row of the table. The place of a title in titles is its column id, and the length of the
// list is the set's column count.
struct CColumnSetDef {
    CColumnInfo CIniData::*record;
    unsigned caption;
    bool graphText;
    QStringList titles;
};

// Built on the first call and kept for the rest of the run, so pointers to its rows stay valid.
const std::array<CColumnSetDef, COLSET_COUNT>& Sets() {
    static const std::array<CColumnSetDef, COLSET_COUNT> sets = [] {
        const QString name = QStringLiteral("名前"), graph = QStringLiteral("ｸﾞﾗﾌ"),
                      percent = QStringLiteral("%"), size = QStringLiteral("ｻｲｽﾞ"),
                      disk = QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ"), files = QStringLiteral("ﾌｧｲﾙ数"),
                      allFiles = QStringLiteral("全ﾌｧｲﾙ数"), folders = QStringLiteral("ﾌｫﾙﾀﾞ数"),
                      allFolders = QStringLiteral("全ﾌｫﾙﾀﾞ数"), modified = QStringLiteral("更新日時"),
                      owner = QStringLiteral("所有者"), created = QStringLiteral("作成日時"),
                      accessed = QStringLiteral("ｱｸｾｽ日時"), attribute = QStringLiteral("属性"),
                      folder = QStringLiteral("ﾌｫﾙﾀﾞ");
        // The order is part of the data: a title put in the middle shifts the ids behind it, and
        // layout records are indexed by id. The same title can have different ids, as the owner is
        // 10 here and 7 in file.
        const QStringList dir{name,    graph,      percent,  size,  disk,    files,   allFiles,
                              folders, allFolders, modified, owner, created, accessed};
        const QStringList file{name,     graph,     percent, size,    disk,
                               modified, attribute, owner,   created, accessed};
        const QStringList compDir{name,     graph,   percent,    size,     disk,    files,
                                  allFiles, folders, allFolders, modified, created, accessed};
        const QStringList compFile{name, graph, percent, size, disk, modified, attribute, created, accessed};
        const QStringList ext{QStringLiteral("拡張子"), graph, percent, size, disk, files,
                              QStringLiteral("種類")};
        // The file set with the folder at id 5, which moves the modified time from 5 to 6 and the
        // rest along with it.
        const QStringList fileX{name,     graph,     percent, size,    disk,    folder,
                                modified, attribute, owner,   created, accessed};
        const QStringList period{QStringLiteral("期間"), graph, percent, size, disk, files};
        const QStringList dirRnk{name, graph, percent, size, disk, files, modified, owner, created, accessed};
        // No graph column here or in empty, so id 1 is an ordinary column and graphText must be
        // false.
        const QStringList compFind{name, size, disk, folder, modified, attribute, created, accessed};
        const QStringList empty{name, modified, owner, created, accessed};
        using D = CIniData;
        // Rows must stand in the order of the COLSET_* values, since the mode is the index.
        // Several share titles and a caption, but each has its own record, so their layouts change
        // independently. A row left out would still compile and leave an empty last entry with a
        // null member pointer.
        return std::array<CColumnSetDef, COLSET_COUNT>{{
            {&D::m_DirColumnInfo, 161, true, dir},
            {&D::m_ListFileColumnInfo, 162, true, file},
            {&D::m_CompareDirColumnInfo, 163, false, compDir},
            {&D::m_CompareFileColumnInfo, 164, false, compFile},
            {&D::m_ExtInfoColumnInfo, 342, true, ext},
            {&D::m_ExtInfoFileColumnInfo, 162, true, fileX},
            {&D::m_PeriodInfoColumnInfo, 343, true, period},
            {&D::m_PeriodInfoFileColumnInfo, 162, true, fileX},
            {&D::m_RnkInfoColumnInfo, 162, true, fileX},
            {&D::m_DirRnkInfoColumnInfo, 161, true, dirRnk},
            {&D::m_DirRnkInfoFileColumnInfo, 162, true, file},
            {&D::m_FindInfoColumnInfo, 162, true, fileX},
            {&D::m_CompFindInfoColumnInfo, 162, false, compFind},
            {&D::m_CapacityColumnInfo, 162, true, fileX},
            {&D::m_DirEmptyInfoColumnInfo, 161, false, empty},
        }};
    }();
    return sets;
}

const CColumnSetDef* Set(int mode) {
    // The test for negative modes has to come before the cast, which would turn -1 into a huge
    // index.
    return mode >= 0 && mode < COLSET_COUNT ? &Sets()[size_t(mode)] : nullptr;
}

} // namespace

int GetColumnSetCount(int mode) {
    const CColumnSetDef* set = Set(mode);
    return set ? int(set->titles.size()) : 0;
}

QStringList GetColumnSetTitles(int mode) {
    const CColumnSetDef* set = Set(mode);
    return set ? set->titles : QStringList();
}

unsigned GetColumnSetCaptionId(int mode) {
    const CColumnSetDef* set = Set(mode);
    return set ? set->caption : 0;
}

bool ColumnSetHasGraphText(int mode) {
    const CColumnSetDef* set = Set(mode);
    return set && set->graphText;
}

CColumnInfo* GetColumnSetRecord(CIniData& settings, int mode) {
    const CColumnSetDef* set = Set(mode);
    // Points into the caller's settings: writing through it changes them directly, and it is valid
    // only as long as they are.
    return set ? &(settings.*(set->record)) : nullptr;
}
