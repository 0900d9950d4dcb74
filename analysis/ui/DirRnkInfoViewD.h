#pragma once
// The lower list of the folder-size ranking window: the files lying directly
// in the folder that is focused and selected in the upper list, each with
// its share of their total, in the columns of the main file list
// (COL_FILE_*). Choosing the folder shown already changes nothing (order,
// selection and scroll position stay); another folder replaces the rows,
// scrolled to the top. The file rows' commands are those of the analysis
// windows' file lists (CFileListView).
//
// Settings: [DirRnkInfo] FileColumnInfo, FileSortColumn, FileSortAsc; the
// unit is the upper list's ([Common] SizeDispDirRnk, saved there);
// ColFrame5 / ColGraph5; [Option2] DefIcon; the exports' [Option3] /
// [Option3-T] DirRnkFile and [Save] EXCELDIRRNKFILE / TEXTDIRRNKFILE.
//
// UI thread only.
#include "analysis/ui/FileListView.h"

class CDirRnkInfoView;

class CDirRnkInfoViewD : public CFileListView {
    Q_OBJECT
public:
    explicit CDirRnkInfoViewD(QWidget* parent = nullptr, CIniData* settings = nullptr);

    // The upper list: the unit goes back to it.
    void SetUpperList(CDirRnkInfoView* upper) { m_Upper = upper; }

    void OnInitialUpdate() override;
    // The own files of folder (nothing when it is shown already).
    void ShowFolderFiles(CItemFolder* folder);
    void Detach() override;

    CItemFolder* ShownFolder() const { return m_ShownFolder; }

protected:
    void SortRows() override;
    void InsertColumns() override;
    bool IsDateColumn(int columnId) const override;
    void GetCellData(int row, int columnId, CListCell& cell) const override;
    void OnSizeUnitChanged(unsigned id) override;

private:
    CItemFolder* m_ShownFolder = nullptr; // not owned
    CDirRnkInfoView* m_Upper = nullptr;
};
