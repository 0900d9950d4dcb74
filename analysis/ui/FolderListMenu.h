#pragma once
// What the folder-ranking and empty-folder lists share beyond their list
// base: the context menu of a folder list with the folder tools in its
// "外部ツール".
//
// UI thread only.
#include <QPoint>

class COwnerDataListView;

// The context menu menuId (its first sub-menu) of list at globalPos, its
// commands going to list, the folder tools of the settings in its "外部ツール";
// defaultId its default item (0 for none).
void TrackFolderListMenu(COwnerDataListView* list, unsigned menuId, unsigned defaultId,
                         const QPoint& globalPos);
