// CDirTreeView: items, selection, expansion, history steps and the drag.
// The commands and the context menu are in DirTreeViewCommands.cpp.
#include "views/DirTreeView.h"

#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "views/DirTreeModel.h"
#include "views/OleDataSourceEx.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Draws the label and, after it, the grey count of [Option2] FolderTreeInfo.
// Only the label is highlighted: the count is a note beside the name, not part of it.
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

// The selection marks the label alone, not the indentation and the icon, so
// that it looks the same in every style (styles differ in this).
class CLabelSelectionStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ItemView_ShowDecorationSelected)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

CDirTreeView::CDirTreeView(QWidget* parent)
    : CLazyTreeView(parent, GetIniData()), m_Model(new CDirTreeModel(this)) {
    setObjectName(QStringLiteral("CDirTreeView"));
    SetLazyModel(m_Model);
    setItemDelegate(new CDirTreeDelegate(this));
    auto* style = new CLabelSelectionStyle;
    style->setParent(this);
    setStyle(style);
    setAllColumnsShowFocus(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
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

QString CDirTreeView::GetItemPath(HTREEITEM item) const {
    const CItemFolder* folder = m_Model->GetFolder(item);
    return folder ? folder->GetFullPath() : QString();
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

LPARAM CDirTreeView::NodeParam(HTREEITEM item) const {
    CItemFolder* folder = m_Model->GetFolder(item);
    return folder ? ToLParam(folder) : 0;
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

HTREEITEM CDirTreeView::SelectFolder(CItemFolder* folder) {
    return m_Root ? SelectNode(*m_Model, folder, false) : 0;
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
    if (const HTREEITEM item = m_Model->GetItem(folder)) {
        RemoveItem(item);
        return;
    }
    // It had none, its folder never opened: that folder may have no subfolder left.
    if (folder && folder->m_Parent)
        m_Model->ChildrenChanged(m_Model->GetItem(folder->m_Parent));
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

// --- Mouse and drag ---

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

bool CDirTreeView::IsEditableTree() const {
    // Not for an analysis opened from a file or a comparison result, and not
    // while the name filter shows its mirror.
    if (m_FrameHost && !IsTreeEditableMode(m_FrameHost->CurrentMode()))
        return false;
    return m_Root && !m_Root->m_RootFolder->IsMirror();
}
