// The named export column ids against the title lists they index: a list
// that gains or loses a column, or a name that points at another title,
// would send an export's field to the wrong column.
#include "model/ExportTitles.h"

#include <gtest/gtest.h>

namespace {

// One expected pairing: title is the UTF-8 text that must stand at position id of list.
struct NamedId {
    ExportTitleList list;
    int id;
    const char* title;
};

// Checks sizes first, then positions. A count alone would miss two titles that changed places, and
// a position alone would miss a column added at the end.
TEST(ExportTitles, NamedIdsPointAtTheirTitles) {
    using L = ExportTitleList;
    // A title list is only checked for length if it has a row here, so a new list needs a new row.
    const struct {
        L list;
        int count;
    } counts[] = {
        {L::FolderExcel, EXP_FOLDER_COUNT},
        {L::FolderText, EXP_TFOLDER_COUNT},
        {L::FileExcel, EXP_FILE_COUNT},
        {L::FileText, EXP_TFILE_COUNT},
        {L::Ext, EXP_EXT_COUNT},
        {L::GatheredFiles, EXP_FILES_COUNT},
        {L::Period, EXP_PERIOD_COUNT},
        {L::RankedFolder, EXP_DIRRNK_COUNT},
        {L::EmptyFolder, EXP_EMPTY_COUNT},
        {L::CompareFolder, EXP_CDIR_COUNT},
        {L::CompareFile, EXP_CFILE_COUNT},
        {L::CompareFind, EXP_CFIND_COUNT},
    };
    for (const auto& c : counts)
        EXPECT_EQ(GetExportDefaultTitles(c.list).size(), c.count) << int(c.list);

    // Where a run of size columns is named by its first and last id, checking both ends catches a
    // unit inserted or dropped between them: in FolderExcel "サイズ" opens the run and "ディスク上サイズ(TB)"
    // closes it.
    const NamedId named[] = {
        {L::FolderExcel, EXP_PERCENT, "%"},
        {L::FolderExcel, EXP_SIZE_FIRST, "サイズ"},
        {L::FolderExcel, EXP_SIZE_LAST, "ディスク上サイズ(TB)"},
        {L::FolderExcel, EXP_FOLDER_FILES, "ファイル数"},
        {L::FolderExcel, EXP_FOLDER_OWNER, "所有者"},
        {L::FolderExcel, EXP_FOLDER_ACCESSED, "アクセス日時"},
        {L::FolderText, EXP_TEXT_SIZE_FIRST, "サイズ"},
        {L::FolderText, EXP_TFOLDER_FILES, "ファイル数"},
        {L::FolderText, EXP_TFOLDER_OWNER, "所有者"},
        {L::FileExcel, EXP_FILE_ATTRIBUTE, "属性"},
        {L::FileExcel, EXP_FILE_FOLDER, "フォルダ"},
        {L::FileText, EXP_TFILE_MODIFIED, "更新日時"},
        {L::FileText, EXP_TFILE_FOLDER, "フォルダ"},
        {L::Ext, EXP_EXT_TYPE, "種類"},
        {L::GatheredFiles, EXP_FILES_FOLDER, "フォルダ"},
        {L::GatheredFiles, EXP_FILES_OWNER, "所有者"},
        {L::Period, EXP_PERIOD_FILES, "ファイル数"},
        {L::RankedFolder, EXP_DIRRNK_OWNER, "所有者"},
        {L::EmptyFolder, EXP_EMPTY_OWNER, "所有者"},
        {L::CompareFolder, EXP_CDIR_ALLFOLDERS, "全フォルダ数"},
        {L::CompareFolder, EXP_CDIR_ACCESSED, "アクセス日時"},
        {L::CompareFile, EXP_CFILE_CREATED, "作成日時"},
        {L::CompareFile, EXP_CFILE_FOLDER, "フォルダ"},
        {L::CompareFind, EXP_CFIND_SIZE_LAST, "ディスク上サイズ(TB)"},
        {L::CompareFind, EXP_CFIND_FOLDER, "フォルダ"},
        {L::CompareFind, EXP_CFIND_ACCESSED, "アクセス日時"},
    };
    // value() gives an empty string for an id outside the list, so a bad id fails the comparison,
    // with the list and id in the message, instead of reading out of bounds.
    for (const NamedId& n : named)
        EXPECT_EQ(GetExportDefaultTitles(n.list).value(n.id), QString::fromUtf8(n.title))
            << int(n.list) << " id " << n.id;
}

} // namespace
