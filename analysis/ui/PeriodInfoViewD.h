#pragma once
// The lower list of the size-by-period window: the files of the window's
// folder (or of its whole subtree, with the window's toggle) whose key for
// the unit and time stamp is that of the row chosen in the upper list, with
// the file rows' columns and commands (CFileListView). It stays empty until a
// row is chosen, and is emptied whenever the upper list builds its rows again.
//
// Settings: [PeriodInfo] FileColumnInfo, FileSortColumn, FileSortAsc; the
// unit of [Common] SizeDispPeriod (stored by the upper list); the bar
// colours ColFrame9 / ColGraph9; the exports' [Option3] PeriodFile,
// [Option3-T] PeriodFile and [Save] EXCELPERIODFILE, TEXTPERIODFILE.
//
// UI thread only.
#include "analysis/ui/FileListView.h"

class CItemPeriod;

class CPeriodInfoViewD : public CFileListView {
    Q_OBJECT
public:
    explicit CPeriodInfoViewD(QWidget* parent = nullptr, CIniData* settings = nullptr);

    void OnInitialUpdate() override;
    // The files of period for the time kind and unit (the wait cursor);
    // nothing when the same period is shown for the same two already.
    void ShowPeriod(CItemPeriod* period, int timeKind, int unit);
    // Also forgets the period shown, so that the next choice always fills the list.
    void Clear() override;
    void Detach() override;

    const CItemPeriod* ShownPeriod() const { return m_Period; }

    int m_SubDir = 1;                 // the window's toggle, set by the window
    CBaseInfoView* m_Upper = nullptr; // the upper list, set by the window

protected:
    void OnSizeUnitChanged(unsigned id) override;

private:
    CItemPeriod* m_Period = nullptr; // the upper list's row shown; only compared
    int m_TimeKind = -1;
    int m_Unit = -1;
};
