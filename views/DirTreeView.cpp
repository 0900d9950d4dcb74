// CDirTreeView: items, selection, expansion, history steps and the drag.
// The commands and the context menu are in DirTreeViewCommands.cpp.
#include "views/DirTreeView.h"

#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "views/DirTreeViewModel.h"
#include "views/DragPayload.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Draws the label and, after it, the grey count of [Option2] FolderTreeInfo.
// Only the label is highlighted: the count stands outside it, as it always did.
class CDirTreeDelegate : public QStyledItemDelegate {
public:
    CDirTreeDelegate(CDirTreeView* view) : QStyledItemDelegate(view), m_View(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem label(option);
        label.rect.setWidth(
            std::min(option.rect.width(), QStyledItemDelegate::sizeHint(option, index).width()));
        QStyledItemDelegate::paint(painter, label, index);
        const QString count = CountText(index);
        if (count.isEmpty())
            return;
        const QRect rect(label.rect.right() + 1, option.rect.top(), option.rect.right() - label.rect.right(),
                         option.rect.height());
        painter->save();
        painter->setFont(option.font);
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString count = CountText(index);
        if (!count.isEmpty())
            size.rwidth() += option.fontMetrics.horizontalAdvance(count) + 2;
        return size;
    }

private:
    QString CountText(const QModelIndex& index) const {
        const int info = m_View->m_Settings ? m_View->m_Settings->m_FolderTreeInfo : 1;
        return m_View->Model()->GetCountText(index, info);
    }

    CDirTreeView* m_View;
};

// The selection marks the label alone, not the indentation and the icon, as
// the tree always showed it (styles differ in this).
class CLabelSelectionStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ItemView_ShowDecorationSelected)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The wait cursor and no repaint while the tree is rebuilt.
class CTreeBusy {
public:
    explicit CTreeBusy(QWidget* tree) : m_Tree(tree), m_Updates(tree->updatesEnabled()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_Tree->setUpdatesEnabled(false);
    }
    ~CTreeBusy() {
        m_Tree->setUpdatesEnabled(m_Updates);
        QApplication::restoreOverrideCursor();
    }
    CTreeBusy(const CTreeBusy&) = delete;
    CTreeBusy& operator=(const CTreeBusy&) = delete;

private:
    QWidget* m_Tree;
    bool m_Updates;
};

} // namespace

CDirTreeView::CDirTreeView(QWidget* parent)
    : QTreeView(parent), m_Settings(GetIniData()), m_History(std::make_unique<CHistoryOperation>()),
      m_Model(new CDirTreeModel(this)) {
    setObjectName(QStringLiteral("CDirTreeView"));
    setModel(m_Model);
    setItemDelegate(new CDirTreeDelegate(this));
    auto* style = new CLabelSelectionStyle;
    style->setParent(this);
    setStyle(style);
    setHeaderHidden(true);
    setUniformRowHeights(true); // a 100,000-folder level lays out without measuring each row
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setAllColumnsShowFocus(false);
    setExpandsOnDoubleClick(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setFrameShape(QFrame::StyledPanel);
    // Long names scroll sideways instead of being cut at the pane's edge.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(this, &QTreeView::collapsed, this, &CDirTreeView::OnCollapsed);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_Scrolling)
            m_KeepInView = QPersistentModelIndex();
    });
    MapCommands();
}

CDirTreeView::~CDirTreeView() {
    // The folders may be freed already: forget the items without reading them.
    ++m_Quiet;
    m_Model->Reset(nullptr);
}

// --- Items and handles ---

HTREEITEM CDirTreeView::GetFolderItem(const CItemFolder* folder) const {
    return m_Model->GetItem(folder);
}

CItemFolder* CDirTreeView::GetItemFolder(HTREEITEM item) const {
    return m_Model->GetFolder(item);
}

bool CDirTreeView::IsLiveItem(HTREEITEM item) const {
    return m_Model->IsLive(item);
}

QString CDirTreeView::GetItemPath(HTREEITEM item) const {
    const CItemFolder* folder = m_Model->GetFolder(item);
    return folder ? folder->GetFullPath() : QString();
}

HTREEITEM CDirTreeView::GetSelectedItem() const {
    return m_Model->GetItem(selectionModel()->currentIndex());
}

CItemFolder* CDirTreeView::GetSelectedFolder() const {
    return m_Model->GetFolder(GetSelectedItem());
}

// --- Showing an analysis ---

void CDirTreeView::SetRoot(CItemRoot* root) {
    CTreeBusy busy(this);
    ++m_Quiet;
    m_Root = root && root->m_RootFolder ? root : nullptr;
    m_Model->Reset(m_Root ? m_Root->m_RootFolder : nullptr);
    --m_Quiet;
    if (const HTREEITEM top = m_Model->GetTopItem()) {
        Expand(top);
        Select(top);
    }
}

