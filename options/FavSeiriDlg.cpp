/*
 * Works on private copies of all favourites groups until OK. The combo's entries and the list's
 * rows hold plain pointers to groups and favourites owned by m_Groups, so each change has to keep
 * widgets and objects in step: a moved row is followed by SyncItems, a new choice of group by
 * FillItems. The first show loads the groups and fills both widgets. accept saves the groups and
 * copies the chosen one back to the caller, and done records the dialog's geometry whichever way
 * it closes.
 */
#include "options/FavSeiriDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/IniData.h"
#include "options/FavEditDlg.h"
#include "options/FavGrpDlg.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSizeGrip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned kIconOrganise = 405;
constexpr unsigned kIconFile = 171;
constexpr unsigned kIconFolder = 387;
constexpr unsigned IDS_COLUMN_NAME = 322; // "表示名"
constexpr unsigned IDS_COLUMN_PATH = 323; // "パス"
constexpr int kTemplateWidth = 315, kTemplateHeight = 278;
constexpr int kDefaultWidths[2] = {150, 200};

// Reads back the pointer MakeRow stored as an integer in column 0. The row does not own the
// favourite, so the result is good only while some group still holds it. A null row gives null.
CFavoriteData* RowItem(const QTreeWidgetItem* row) {
    return row ? reinterpret_cast<CFavoriteData*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

CFavSeiriDlg::CFavSeiriDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Settings(settings ? settings : GetIniData()),
      m_Layout(std::make_unique<CDlgLayout>()), m_Group(SetControlId(new QComboBox(this), IDC_GROUP)),
      m_GroupMenu(SetControlId(new QPushButton(QStringLiteral("追加・変更 ▼"), this), IDC_GROUP_MENU)),
      m_List(SetControlId(new QTreeWidget(this), IDC_LIST)),
      m_Edit(SetControlId(new QPushButton(QStringLiteral("編集"), this), IDC_EDIT)),
      m_Delete(SetControlId(new QPushButton(QStringLiteral("削除"), this), IDC_DELETE)),
      m_Up(SetControlId(new QPushButton(QStringLiteral("上へ"), this), IDC_UP)),
      m_Down(SetControlId(new QPushButton(QStringLiteral("下へ"), this), IDC_DOWN)) {
    setWindowTitle(QStringLiteral("お気に入りの管理"));
    setWindowIcon(LoadIconRes(kIconOrganise));
    m_List->setRootIsDecorated(false);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setAllColumnsShowFocus(true);
    m_List->setUniformRowHeights(true);
    m_List->setIconSize(QSize(16, 16));
    m_List->setHeaderLabels({LoadResString(IDS_COLUMN_NAME), LoadResString(IDS_COLUMN_PATH)});
    m_List->header()->setStretchLastSection(false);
    m_List->header()->setSectionsMovable(false);
    m_Group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    const COkCancel okCancel = MakeOkCancel(this);
    // Push buttons in a QDialog are auto-default at first: one with the focus would take the Enter
    // key in place of OK.
    for (QPushButton* b : {m_GroupMenu, m_Edit, m_Delete, m_Up, m_Down})
        b->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(SetControlId(new QLabel(QStringLiteral("お気に入りグループ"), this), IDC_GROUP_LABEL));
    top->addWidget(m_Group, 1);
    top->addWidget(m_GroupMenu);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(m_List, 1, 0);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_Edit, m_Delete, m_Up, m_Down})
        side->addWidget(b);
    side->addStretch(1);
    grid->addLayout(side, 1, 1);
    grid->addLayout(OkCancelRow(okCancel), 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    setSizeGripEnabled(true);
    // The grip exists only once setSizeGripEnabled has created it, so it can get its id no earlier
    // than here.
    if (auto* grip = findChild<QSizeGrip*>())
        SetControlId(grip, IDC_SIZE_GRIP);

    // Accelerator table 211: the Delete key is "削除".
    auto* deleteKey = new QShortcut(QKeySequence::Delete, this);
    // The shortcut belongs to the dialog and not to the button, so the button's enabled state has
    // to be asked by hand.
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (m_Delete->isEnabled())
            OnDelete();
    });
    connect(m_GroupMenu, &QPushButton::clicked, this, &CFavSeiriDlg::OnGroupMenu);
    connect(m_Edit, &QPushButton::clicked, this, &CFavSeiriDlg::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CFavSeiriDlg::OnDelete);
    connect(m_Up, &QPushButton::clicked, this, &CFavSeiriDlg::OnUp);
    connect(m_Down, &QPushButton::clicked, this, &CFavSeiriDlg::OnDown);
    // activated is emitted for a choice by the user, not for setCurrentIndex. Code that changes
    // the group itself must therefore call FillItems, as OnGroupAdd and OnGroupDelete do.
    connect(m_Group, &QComboBox::activated, this, &CFavSeiriDlg::OnSelchangeGroup);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        if (row)
            OnEdit();
    });
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CFavSeiriDlg::UpdateButtons);
}

