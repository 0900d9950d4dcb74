#pragma once
// The only list of the file-size ranking window: the largest files of the
// window's folder (its own files, or with the sub-folder toggle those of its
// whole subtree), at most [RnkInfo] Count of them, each with its share of
// the size of every file considered (analysis/FileRanking.h), in the order
// of the column the user sorts by. Deleted files leave the list without a
// new ranking, so it may then hold fewer.
//
// Settings: [RnkInfo] ColumnInfo, SortColumn, SortAsc, SubDir, Count;
// [Common] SizeDispRnk; the bar colours ColFrame5 / ColGraph5; the exports'
// [Option3] Rnk, [Option3-T] Rnk and [Save] EXCELRNK, TEXTRNK. The toggle,
// the sort and the unit go back to the settings when the list goes; Count is
// read once.
//
// UI thread only.
#include "analysis/ui/FileListView.h"

#include <cstdint>

class CRnkInfoView : public CFileListView {
    Q_OBJECT
public:
    explicit CRnkInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    // Also the toggle, so that the next ranking window starts as this one was left.
    void SaveSortState() override;

    // The toggle, the count and the unit from the settings, then the base's.
    void OnInitialUpdate() override;
    // The ranking of m_Folder anew (the wait cursor, the window kept painted).
    void Refresh() override;

    int m_SubDir = 1;
    uint32_t m_Count = 500;

private:
    void OnSubDir();
    void OnUpdateSubDir(CCmdUI* ui);
};