void CDirTreeView::DeleteAllItems() {
    ++m_Quiet;
    m_Root = nullptr;
    m_Model->Reset(nullptr);
    --m_Quiet;
}

// --- Selection ---

void CDirTreeView::OnCurrentChanged(const QModelIndex& current) {
    if (m_Quiet)
        return;
    const HTREEITEM item = m_Model->GetItem(current);
    CItemFolder* folder = m_Model->GetFolder(item);
    if (!folder)
        return;
    SendWindowMessage(window(), UWM_SHOW_FOLDER, 0, ToLParam(folder));
    // The frame's handler may have changed the tree; a dead item is not kept.
    if (!m_Navigating && m_Model->IsLive(item))
        m_History->Add(item, *this);
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->RequestUpdate();
}

void CDirTreeView::Select(HTREEITEM item) {
    const QModelIndex index = m_Model->GetIndex(item);
    if (!index.isValid())
        return;
    setCurrentIndex(index); // reports through OnCurrentChanged when it is a change
    KeepInView(index);
}

void CDirTreeView::KeepInView(const QModelIndex& index) {
    m_KeepInView = index;
    const QScopedValueRollback<bool> ours(m_Scrolling, true);
    scrollTo(index);
}

void CDirTreeView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    if (m_KeepInView.isValid() && m_KeepInView == currentIndex()) {
        const QScopedValueRollback<bool> ours(m_Scrolling, true);
        scrollTo(m_KeepInView);
    }
}

bool CDirTreeView::SelectItem(HTREEITEM item) {
    if (!m_Model->IsLive(item))
        return false;
    ++m_Navigating;
    Select(item);
    --m_Navigating;
    return true;
}

HTREEITEM CDirTreeView::SelectFolder(CItemFolder* folder) {
    if (!folder || !m_Root)
        return 0;
    if (const HTREEITEM item = m_Model->GetItem(folder)) {
        Select(item);
        return item;
    }
    // The chain up to the nearest folder with an item; a folder of another
    // tree never reaches one and selects nothing.
    std::vector<CItemFolder*> chain;
    CItemFolder* ancestor = folder;
    for (; ancestor && !m_Model->GetItem(ancestor); ancestor = ancestor->m_Parent)
        chain.push_back(ancestor);
    if (!ancestor)
        return 0;
    chain.push_back(ancestor);
    // Down from that ancestor: each expanded (which makes the next one's
    // item) and selected in turn.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const HTREEITEM item = m_Model->GetItem(*it);
        if (!item)
            return 0; // not among its parent's subfolders
        Expand(item);
        Select(item);
    }
    const HTREEITEM item = m_Model->GetItem(folder);
    Select(item);
    return item;
}

HTREEITEM CDirTreeView::NeighbourOf(HTREEITEM item) const {
    const HTREEITEM parent = m_Model->GetParent(item);
    if (!parent)
        return 0;
    const std::vector<HTREEITEM> siblings = m_Model->GetChildren(parent);
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    if (it == siblings.end())
        return parent;
    if (it + 1 != siblings.end())
        return *(it + 1);
    if (it != siblings.begin())
        return *(it - 1);
    return parent;
}

void CDirTreeView::SelectOutside(HTREEITEM item) {
    const HTREEITEM selected = GetSelectedItem();
    if (selected != item && !m_Model->IsBelow(selected, item))
        return;
    if (const HTREEITEM next = NeighbourOf(item))
        Select(next);
}

void CDirTreeView::OnCollapsed(const QModelIndex& index) {
    // A selection hidden by the collapse moves up to the collapsed folder.
    const HTREEITEM item = m_Model->GetItem(index);
    if (m_Model->IsBelow(GetSelectedItem(), item))
        Select(item);
}

// --- Removing and refreshing items ---

void CDirTreeView::RemoveItem(HTREEITEM item) {
    if (!item)
        return;
    if (item == m_Model->GetTopItem()) {
        DeleteAllItems();
        return;
    }
    SelectOutside(item);
    m_Model->RemoveItem(item);
}

void CDirTreeView::DeleteSelectedItem() {
    RemoveItem(GetSelectedItem());
}

void CDirTreeView::DeleteChildItem(CItemFolder* folder) {
    // Wherever its item is: the folder is about to be freed.
    RemoveItem(m_Model->GetItem(folder));
}

void CDirTreeView::PrepareRefresh(CItemFolder* folder) {
    const HTREEITEM item = m_Model->GetItem(folder);
    if (!item)
        return;
    if (m_Model->IsBelow(GetSelectedItem(), item))
        SelectItem(item);
    m_Model->FreezeItem(item);
}

