#include "views/DirInfoView.h"

CDirInfoView::CDirInfoView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("CDirInfoView"));
    setRootIsDecorated(false);
}

CDirInfoView::~CDirInfoView() = default;

void CDirInfoView::SetFolder(CItemFolder* folder) {
    m_Folder = folder;
}

void CDirInfoView::SelectFolder(CItemFolder* child) {
    Q_UNUSED(child); // no rows yet
}

void CDirInfoView::DeleteFocusedItem() {
    // No rows yet, so no row holds the folder.
}

void CDirInfoView::DeleteAllItems() {
    m_Folder = nullptr;
}
