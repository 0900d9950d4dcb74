/*
 * Ties the owner-data list to the analysis tree for lists of folders and files: it loads the
 * number format, starts drags of nodes and adds external tools to the context menu. A drag begins
 * in startDrag, which asks CanDrag, lets GetDragData fill three lists and hands them to RunDrag;
 * all three steps are virtual. m_FrameHost and m_IniData may both be null and are tested before
 * use.
 */
#include "views/BaseDirFileView.h"

#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "views/ColumnSets.h"
#include "views/ExternalTools.h"
#include "views/OleDataSourceEx.h"

CBaseDirFileView::CBaseDirFileView(QWidget* parent, CIniData* settings)
    : COwnerDataListView(parent, settings) {
    // The same ids in the folder list and the file list (each binds itself;
    // this is for a list that binds only its record).
    static_assert(int(COL_DIR_GRAPH) == COL_FILE_GRAPH && int(COL_DIR_SIZE) == COL_FILE_SIZE &&
                  int(COL_DIR_DISKSIZE) == COL_FILE_DISKSIZE);
    // The folder ids serve file lists too, because the assertion above stops the build if the two
    // sets drift apart.
    Bind({.graphColumn = COL_DIR_GRAPH, .sizeColumn = COL_DIR_SIZE, .diskSizeColumn = COL_DIR_DISKSIZE});
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

// The unit and grouping are copied first, so they are in place when the base sets the list up.
void CBaseDirFileView::OnInitialUpdate() {
    if (m_IniData) {
        m_SizeUnit = m_IniData->m_SizeDisp;
        m_Grouping = m_IniData->m_FigureEnd;
    }
    COwnerDataListView::OnInitialUpdate();
}

void CBaseDirFileView::SetPercentBase(int base) {
    m_PercentBase = base;
    InvalidateColumnWidths();
    RedrawItems();
}

void CBaseDirFileView::GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                                   std::vector<CItemFile*>&) {}

bool CBaseDirFileView::CanDrag() {
    return GetSelectedCount() > 0;
}

void CBaseDirFileView::RunDrag(std::vector<CItemFolder*>& folders, std::vector<CItemFolder*>& folderFiles,
                               std::vector<CItemFile*>& files) {
    COleDataSourceEx data;
    data.m_Folders = folders;
    data.m_FolderFiles = folderFiles;
    data.m_Files = files;
    DoDragDrop(this, data);
}

bool CBaseDirFileView::HasToolTip(int columnId) const {
    return columnId == 0;
}

bool CBaseDirFileView::IsEditableMode() const {
    return !m_FrameHost || IsTreeEditableMode(m_FrameHost->CurrentMode());
}

void CBaseDirFileView::InsertRecordColumns(int columnSet, Qt::Alignment (*alignment)(int id)) {
    InsertRecordColumns(GetColumnSetTitles(columnSet), alignment);
}

void CBaseDirFileView::TrackContextMenu(unsigned menuId, const QStringList& titles,
                                        const QStringList& commands, const QPoint& globalPos) {
    // The callback borrows titles and commands by reference, so it may run only during this call.
    // Without a router the menu gets no tools.
    COwnerDataListView::TrackContextMenu(menuId, globalPos, [this, &titles, &commands](QMenu* menu) {
        if (CCommandRouter* router = CCommandRouter::ForWindow(this))
            InsertExternalToolItems(*router, FindExternalToolsMenu(menu), titles, commands);
    });
}

// Replaces Qt's own drag, so no item-model data is built.
void CBaseDirFileView::startDrag(Qt::DropActions) {
    if (!CanDrag())
        return;
    std::vector<CItemFolder*> folders, folderFiles;
    std::vector<CItemFile*> files;
    GetDragData(folders, folderFiles, files);
    RunDrag(folders, folderFiles, files);
}