void CDirTreeView::RefreshSelectedItem() {
    const HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    CTreeBusy busy(this);
    // The model's own reselection while the old item goes is not reported:
    // the fresh item is selected right after.
    ++m_Quiet;
    const HTREEITEM fresh = m_Model->ReplaceItem(item);
    --m_Quiet;
    Select(fresh);
}

void CDirTreeView::RefreshFolderItem(CItemFolder* folder) {
    const HTREEITEM item = m_Model->GetItem(folder);
    if (!folder || item == GetSelectedItem()) {
        RefreshSelectedItem();
        return;
    }
    if (item) {
        CTreeBusy busy(this);
        ++m_Quiet;
        m_Model->ReplaceItem(item);
        --m_Quiet;
    }
    if (CItemFolder* shown = GetSelectedFolder())
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 0, ToLParam(shown));
}

// --- Expanding ---

void CDirTreeView::Expand(HTREEITEM item) {
    m_Model->MakeChildren(item);
    expand(m_Model->GetIndex(item));
}

void CDirTreeView::WalkBranch(HTREEITEM item, const std::function<void(HTREEITEM)>& visit) {
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        const HTREEITEM h = pending.back();
        pending.pop_back();
        visit(h);
        for (HTREEITEM child : m_Model->GetChildren(h))
            pending.push_back(child);
    }
}

void CDirTreeView::ExpandBranch(HTREEITEM item) {
    // Every item of the branch first, then one expansion and one layout.
    WalkBranch(item, [this](HTREEITEM h) { m_Model->MakeChildren(h); });
    expandRecursively(m_Model->GetIndex(item));
}

void CDirTreeView::CollapseBranch(HTREEITEM item) {
    // The top of the branch first: its descendants are then hidden and
    // collapse without a layout each.
    WalkBranch(item, [this](HTREEITEM h) { collapse(m_Model->GetIndex(h)); });
}

void CDirTreeView::ApplyToSelectedBranch(void (CDirTreeView::*apply)(HTREEITEM)) {
    const HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    {
        CTreeBusy busy(this);
        (this->*apply)(item);
    }
    KeepInView(m_Model->GetIndex(item));
}

void CDirTreeView::ExpandAll() {
    ApplyToSelectedBranch(&CDirTreeView::ExpandBranch);
}

void CDirTreeView::CollapseAll() {
    ApplyToSelectedBranch(&CDirTreeView::CollapseBranch);
}

// --- History steps ---

void CDirTreeView::GoBack() {
    if (const HTREEITEM item = m_History->Back(*this, 1))
        SelectItem(item);
}

void CDirTreeView::GoForward() {
    if (const HTREEITEM item = m_History->Forward(*this, 1))
        SelectItem(item);
}

// --- Keys, mouse and drag ---

void CDirTreeView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Enter opens or closes the selected folder.
        const HTREEITEM item = GetSelectedItem();
        if (item) {
            if (isExpanded(m_Model->GetIndex(item)))
                collapse(m_Model->GetIndex(item));
            else
                Expand(item);
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CDirTreeView::mousePressEvent(QMouseEvent* event) {
    m_Pressed = indexAt(event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

void CDirTreeView::startDrag(Qt::DropActions) {
    OnBeginDrag(m_Pressed.isValid() ? QModelIndex(m_Pressed) : currentIndex());
}

bool CDirTreeView::OnBeginDrag(const QModelIndex& index) {
    CItemFolder* folder = m_Model->GetFolder(index);
    if (!folder || folder->m_FileCount.load(std::memory_order_relaxed) == 0)
        return false; // nothing below it to add anywhere
    COleDataSourceEx data;
    data.m_Folders.push_back(folder);
    return DoDragDrop(this, data);
}

void CDirTreeView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on an item selects it first: the menu always works on the
    // selected folder. Elsewhere it works on the selection already there.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (const HTREEITEM item = m_Model->GetItem(index))
            Select(item);
        ShowContextMenu(event->globalPos());
    } else {
        const QModelIndex current = currentIndex();
        const QRect rect = visualRect(current);
        ShowContextMenu(viewport()->mapToGlobal(current.isValid() ? rect.center() : QPoint(0, 0)));
    }
    event->accept();
}

bool CDirTreeView::IsEditableTree() const {
    // Not for an analysis opened from a file or a comparison result, and not
    // while the name filter shows its mirror.
    if (m_FrameHost && !IsTreeEditableMode(m_FrameHost->CurrentMode()))
        return false;
    return m_Root && !m_Root->m_RootFolder->IsMirror();
}
