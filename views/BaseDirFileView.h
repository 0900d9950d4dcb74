#pragma once
// The common base of the main window's folder list and file list, on the
// owner-data list base (framework/OwnerDataListView.h), which holds the
// columns, header, sorting, row states, tooltips, type-ahead, copy lines and
// widths. This class adds what is about the analysis tree: the columns of a
// column set (ids 1, 3 and 4 the graph and the two size columns in both
// lists), rows keeping their states in the nodes across a sort by the
// comparators (views/MainListOrder.h), the share's base, tooltips
// on the name cell only, the context menu with the external tools, the
// frame's mode for the commands that change the tree, and the start of a
// drag of nodes (views/OleDataSourceEx.h).
//
// A derived list sets, before OnInitialUpdate, what the list base asks for
// (m_ColumnInfo, its sort keys, bar colours and m_Widths) and implements the
// virtual operations of both classes.
//
// UI thread only.
#include "framework/OwnerDataListView.h"

#include <QStringList>
#include <functional>
#include <vector>

class CFrameHost;
class CIniData;
class CItemFile;
class CItemFolder;

class CBaseDirFileView : public COwnerDataListView {
    Q_OBJECT
public:
    // settings: the settings object (null: the process's, GetIniData()).
    explicit CBaseDirFileView(QWidget* parent = nullptr, CIniData* settings = nullptr);

    // The size unit and digit grouping from the settings, then the list base's.
    void OnInitialUpdate() override;

    // The base of the % and graph columns (PERDISP_*), repainted.
    void SetPercentBase(int base);

    // The main frame, whose mode the update handlers of the commands that
    // change the tree ask; set by the frame. Without it no mode disables
    // anything.
    CFrameHost* m_FrameHost = nullptr;
    int m_PercentBase = 3; // PERDISP_FOLDER_SIZE

protected:
    // --- The operations each list implements, beyond the list base's ---
    // The three lists of a drag: folders with their subtrees, folders whose
    // own files are meant, files.
    virtual void GetDragData(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                             std::vector<CItemFile*>& files);
    // Whether a drag may start: by default when a row is selected.
    virtual bool CanDrag();
    // Where a drag starts, with the lists GetDragData filled: the base runs the
    // drag of the payload (DoDragDrop).
    virtual void RunDrag(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                         std::vector<CItemFile*>& files);
    // Only the name cell has a tooltip.
    bool HasToolTip(int columnId) const override;

    // Whether the frame's mode lets the tree be changed (not an analysis opened
    // from a file, not a comparison result).
    bool IsEditableMode() const;
    // InsertColumns of a column set (views/ColumnSets.h).
    using COwnerDataListView::InsertRecordColumns;
    void InsertRecordColumns(int columnSet, Qt::Alignment (*alignment)(int id));
    // The list base's context menu with the tools of titles and commands in
    // "外部ツール".
    void TrackContextMenu(unsigned menuId, const QStringList& titles, const QStringList& commands,
                          const QPoint& globalPos);

    void startDrag(Qt::DropActions supportedActions) override;
};
