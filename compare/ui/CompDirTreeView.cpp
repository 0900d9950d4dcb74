#include "compare/ui/CompDirTreeView.h"

#include "compare/ui/CompPropertyFolderDlg.h"

#include "compare/CompareItemFolder.h"
#include "compare/CompareItemRoot.h"
#include "compare/ui/CompDirTreeModel.h"
#include "framework/CommandRouter.h"
#include "framework/FrameHost.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/globalhelper_ui.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

constexpr unsigned IDS_FOLDER_NOT_FOUND = 283; // "指定されたフォルダ(%s)が存在しません。"

bool IsSourceCommand(unsigned id) {
    return id == ID_EDIT_COPY_FULL_PATH_SOURCE || id == ID_TOOL_EXPLORER_SOURCE ||
           id == ID_TOOL_COMMAND_PROMPT_SOURCE;
}

const CItemFolder* SideOf(const CCompareItemFolder* pair, bool source) {
    return pair ? (source ? pair->m_Source : pair->m_Target) : nullptr;
}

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

CCompDirTreeView::CCompDirTreeView(QWidget* parent, CIniData* settings)
    : QTreeView(parent), m_Settings(settings ? settings : GetIniData()),
      m_History(std::make_unique<CHistoryOperation>()), m_Model(new CCompDirTreeModel(m_Settings, this)) {
    setObjectName(QStringLiteral("CCompDirTreeView"));
    setModel(m_Model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
    setExpandsOnDoubleClick(true);
    setDragEnabled(false);
    setFrameShape(QFrame::StyledPanel);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(this, &QTreeView::collapsed, this, &CCompDirTreeView::OnCollapsed);
    MapCommands();
}

CCompDirTreeView::~CCompDirTreeView() {
    // The pairs may be freed already: forget the items without reading them.
    ++m_Quiet;
    m_Model->Reset(nullptr);
}

// --- Items ---

bool CCompDirTreeView::IsLiveItem(HTREEITEM item) const {
    return m_Model->IsLive(item);
}

QString CCompDirTreeView::GetItemPath(HTREEITEM item) const {
    const CCompareItemFolder* pair = m_Model->GetPair(item);
    return pair ? pair->GetFullPath() : QString();
}

HTREEITEM CCompDirTreeView::GetSelectedItem() const {
    return m_Model->GetItem(selectionModel()->currentIndex());
}

CCompareItemFolder* CCompDirTreeView::GetSelectedFolder() const {
    return m_Model->GetPair(GetSelectedItem());
}

// --- Showing a comparison ---

void CCompDirTreeView::SetRoot(CCompareItemRoot* root) {
    {
        CTreeBusy busy(this);
        ++m_Quiet;
        m_Model->Reset(root ? root->m_RootFolder : nullptr);
        --m_Quiet;
    }
    // An ordinary selection: the frame is told and the history has its first entry.
    if (const HTREEITEM top = m_Model->GetTopItem()) {
        Expand(top);
        Select(top);
    }
}

void CCompDirTreeView::DeleteAllItems() {
    ++m_Quiet;
    m_Model->Reset(nullptr);
    --m_Quiet;
}

// --- Selection ---

void CCompDirTreeView::OnCurrentChanged(const QModelIndex& current) {
    if (m_Quiet)
        return;
    const HTREEITEM item = m_Model->GetItem(current);
    CCompareItemFolder* pair = m_Model->GetPair(item);
    if (!pair)
        return;
    SendWindowMessage(window(), UWM_SHOW_FOLDER, 0, ToLParam(pair));
    if (!m_Navigating && m_Model->IsLive(item))
        m_History->Add(item, *this);
    if (CCommandRouter* router = CCommandRouter::ForWindow(this))
        router->RequestUpdate();
}

void CCompDirTreeView::Select(HTREEITEM item) {
    const QModelIndex index = m_Model->GetIndex(item);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

bool CCompDirTreeView::SelectItem(HTREEITEM item) {
    if (!m_Model->IsLive(item))
        return false;
    ++m_Navigating;
    Select(item);
    --m_Navigating;
    return true;
}

HTREEITEM CCompDirTreeView::SelectFolder(CCompareItemFolder* pair) {
    if (!pair)
        return 0;
    if (const HTREEITEM item = m_Model->GetItem(pair)) {
        Expand(item);
        Select(item);
        return item;
    }
    // The chain up to the nearest pair with an item, then down from there:
    // each expanded (which makes the next one's item) and selected in turn.
    std::vector<CCompareItemFolder*> chain;
    CCompareItemFolder* ancestor = pair;
    for (; ancestor && !m_Model->GetItem(ancestor); ancestor = ancestor->m_Parent)
        chain.push_back(ancestor);
    if (!ancestor)
        return 0; // a pair of another comparison
    chain.push_back(ancestor);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const HTREEITEM item = m_Model->GetItem(*it);
        if (!item)
            return 0;
        Expand(item);
        Select(item);
    }
    const HTREEITEM item = m_Model->GetItem(pair);
    Select(item);
    return item;
}

void CCompDirTreeView::OnCollapsed(const QModelIndex& index) {
    // A selection hidden by the collapse moves up to the collapsed pair.
    const HTREEITEM item = m_Model->GetItem(index);
    if (m_Model->IsBelow(GetSelectedItem(), item))
        Select(item);
}

// --- Expanding ---

void CCompDirTreeView::Expand(HTREEITEM item) {
    m_Model->MakeChildren(item);
    expand(m_Model->GetIndex(item));
}

void CCompDirTreeView::WalkBranch(HTREEITEM item, const std::function<void(HTREEITEM)>& visit) {
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        const HTREEITEM h = pending.back();
        pending.pop_back();
        visit(h);
        for (HTREEITEM child : m_Model->GetChildren(h))
            pending.push_back(child);
    }
}

