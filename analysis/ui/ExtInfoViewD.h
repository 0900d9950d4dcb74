#pragma once
// The lower list of the size-by-extension window: the files of the window's
// folder (or of its whole subtree, with the window's toggle) whose extension
// is that of the row chosen in the upper list, with the file rows' columns
// and commands (CFileListView). It stays empty until a row is chosen, and is
// emptied whenever the upper list builds its rows again.
//
// Settings: [ExtInfo] FileColumnInfo, FileSortColumn, FileSortAsc; the unit
// of [Common] SizeDispExt (stored by the upper list); the bar colours
// ColFrame3 / ColGraph3; the exports' [Option3] ExtFile, [Option3-T]
// ExtFile and [Save] EXCELEXTFILE, TEXTEXTFILE.
//
// UI thread only.
#include "analysis/ui/FileListView.h"

class CItemExt;

class CExtInfoViewD : public CFileListView {
    Q_OBJECT
public:
    explicit CExtInfoViewD(QWidget* parent = nullptr, CIniData* settings = nullptr);

    void OnInitialUpdate() override;
    // The files of row (the wait cursor); nothing when row is already shown.
    void ShowExtension(CItemExt* row);
    // Also forgets the row shown, so that the next choice always fills the list.
    void Clear() override;
    void Detach() override;

    const CItemExt* ShownExtension() const { return m_Ext; }

    int m_SubDir = 1;                 // the window's toggle, set by the window
    CBaseInfoView* m_Upper = nullptr; // the upper list, set by the window

protected:
    void OnSizeUnitChanged(unsigned id) override;
    // The file rows' copy, the graph column titled "%" in the header line.
    void Copy() override;

private:
    CItemExt* m_Ext = nullptr; // the upper list's row shown; only compared
};
