#pragma once
// The only list of the find window: the files the last accepted search found
// below the window's folder, with their shares of the found files' total. It
// opens the criteria dialog (CFindDlg) by itself 350 ms after it is set up,
// so that the empty window is painted first, and again on 検索... (Ctrl+F);
// a search that is cancelled in the dialog, or finds nothing, leaves the
// list and the condition text as they were. The conditions of the search
// shown stand in the window's "検索条件" pane.
//
// While the dialog searches, its worker reads the tree: the list is busy
// (IsWorking), and closing the window (which the main frame does before any
// change of the tree) stops the worker and waits for it first.
//
// Settings: [FindInfo] ColumnInfo, SortColumn, SortAsc; [Common] SizeDispFind;
// ColFrame6 / ColGraph6; [Option2] DefIcon; the exports' [Option3] /
// [Option3-T] Find and [Save] EXCELFIND / TEXTFIND; the [Find] conditions
// (the dialog's).
//
// UI thread only.
#include "analysis/ui/FileListView.h"

#include <QPointer>

class CFindDlg;
class QTimer;

class CFindInfoView : public CFileListView {
    Q_OBJECT
public:
    explicit CFindInfoView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFindInfoView() override;

    // The unit from the settings, the base's, then the dialog's timer.
    void OnInitialUpdate() override;
    // The rows again from the files found (sorted, totalled).
    void Refresh() override;
    void Detach() override;
    bool IsWorking() const override;

    // The criteria dialog, and the results of an accepted search shown.
    void OnFind();
    // The dialog while it is open (the tests answer it).
    CFindDlg* Dialog() const;

protected:
    void ShowContextMenu(const QPoint& globalPos) override;

private:
    void OnUpdateFind(CCmdUI* ui);

    QTimer* m_Timer;
    QPointer<CFindDlg> m_Dialog;
};
