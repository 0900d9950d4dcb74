/*
 * Shows the bookmarks of m_Kind as rows that can be sorted, deleted and opened, and writes the
 * result back only when the dialog is accepted. Fill gives each row the index of its bookmark, and
 * sorting and deletion move or remove rows without touching m_Kind. accept then passes the
 * remaining indexes, in row order, to Replace. Setup waits for the first show, since it needs
 * m_Kind and m_Settings, which the constructor does not take. Size and sort direction are stored
 * in done, whichever way the dialog closes.
 */
#include "views/BookListDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/HeaderSortArrow.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "res/StringTable.h"
#include "views/Bookmark.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kIconBookmarkList = 396;
constexpr unsigned IDS_FOLDER_COLUMN = 247; // "ﾌｫﾙﾀﾞ"
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 315, kTemplateHeight = 241;
// Holds the index that the row's bookmark had when Fill ran. Sorting and deleting rows leave it
// unchanged, so it stays a valid argument for m_Kind until Replace is called.
constexpr int kEntryRole = Qt::UserRole;

int EntryOf(const QTreeWidgetItem* item) {
    return item->data(0, kEntryRole).toInt();
}

} // namespace

CBookListDlg::CBookListDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Layout(std::make_unique<CDlgLayout>()) {
    BuildControls();
}

CBookListDlg::~CBookListDlg() = default;

void CBookListDlg::BuildControls() {
    setWindowTitle(QStringLiteral("ブックマーク一覧"));
    setWindowIcon(LoadIconRes(kIconBookmarkList));
    m_List = SetControlId(new QTreeWidget(this), IDC_LIST);
    m_List->setColumnCount(1);
    m_List->setHeaderLabels({LoadResString(IDS_FOLDER_COLUMN)});
    m_List->setRootIsDecorated(false);
    m_List->setItemsExpandable(false);
    m_List->setUniformRowHeights(true);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setAllColumnsShowFocus(true);
    m_List->setSortingEnabled(false); // the dialog sorts by the header's arrow itself
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setTextElideMode(Qt::ElideNone);
    QHeaderView* header = m_List->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    // The column keeps the width that Fill measures from its contents; long paths are reached by
    // scrolling, as nothing is elided.
    header->setStretchLastSection(false);

    m_Open = SetControlId(new QPushButton(QStringLiteral("開く"), this), IDC_OPEN);
    m_Delete = SetControlId(new QPushButton(QStringLiteral("削除"), this), IDC_DELETE);
    m_DeleteAll = SetControlId(new QPushButton(QStringLiteral("すべて削除"), this), IDC_DELETE_ALL);
    const COkCancel okCancel = MakeOkCancel(this);
    m_Ok = okCancel.ok;
    m_Cancel = okCancel.cancel;
    // "開く" is the default button, as the template has it.
    m_Ok->setDefault(false);
    m_Ok->setAutoDefault(false);
    m_Open->setDefault(true);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would take
    // Enter away from the open button.
    for (QPushButton* b : {m_Delete, m_DeleteAll})
        b->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_List, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_Open, m_Delete, m_DeleteAll})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    if (auto* grip = findChild<QSizeGrip*>())
        SetControlId(grip, IDC_SIZE_GRIP);

    // The dialog's keys come before the list's own.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, this);
    // The shortcut does not pass through the button, so it has to respect the button's disabled
    // state itself.
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (m_Delete->isEnabled())
            OnDelete();
    });
    auto* selectAll = new QShortcut(QKeySequence::SelectAll, this);
    connect(selectAll, &QShortcut::activated, m_List, &QTreeWidget::selectAll);
    connect(m_Open, &QPushButton::clicked, this, &CBookListDlg::OnOpen);
    connect(m_Delete, &QPushButton::clicked, this, &CBookListDlg::OnDelete);
    connect(m_DeleteAll, &QPushButton::clicked, this, &CBookListDlg::OnDeleteAll);
    connect(header, &QHeaderView::sectionClicked, this, &CBookListDlg::OnHeaderItemClick);
    // A double click with Ctrl held can leave no row or several rows selected; only a single
    // selected row is opened.
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_List->selectedItems().size() == 1)
            OnOpen();
    });
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CBookListDlg::UpdateButtons);
}

