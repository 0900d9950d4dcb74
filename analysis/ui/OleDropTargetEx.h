#pragma once
// The capacity window's drop target, the only one of the program's private
// drag format: folders and files dragged from the main window's tree and
// lists or from the analysis windows' lists are added to the estimate. It
// watches the whole window, so a drop anywhere on it (list, settings bar,
// graph, toolbar, status bar) arrives here; a child that takes drops of its
// own (the disk-size edit takes text) passes ours on.
//
// A drag offers copy when it carries this process's format
// (views/OleDataSourceEx.h), nothing otherwise (another instance's nodes are not
// ours). A drop resolves every entry in the analysis the main window shows
// (an entry that is not there any more is left out) and adds, in one add,
// the folders with everything below them, the folders with their own files
// only, then the files.
//
// UI thread only.
#include <QObject>

class CCapacityView;
class CFrameHost;
class QMimeData;
class QWidget;

class COleDropTargetEx : public QObject {
    Q_OBJECT
public:
    // Registers on window, whose drops go to list; host says which analysis
    // is shown (null: no drop is taken).
    COleDropTargetEx(QWidget* window, CCapacityView* list, CFrameHost* host);

    // Whether a drag of mime may be dropped here.
    bool OnDragOver(const QMimeData* mime) const;
    // Adds what mime names; false, and nothing changes, when it names nothing
    // of the analysis shown.
    bool OnDrop(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCapacityView* m_List;
    CFrameHost* m_Host;
};
