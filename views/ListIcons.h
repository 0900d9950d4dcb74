#pragma once
// The icons of the rows of the main window's folder and file lists: a
// folder's closed icon, a file's icon by its type (or the one default file
// icon), the two special rows of the folder list ("<Files>" and the shown
// folder's own row), each with the link mark where the node is a link or a
// mount point. A selected row shows its icon at half strength (QIcon::Selected).
// Icons are made once per kind and kept. UI thread only.
#include <QIcon>
#include <QPixmap>

class CItemFile;
class CItemFolder;

QIcon GetFolderRowIcon(CItemFolder& folder);
// defaultIcon: [Option2] DefIcon, no lookup by type at all.
QIcon GetFileRowIcon(const CItemFile& file, bool defaultIcon);
QIcon GetFilesRowIcon();         // icon resource 187, the "<Files>" row
QIcon GetCurrentFolderRowIcon(); // icon resource 340, the shown folder's own row

// The shortcut mark of a link or mount point drawn into the lower left corner.
QPixmap WithLinkOverlay(QPixmap pixmap);
