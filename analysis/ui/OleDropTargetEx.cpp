/*
 * Turns drops on the capacity window into additions to its list. An event filter on the window
 * answers drag events through OnDragOver and drops through OnDrop, which checks again, resolves
 * the payload against the analysis now shown and adds everything between one BeginAdd and EndAdd.
 */
#include "analysis/ui/OleDropTargetEx.h"

#include "analysis/ui/CapacityView.h"
#include "framework/DropAction.h"
#include "framework/FrameHost.h"
#include "framework/WaitCursor.h"
#include "model/ItemRoot.h"
#include "views/OleDataSourceEx.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

// Being a child of the window it watches, the target is deleted with it.
COleDropTargetEx::COleDropTargetEx(QWidget* window, CCapacityView* list, CFrameHost* host)
    : QObject(window), m_List(list), m_Host(host) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool COleDropTargetEx::OnDragOver(const QMimeData* mime) const {
    return m_Host && m_Host->AnalysisRoot() && !m_List->IsDetached() && HasDragPayload(mime);
}

bool COleDropTargetEx::OnDrop(const QMimeData* mime) {
    if (!OnDragOver(mime))
        return false;
    CWaitCursor wait;
    CItemRoot* root = m_Host->AnalysisRoot();
    COleDataSourceEx data;
    // The payload is resolved before BeginAdd, so a drop that names nothing here leaves the list
    // untouched.
    if (!root || !root->m_RootFolder || !ReadDragPayload(mime, *root->m_RootFolder, data))
        return false;
    m_List->BeginAdd();
    // The flag tells the two kinds of folder apart: true adds the files of the whole subtree,
    // false those of the folder itself.
    for (CItemFolder* folder : data.m_Folders)
        m_List->AddFolderFiles(folder, true);
    for (CItemFolder* folder : data.m_FolderFiles)
        m_List->AddFolderFiles(folder, false);
    for (CItemFile* file : data.m_Files)
        m_List->AddFile(file);
    m_List->EndAdd();
    return true;
}

bool COleDropTargetEx::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (OnDragOver(drag->mimeData()))
            AcceptDropAsCopy(drag);
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // OnDrop comes last because it changes the list: a source that offers neither copy nor
        // link is turned down before anything is added. The answer is copy even for a link, so the
        // source has no reason to remove its items.
        if (drop->possibleActions() & (Qt::CopyAction | Qt::LinkAction) && OnDrop(drop->mimeData()))
            AcceptDropAsCopy(drop);
        else
            drop->ignore();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
