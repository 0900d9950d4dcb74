#include "views/FileInfoView.h"

CFileInfoView::CFileInfoView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("CFileInfoView"));
    setRootIsDecorated(false);
}

CFileInfoView::~CFileInfoView() = default;

void CFileInfoView::SetFolder(CItemFolder* folder) {
    m_Folder = folder;
}

void CFileInfoView::DeleteAllItems() {
    m_Folder = nullptr;
}