CFavSeiriDlg::~CFavSeiriDlg() = default;

void CFavSeiriDlg::showEvent(QShowEvent* event) {
    // Runs the set-up for the first show only. FillGroups does not clear the combo first, so a
    // second run would add entries to those already there.
    if (!event->spontaneous() && !m_Started) {
        m_Started = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CFavSeiriDlg::OnInitDialog() {
    // The template size is in dialog units and follows the font; expandedTo raises it where the
    // layout needs more room.
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    if (m_Settings)
        m_Layout->RestoreSize(m_Settings->m_FavoriteDlgWidth, m_Settings->m_FavoriteDlgHeight);
    for (int c = 0; c < 2; ++c) {
        // A width of zero or less counts as not saved, and so does a missing settings object: the
        // columns then start at 150 and 200 pixels.
        const int saved = m_Settings ? m_Settings->m_FavoriteDlgColumnWidth[size_t(c)] : 0;
        m_List->setColumnWidth(c, saved > 0 ? saved : kDefaultWidths[c]);
    }
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    FillGroups();
    FillItems();
}

// Loads the groups with a copy of the caller's current group handed in, so that edits leave the
// caller's object alone until accept. Without a current group the copy is a default-made, empty
// one.
void CFavSeiriDlg::FillGroups() {
    auto copy = std::make_unique<CFavorite>();
    if (m_pCurrent)
        *copy = *m_pCurrent;
    // Taken before the move, which leaves copy null. The address then serves to find the group's
    // entry in the combo.
    const CFavorite* current = copy.get();
    CFavorite::LoadAll(m_Groups, std::move(copy));
    for (const auto& group : m_Groups)
        AddGroupEntry(m_Group, group.get());
    m_Group->setCurrentIndex(EntryOfGroup(m_Group, current));
}

CFavorite* CFavSeiriDlg::SelectedGroup() const {
    return GroupOfEntry(m_Group, m_Group->currentIndex());
}

// Builds a row that belongs to nobody until the caller adds it to the list. The path is also the
// tooltip of its column, where a long one may be cut off.
QTreeWidgetItem* CFavSeiriDlg::MakeRow(const CFavoriteData* item) const {
    auto* row = new QTreeWidgetItem;
    row->setText(0, item->m_Name);
    row->setText(1, item->m_Path);
    row->setToolTip(1, item->m_Path);
    row->setIcon(0, LoadIconRes(item->IsFile() ? kIconFile : kIconFolder));
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    return row;
}

// Rebuilds the list from the chosen group. clear() deletes the rows but not the favourites they
// point to. The buttons are set again explicitly at the end, as the old selection is gone with its
// rows.
void CFavSeiriDlg::FillItems() {
    m_List->setUpdatesEnabled(false);
    m_List->clear();
    if (const CFavorite* group = SelectedGroup())
        for (const auto& item : group->m_Items)
            m_List->addTopLevelItem(MakeRow(item.get()));
    m_List->setUpdatesEnabled(true);
    UpdateButtons();
}

void CFavSeiriDlg::OnSelchangeGroup() {
    FillItems();
}

int CFavSeiriDlg::SelectedRow() const {
    return SelectedTopLevelRow(m_List);
}

// Row -1 stands for no selection and disables all four buttons. Of three rows, row 0 can only go
// down and row 2 only up; a single row can do neither, since 0 < 1 - 1 is false.
void CFavSeiriDlg::UpdateButtons() {
    const int row = SelectedRow();
    m_Edit->setEnabled(row >= 0);
    m_Delete->setEnabled(row >= 0);
    m_Up->setEnabled(row > 0);
    m_Down->setEnabled(row >= 0 && row < m_List->topLevelItemCount() - 1);
}

void CFavSeiriDlg::SyncItems() {
    // The group's favourites in the rows' order; the objects are relinked.
    CFavorite* group = SelectedGroup();
    if (!group)
        return;
    // TakeItem hands over ownership, so the favourites are collected here without being copied.
    // Their addresses stay the same and the pointers in the rows remain valid.
    std::vector<std::unique_ptr<CFavoriteData>> ordered;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        if (auto taken = group->TakeItem(RowItem(m_List->topLevelItem(i))))
            ordered.push_back(std::move(taken));
    // A favourite without a row goes to the end; otherwise the assignment below would destroy it.
    for (auto& rest : group->m_Items)
        ordered.push_back(std::move(rest));
    group->m_Items = std::move(ordered);
}

// The row moves first and the group then follows the rows' order. When the move fails, the group
// is left as it was.
void CFavSeiriDlg::OnUp() {
    const int row = SelectedRow();
    if (row > 0 && MoveTopLevelRow(m_List, row, -1))
        SyncItems();
    UpdateButtons();
}

void CFavSeiriDlg::OnDown() {
    const int row = SelectedRow();
    if (row >= 0 && MoveTopLevelRow(m_List, row, 1))
        SyncItems();
    UpdateButtons();
}

void CFavSeiriDlg::OnEdit() {
    const int row = SelectedRow();
    CFavorite* group = SelectedGroup();
    QTreeWidgetItem* item = m_List->topLevelItem(row);
    if (row < 0 || !group || !item)
        return;
    // The edit dialog gets the address of this local vector. That works because exec() returns
    // before the vector goes out of scope.
    std::vector<CFavorite*> groups = GroupsInEntryOrder(m_Group);
    CFavEditDlg dlg(this);
    dlg.m_Mode = CFavEditDlg::MODE_EDIT;
    dlg.m_pItem = RowItem(item);
    dlg.m_pGroups = &groups;
    dlg.m_pGroup = group;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Rows and favourites matched one to one before the edit, so the counts show whether the
    // favourite has left: with 5 rows, a group count of 5 means it is still here and at most its
    // name changed, 4 means it was moved.
    if (group->GetCount() == m_List->topLevelItemCount()) {
        item->setText(0, RowItem(item)->m_Name);
    } else {
        // It went to another group.
        delete m_List->takeTopLevelItem(row);
    }
    UpdateButtons();
}

void CFavSeiriDlg::OnDelete() {
    const int row = SelectedRow();
    CFavorite* group = SelectedGroup();
    if (row < 0 || !group)
        return;
    m_List->setUpdatesEnabled(false);
    QTreeWidgetItem* item = m_List->takeTopLevelItem(row);
    // The pointer is read from the detached row, so the row itself must not be deleted before this
    // call.
    group->RemoveItem(RowItem(item));
    delete item;
    const int count = m_List->topLevelItemCount();
    if (count > 0) {
        // Selects the row that closed the gap, or the new last one, so that Delete can be pressed
        // repeatedly. Deleting row 1 of 4 selects row 1 again; deleting row 3 of 4 gives min(3, 2)
        // = 2.
        QTreeWidgetItem* next = m_List->topLevelItem(std::min(row, count - 1));
        m_List->setCurrentItem(next);
        next->setSelected(true);
    }
    m_List->setUpdatesEnabled(true);
    UpdateButtons();
}

void CFavSeiriDlg::OnGroupMenu() {
    const CMenuItemRes* res = LoadMenuRes(IDR_POPUP_FAV_GROUP);
    if (!res || res->items.empty())
        return;
    QMenu menu(this);
    // The resource's first top-level item holds the popup's entries. Entries of other kinds are
    // left out, and the command id travels in the action's data for the switch below.
    for (const CMenuItemRes& entry : res->items.front().items)
        if (entry.kind == CMenuItemRes::Command)
            menu.addAction(entry.Label())->setData(entry.id);
    // Below the button, at its left edge.
    const QAction* chosen = menu.exec(m_GroupMenu->mapToGlobal(QPoint(0, m_GroupMenu->height())));
    // Null when the menu was closed without a choice.
    if (!chosen)
        return;
    switch (chosen->data().toUInt()) {
    case ID_FAVORITE_GROUP_ADD:
        OnGroupAdd();
        break;
    case ID_FAVORITE_GROUP_RENAME:
        OnGroupRename();
        break;
    case ID_FAVORITE_GROUP_DELETE:
        OnGroupDelete();
        break;
    default:
        break;
    }
}

// Creates an empty group in memory and makes it the chosen one; the file is not written before OK.
void CFavSeiriDlg::OnGroupAdd() {
    CFavGrpDlg dlg(this);
    dlg.m_Mode = CFavGrpDlg::MODE_ADD;
    if (dlg.exec() != QDialog::Accepted)
        return;
    auto group = std::make_unique<CFavorite>();
    group->m_Name = dlg.GetName();
    // The entry keeps the plain pointer. It stays valid when the unique_ptr moves into m_Groups,
    // as only the ownership moves and not the object.
    m_Group->setCurrentIndex(AddGroupEntry(m_Group, group.get()));
    m_Groups.push_back(std::move(group));
    FillItems();
}

void CFavSeiriDlg::OnGroupRename() {
    CFavorite* group = SelectedGroup();
    if (!group)
        return;
    CFavGrpDlg dlg(this);
    dlg.m_Mode = CFavGrpDlg::MODE_RENAME;
    // Must be set before exec(), because the dialog copies it into its field when it is shown.
    dlg.m_Name = group->GetName();
    if (dlg.exec() != QDialog::Accepted)
        return;
    group->m_Name = dlg.GetName();
    // Out and in again: to its sorted place, still chosen.
    m_Group->removeItem(m_Group->currentIndex());
    // The list needs no refill: removing the entry made the combo choose another for a moment, but
    // the same group is current again and its favourites have not changed.
    m_Group->setCurrentIndex(AddGroupEntry(m_Group, group));
}

void CFavSeiriDlg::OnGroupDelete() {
    // At least one group must remain, so that the combo has an entry to choose after the removal.
    if (m_Group->count() <= 1) {
        AfxMessageBox(QStringLiteral("グループは最低１つは必要です"), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    const int row = m_Group->currentIndex();
    CFavorite* group = SelectedGroup();
    if (!group)
        return;
    // The entry goes before the group, so that the combo never holds a pointer to a destroyed
    // object. The rows of the list still point to the group's destroyed favourites until FillItems
    // clears them; nothing may read them in between.
    m_Group->removeItem(row);
    std::erase_if(m_Groups, [group](const std::unique_ptr<CFavorite>& g) { return g.get() == group; });
    // Keeps the same row where possible: deleting row 0 of 3 chooses the new row 0, deleting row 2
    // of 3 gives min(2, 1) = 1.
    m_Group->setCurrentIndex(std::min(row, m_Group->count() - 1));
    FillItems();
}

void CFavSeiriDlg::accept() {
    const std::vector<CFavorite*> groups = GroupsInEntryOrder(m_Group);
    QString kept;
    CFavorite::SaveAll(groups, &kept);
    ReportKeptFavoriteFile(this, kept);
    if (CFavorite* chosen = SelectedGroup()) {
        // The combo's row is also the group's place in the order just passed to SaveAll. It is set
        // before the copy so that the caller's group receives it too.
        chosen->m_Index = m_Group->currentIndex();
        if (m_pCurrent)
            *m_pCurrent = *chosen;
    }
    QDialog::accept();
}

// QDialog's accept and reject both end in done, so this one place covers OK and Cancel. Without a
// settings object nothing is recorded.
void CFavSeiriDlg::done(int result) {
    if (m_Settings) {
        m_Settings->m_FavoriteDlgWidth = width();
        m_Settings->m_FavoriteDlgHeight = height();
        for (int c = 0; c < 2; ++c)
            m_Settings->m_FavoriteDlgColumnWidth[size_t(c)] = m_List->columnWidth(c);
    }
    QDialog::done(result);
}
