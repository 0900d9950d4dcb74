#include "views/LazyTreeView.h"

#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "views/LazyTreeModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

CTreeBusy::CTreeBusy(QWidget* tree) : m_Tree(tree), m_Updates(tree->updatesEnabled()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_Tree->setUpdatesEnabled(false);
}

CTreeBusy::~CTreeBusy() {
    m_Tree->setUpdatesEnabled(m_Updates);
    QApplication::restoreOverrideCursor();
}

CLazyTreeView::CLazyTreeView(QWidget* parent, CIniData* settings)
    : QTreeView(parent), m_Settings(settings), m_History(std::make_unique<CHistoryOperation>()) {}

CLazyTreeView::~CLazyTreeView() = default;

void CLazyTreeView::SetLazyModel(CLazyTreeModelBase* model) {
    m_LazyModel = model;
    setModel(model);
    setHeaderHidden(true);
    setUniformRowHeights(true); // a 100,000-folder level lays out without measuring each row
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setExpandsOnDoubleClick(true);
    setFrameShape(QFrame::StyledPanel);
    // Long names scroll sideways instead of being cut at the pane's edge.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(this, &QTreeView::collapsed, this, &CLazyTreeView::OnCollapsed);
}

bool CLazyTreeView::IsLiveItem(HTREEITEM item) const {
    return m_LazyModel->IsLive(item);
}

HTREEITEM CLazyTreeView::GetSelectedItem() const {
    return m_LazyModel->GetItem(selectionModel()->currentIndex());
}

// --- Selection ---

void CLazyTreeView::OnCurrentChanged(const QModelIndex& current) {
    if (m_Quiet)
        return;
    const HTREEITEM item = m_LazyModel->GetItem(current);
    const LPARAM node = NodeParam(item);
    if (!node)
        return;
    SendWindowMessage(window(), UWM_SHOW_FOLDER, 0, node);
    // The frame's handler may have changed the tree; a dead item is not kept.
    if (!m_Navigating && m_LazyModel->IsLive(item))
        m_History->Add(item, *this);
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->RequestUpdate();
}

void CLazyTreeView::Select(HTREEITEM item) {
    const QModelIndex index = m_LazyModel->GetIndex(item);
    if (!index.isValid())
        return;
    setCurrentIndex(index); // reports through OnCurrentChanged when it is a change
    KeepInView(index);
}

bool CLazyTreeView::SelectItem(HTREEITEM item) {
    if (!m_LazyModel->IsLive(item))
        return false;
    ++m_Navigating;
    Select(item);
    --m_Navigating;
    return true;
}

void CLazyTreeView::OnCollapsed(const QModelIndex& index) {
    // A selection hidden by the collapse moves up to the collapsed node.
    const HTREEITEM item = m_LazyModel->GetItem(index);
    if (m_LazyModel->IsBelow(GetSelectedItem(), item))
        Select(item);
}

// --- Expanding ---

void CLazyTreeView::Expand(HTREEITEM item) {
    m_LazyModel->MakeChildren(item);
    expand(m_LazyModel->GetIndex(item));
}

void CLazyTreeView::WalkBranch(HTREEITEM item, const std::function<void(HTREEITEM)>& visit) {
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        const HTREEITEM h = pending.back();
        pending.pop_back();
        visit(h);
        for (HTREEITEM child : m_LazyModel->GetChildren(h))
            pending.push_back(child);
    }
}

void CLazyTreeView::ApplyToSelectedBranch(bool expandAll) {
    const HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    {
        CTreeBusy busy(this);
        if (expandAll) {
            // Every item of the branch first, then one expansion and one layout.
            WalkBranch(item, [this](HTREEITEM h) { m_LazyModel->MakeChildren(h); });
            expandRecursively(m_LazyModel->GetIndex(item));
        } else {
            // The top of the branch first: its descendants are then hidden
            // and collapse without a layout each.
            WalkBranch(item, [this](HTREEITEM h) { collapse(m_LazyModel->GetIndex(h)); });
        }
    }
    KeepInView(m_LazyModel->GetIndex(item));
}

void CLazyTreeView::ExpandAll() {
    ApplyToSelectedBranch(true);
}

void CLazyTreeView::CollapseAll() {
    ApplyToSelectedBranch(false);
}

// --- History steps ---

void CLazyTreeView::GoBack() {
    if (const HTREEITEM item = m_History->Back(*this, 1))
        SelectItem(item);
}

void CLazyTreeView::GoForward() {
    if (const HTREEITEM item = m_History->Forward(*this, 1))
        SelectItem(item);
}

// --- Keys and the context menu ---

void CLazyTreeView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Enter opens or closes the selected node.
        if (const HTREEITEM item = GetSelectedItem()) {
            if (isExpanded(m_LazyModel->GetIndex(item)))
                collapse(m_LazyModel->GetIndex(item));
            else
                Expand(item);
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CLazyTreeView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on an item selects it first (an ordinary selection): the
    // menu always works on the selected node. Elsewhere it works on the
    // selection already there.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (const HTREEITEM item = m_LazyModel->GetItem(index))
            Select(item);
        ShowContextMenu(event->globalPos());
    } else {
        const QModelIndex current = currentIndex();
        ShowContextMenu(viewport()->mapToGlobal(current.isValid() ? visualRect(current).center() : QPoint()));
    }
    event->accept();
}