void CBookListDlg::showEvent(QShowEvent* event) {
    // The flag keeps a later show from filling the list again, which would bring back rows the
    // user had deleted. It also tells done that there is a real size to save.
    if (!m_Initialized) {
        m_Initialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// The order matters. The template size is set before the layout is initialized and the saved size
// applied after it. The arrow is set before Fill, because SortRows reads the direction from the
// header, and the font is requested before Fill measures the column.
void CBookListDlg::OnInitDialog() {
    m_IniData = m_Settings ? m_Settings : GetIniData();
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    if (m_IniData)
        m_Layout->RestoreSize(m_IniData->m_BookListDlgWidth, m_IniData->m_BookListDlgHeight);
    // Ascending is the default when there is no settings object.
    const bool ascending = !m_IniData || m_IniData->m_BookListDlgSortAsc != 0;
    SetHeaderSortArrow(m_List->header(), 0, ascending ? HDF_SORTUP : HDF_SORTDOWN);
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    Fill();
}

void CBookListDlg::Fill() {
    m_List->clear();
    const int count = m_Kind ? m_Kind->GetCount() : 0;
    QList<QTreeWidgetItem*> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto* item = new QTreeWidgetItem(QStringList{m_Kind->GetPath(i)});
        item->setData(0, kEntryRole, i);
        items.append(item);
    }
    m_List->addTopLevelItems(items);
    SortRows();
    m_List->resizeColumnToContents(0); // the texts and the title
    // NoUpdate makes the first row current for the keyboard without selecting it, so the open and
    // delete buttons start disabled.
    if (m_List->topLevelItemCount() > 0)
        m_List->setCurrentItem(m_List->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    UpdateButtons();
}

// The result carries both the new order and the deletions. If four bookmarks are sorted as 2, 0,
// 3, 1 and the row of entry 0 is deleted, it is {2, 3, 1}.
std::vector<int> CBookListDlg::RowEntries() const {
    std::vector<int> rows;
    rows.reserve(size_t(m_List->topLevelItemCount()));
    for (int r = 0; r < m_List->topLevelItemCount(); ++r)
        rows.push_back(EntryOf(m_List->topLevelItem(r)));
    return rows;
}

void CBookListDlg::SortRows() {
    const int arrow = GetHeaderSortArrow(m_List->header(), 0);
    if (!m_Kind || (arrow != HDF_SORTUP && arrow != HDF_SORTDOWN))
        return; // no arrow: the rows compare equal
    const bool ascending = arrow == HDF_SORTUP;
    // Taken out and put back, keeping the selection and the current row.
    const QTreeWidgetItem* current = m_List->currentItem();
    QList<QTreeWidgetItem*> items;
    while (m_List->topLevelItemCount() > 0)
        items.append(m_List->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [this, ascending](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // Compare takes bookmark indexes, not row numbers. Descending order tests c > 0 instead of
        // negating the ascending test, because std::stable_sort needs false for equal elements;
        // ties therefore keep their previous order in both directions.
        const int c = m_Kind->Compare(EntryOf(a), EntryOf(b));
        return ascending ? c < 0 : c > 0;
    });
    std::vector<bool> selected;
    for (QTreeWidgetItem* item : items)
        selected.push_back(item->isSelected());
    m_List->addTopLevelItems(items);
    for (int r = 0; r < items.size(); ++r)
        items[r]->setSelected(selected[size_t(r)]);
    for (QTreeWidgetItem* item : items)
        if (item == current)
            m_List->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

// The arrow is the only record of the direction, so it must be toggled before SortRows reads it.
void CBookListDlg::OnHeaderItemClick(int section) {
    ToggleHeaderSortArrow(m_List->header(), section, 0);
    SortRows();
}

// Deleting all depends on the row count, which the selection signal does not report, so the
// methods that remove rows call this themselves.
void CBookListDlg::UpdateButtons() {
    const bool selection = !m_List->selectedItems().isEmpty();
    m_Open->setEnabled(selection);
    m_Delete->setEnabled(selection);
    m_DeleteAll->setEnabled(m_List->topLevelItemCount() > 0);
}

void CBookListDlg::OnOpen() {
    if (!m_Kind)
        return;
    // The first selected row in row order.
    for (int r = 0; r < m_List->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = m_List->topLevelItem(r);
        if (!item->isSelected())
            continue;
        // The message must go out before accept: GetParam takes an index into the bookmarks as
        // they were at Fill, and Replace may renumber them.
        if (QWidget* main = AfxGetMainWnd(); main && main != this)
            SendWindowMessage(main, UWM_SHOW_FOLDER, 1, m_Kind->GetParam(EntryOf(item)));
        accept();
        return;
    }
}

void CBookListDlg::OnDelete() {
    // The bookmarks change only on OK.
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    // Deleting an item also takes it out of the tree. The loop runs over a separate list of
    // pointers, so the removals do not disturb it.
    for (QTreeWidgetItem* item : selected)
        delete item;
    UpdateButtons();
}

void CBookListDlg::OnDeleteAll() {
    m_List->clear();
    UpdateButtons();
}

// Opening a bookmark ends here as well, so it commits pending deletions and the row order just as
// OK does. With all rows deleted, Replace receives an empty list.
void CBookListDlg::accept() {
    if (m_Kind)
        m_Kind->Replace(RowEntries());
    QDialog::accept();
}

void CBookListDlg::done(int result) {
    // QDialog ends both accept and reject here, so cancelling discards the bookmark changes but
    // still keeps the window size and sort direction. A dialog that was never shown writes
    // nothing.
    if (m_IniData && m_Initialized) {
        m_IniData->m_BookListDlgWidth = width();
        m_IniData->m_BookListDlgHeight = height();
        const int arrow = GetHeaderSortArrow(m_List->header(), 0);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN)
            m_IniData->m_BookListDlgSortAsc = arrow == HDF_SORTUP ? 1 : 0;
    }
    QDialog::done(result);
}