void CCompDirTreeView::ApplyToSelectedBranch(bool expandAll) {
    const HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    {
        CTreeBusy busy(this);
        if (expandAll) {
            WalkBranch(item, [this](HTREEITEM h) { m_Model->MakeChildren(h); });
            expandRecursively(m_Model->GetIndex(item));
        } else {
            WalkBranch(item, [this](HTREEITEM h) { collapse(m_Model->GetIndex(h)); });
        }
    }
    scrollTo(m_Model->GetIndex(item));
}

void CCompDirTreeView::ExpandAll() {
    ApplyToSelectedBranch(true);
}

void CCompDirTreeView::CollapseAll() {
    ApplyToSelectedBranch(false);
}

// --- History steps ---

void CCompDirTreeView::GoBack() {
    if (const HTREEITEM item = m_History->Back(*this, 1))
        SelectItem(item);
}

void CCompDirTreeView::GoForward() {
    if (const HTREEITEM item = m_History->Forward(*this, 1))
        SelectItem(item);
}

// --- Keys and the context menu ---

void CCompDirTreeView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Enter opens or closes the selected pair.
        if (const HTREEITEM item = GetSelectedItem()) {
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

void CCompDirTreeView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on an item selects it first (an ordinary selection).
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (const HTREEITEM item = m_Model->GetItem(index))
            Select(item);
        ShowContextMenu(event->globalPos());
    } else {
        const QModelIndex current = currentIndex();
        ShowContextMenu(viewport()->mapToGlobal(current.isValid() ? visualRect(current).center() : QPoint()));
    }
    event->accept();
}

void CCompDirTreeView::ShowContextMenu(const QPoint& globalPos) {
    CCommandRouter* router = CCommandRouter::ForWindow(this);
    if (!router)
        return;
    setFocus(Qt::PopupFocusReason);
    router->SetActiveView(this);
    router->TrackPopupMenu(IDR_POPUP_COMP_TREE, 0, globalPos);
}

// --- Commands ---

