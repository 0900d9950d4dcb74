#include "views/DirTreeView.h"

#include "framework/UserMessages.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"

#include <QHeaderView>
#include <QStandardItemModel>

CDirTreeView::CDirTreeView(QWidget* parent) : QTreeView(parent), m_Model(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("CDirTreeView"));
    setModel(m_Model);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CDirTreeView::~CDirTreeView() = default;

void CDirTreeView::SetRoot(CItemRoot* root) {
    DeleteAllItems();
    m_Root = root;
    if (!root || !root->m_RootFolder)
        return;
    auto* item = new QStandardItem(root->m_RootFolder->GetName());
    m_Model->appendRow(item);
    setCurrentIndex(item->index());
    Select(root->m_RootFolder);
}

void CDirTreeView::SelectFolder(CItemFolder* folder) {
    if (m_Root && folder)
        Select(folder);
}

void CDirTreeView::DeleteAllItems() {
    m_Model->clear();
    m_Root = nullptr;
    m_Selected = nullptr;
}

void CDirTreeView::DeleteSelectedItem() {
    if (m_Selected)
        Select(m_Selected->m_Parent);
}

void CDirTreeView::DeleteChildItem(CItemFolder* folder) {
    // Only the top folder has a row here; a child has none to remove. The
    // selection never points below the selected folder.
    Q_UNUSED(folder);
}

void CDirTreeView::RefreshSelectedItem() {
    if (m_Selected)
        Select(m_Selected);
}

void CDirTreeView::Select(CItemFolder* folder) {
    m_Selected = folder;
    if (folder)
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 0, ToLParam(folder));
}