void CCompDirTreeView::MapCommands() {
    MapCommand(ID_VIEW_EXPAND_ALL, this, &CCompDirTreeView::ExpandAll);
    MapUpdateUI(ID_VIEW_EXPAND_ALL, this, &CCompDirTreeView::OnUpdateSelection);
    MapCommand(ID_VIEW_COLLAPSE_ALL, this, &CCompDirTreeView::CollapseAll);
    MapUpdateUI(ID_VIEW_COLLAPSE_ALL, this, &CCompDirTreeView::OnUpdateSelection);
    MapCommand(ID_FAVORITE_ADD, this, &CCompDirTreeView::OnFavoriteAdd);
    MapUpdateUI(ID_FAVORITE_ADD, this, &CCompDirTreeView::OnUpdateFavoriteAdd);
    MapCommand(ID_EDIT_COPY_NAME, this, &CCompDirTreeView::OnCopyName);
    MapUpdateUI(ID_EDIT_COPY_NAME, this, &CCompDirTreeView::OnUpdateFocusSelection);
    for (unsigned id : {ID_EDIT_COPY_FULL_PATH_SOURCE, ID_EDIT_COPY_FULL_PATH_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirTreeView::OnCopyFullPath);
        MapUpdateUI(id, this, &CCompDirTreeView::OnUpdateSide);
    }
    for (unsigned id : {ID_TOOL_EXPLORER_SOURCE, ID_TOOL_EXPLORER_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirTreeView::OnExplorer);
        MapUpdateUI(id, this, &CCompDirTreeView::OnUpdateSide);
    }
    // The prompt is offered for either side; it does nothing for a missing one.
    for (unsigned id : {ID_TOOL_COMMAND_PROMPT_SOURCE, ID_TOOL_COMMAND_PROMPT_TARGET}) {
        MapCommandRange(id, id, this, &CCompDirTreeView::OnCommandPrompt);
        MapUpdateUI(id, this, &CCompDirTreeView::OnUpdateFocusSelection);
    }
    MapCommand(ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, [this](unsigned) {
        if (CCompareItemFolder* pair = FocusedSelection()) {
            CCompPropertyFolderDlg dlg(this);
            dlg.m_pFolder = pair;
            dlg.exec();
        }
    });
    MapUpdateUI(ID_FILE_PROPERTIES, this, &CCompDirTreeView::OnUpdateFocusSelection);
}

CCompareItemFolder* CCompDirTreeView::FocusedSelection() const {
    return CCommandRouter::HasCommandFocus(this) ? GetSelectedFolder() : nullptr;
}

void CCompDirTreeView::OnUpdateSelection(CCmdUI* ui) {
    ui->Enable(GetSelectedItem() != 0 && GetSelectedFolder());
}

void CCompDirTreeView::OnUpdateFocusSelection(CCmdUI* ui) {
    ui->Enable(FocusedSelection() != nullptr);
}

void CCompDirTreeView::OnUpdateSide(CCmdUI* ui) {
    ui->Enable(SideOf(FocusedSelection(), IsSourceCommand(ui->m_nID)) != nullptr);
}

void CCompDirTreeView::OnUpdateFavoriteAdd(CCmdUI* ui) {
    ui->Enable(m_FrameHost && FocusedSelection());
}

void CCompDirTreeView::OnFavoriteAdd() {
    // The current folder, the saved one for a pair only the saved analysis has.
    if (const CCompareItemFolder* pair = FocusedSelection(); pair && m_FrameHost)
        m_FrameHost->AddFavoriteFolder(pair->m_Source ? pair->m_Source : pair->m_Target);
}

void CCompDirTreeView::OnCopyName() {
    // The pair's name: the source folder's, the saved folder's for a pair
    // that only the saved analysis has.
    if (const CCompareItemFolder* pair = FocusedSelection())
        CopyTextToClipboard(pair->GetName());
}

void CCompDirTreeView::OnCopyFullPath(unsigned id) {
    if (const CItemFolder* side = SideOf(FocusedSelection(), IsSourceCommand(id)))
        CopyTextToClipboard(side->GetFullPath());
}

void CCompDirTreeView::OnExplorer(unsigned id) {
    const CItemFolder* side = SideOf(FocusedSelection(), IsSourceCommand(id));
    if (!side)
        return;
    const QString path = side->GetFullPath();
    if (!OpenExplorer(path, m_Settings ? m_Settings->m_ExplorerTree : 0, this))
        AfxMessageBox(LoadResString(IDS_FOLDER_NOT_FOUND).replace(QStringLiteral("%s"), path),
                      MB_OK | MB_ICONSTOP, this);
}

void CCompDirTreeView::OnCommandPrompt(unsigned id) {
    if (const CItemFolder* side = SideOf(FocusedSelection(), IsSourceCommand(id)))
        OpenCommandPrompt(side->GetFullPath(), this);
}
