/*
 * Lets the user edit a toolbar's button row through two lists: what can be added on the left, what
 * the toolbar holds on the right. The dialog keeps no layout of its own. Each edit copies the
 * toolbar's button vector, changes the copy, hands it back with SetButtons and then calls Fill,
 * which rebuilds both lists from the toolbar. Row i of the right list is therefore button i of the
 * toolbar, and the edit handlers rely on that.
 */
#include "framework/CustomizeToolBarDlg.h"

#include "framework/ToolBarBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Item data: the index into the toolbar's available buttons, or -1 for the
// separator entry of the left list; on the right, the index on the toolbar.
constexpr int kIndexRole = Qt::UserRole;

QString IdName(int id) {
    return QStringLiteral("id%1").arg(id);
}

// An empty picture for the separator entries, so that every text starts
// at the same place.
QIcon BlankIcon() {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

QPushButton* MakeButton(const QString& text, int id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(IdName(id));
    // A push button in a QDialog is auto-default unless told otherwise and would take over Enter
    // when focused. With this off, Enter stays with Close, the explicit default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CCustomizeToolBarDlg::CCustomizeToolBarDlg(CToolBarBase* toolbar, QWidget* parent)
    : QDialog(parent), m_ToolBar(toolbar) {
    setWindowTitle(QStringLiteral("ツール バーのカスタマイズ"));
    m_Available = new QListWidget(this);
    m_Available->setObjectName(IdName(IDC_AVAILABLE));
    m_Current = new QListWidget(this);
    m_Current->setObjectName(IdName(IDC_CURRENT));
    for (QListWidget* list : {m_Available, m_Current}) {
        list->setIconSize(QSize(16, 16));
        list->setMinimumSize(200, 260);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    auto* availableLabel = new QLabel(QStringLiteral("利用できるボタン(&V):"), this);
    availableLabel->setBuddy(m_Available);
    auto* currentLabel = new QLabel(QStringLiteral("現在のボタン(&T):"), this);
    currentLabel->setBuddy(m_Current);

    m_Add = MakeButton(QStringLiteral("追加(&A) ->"), IDC_ADD, this);
    m_Remove = MakeButton(QStringLiteral("<- 削除(&R)"), IDC_REMOVE, this);
    m_Close = MakeButton(QStringLiteral("閉じる(&L)"), IDCANCEL, this);
    m_Reset = MakeButton(QStringLiteral("リセット(&E)"), IDC_RESET, this);
    m_Up = MakeButton(QStringLiteral("上へ移動(&U)"), IDC_MOVE_UP, this);
    m_Down = MakeButton(QStringLiteral("下へ移動(&D)"), IDC_MOVE_DOWN, this);
    m_Close->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_Add);
    middle->addWidget(m_Remove);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_Close);
    right->addWidget(m_Reset);
    right->addSpacing(12);
    right->addWidget(m_Up);
    right->addWidget(m_Down);
    right->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(m_Available, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_Current, 1, 2);
    grid->addLayout(right, 1, 3);

    connect(m_Add, &QPushButton::clicked, this, &CCustomizeToolBarDlg::OnAdd);
    connect(m_Remove, &QPushButton::clicked, this, &CCustomizeToolBarDlg::OnRemove);
    connect(m_Up, &QPushButton::clicked, this, &CCustomizeToolBarDlg::OnMoveUp);
    connect(m_Down, &QPushButton::clicked, this, &CCustomizeToolBarDlg::OnMoveDown);
    connect(m_Reset, &QPushButton::clicked, this, &CCustomizeToolBarDlg::OnReset);
    // Closing has nothing to apply or undo, since every edit has already gone to the toolbar.
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_Available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // OnAdd takes no item; it reads the list's current one, so that has to be set first.
        m_Available->setCurrentItem(item);
        OnAdd();
    });
    connect(m_Current, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_Current->setCurrentItem(item);
        OnRemove();
    });
    connect(m_Available, &QListWidget::currentRowChanged, this, &CCustomizeToolBarDlg::UpdateButtons);
    connect(m_Current, &QListWidget::currentRowChanged, this, &CCustomizeToolBarDlg::UpdateButtons);

    Fill(-1, 0);
}

// Rebuilds both lists and selects the given rows, which count in the new lists. Callers read the
// old rows before the call, because clearing the lists loses them.
void CCustomizeToolBarDlg::Fill(int currentRow, int availableRow) {
    const std::vector<CToolBarButton>& buttons = m_ToolBar->Buttons();
    const std::vector<CToolBarButton>& available = m_ToolBar->AvailableButtons();
    QSet<int> placed;
    m_Current->clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CToolBarButton& b = buttons[i];
        const QIcon icon = b.IsSeparator() ? BlankIcon() : m_ToolBar->ButtonIcon(b);
        auto* item = new QListWidgetItem(icon, m_ToolBar->ButtonText(b), m_Current);
        item->setData(kIndexRole, int(i));
        // Separators stay out of the set: they may repeat, and their left entry is offered
        // whatever the toolbar holds.
        if (!b.IsSeparator())
            placed.insert(b.idCommand);
    }
    m_Available->clear();
    auto* separator = new QListWidgetItem(BlankIcon(), QStringLiteral("区切り"), m_Available);
    separator->setData(kIndexRole, -1);
    for (size_t i = 0; i < available.size(); ++i) {
        if (placed.contains(available[i].idCommand))
            continue;
        auto* item = new QListWidgetItem(m_ToolBar->ButtonIcon(available[i]),
                                         m_ToolBar->ButtonText(available[i]), m_Available);
        // Skipped buttons make the row differ from the index: with button 0 placed, button 1
        // stands in row 1 after the separator, but button 2 in row 2 only if button 1 is free too.
        // The stored index is what OnAdd uses.
        item->setData(kIndexRole, int(i));
    }
    // After the last of 5 buttons is removed, row 4 becomes 3. An empty list gives -1, no
    // selection. The left list always holds the separator, so its clamp range is never empty.
    m_Current->setCurrentRow(std::min(currentRow, m_Current->count() - 1));
    m_Available->setCurrentRow(std::clamp(availableRow, 0, m_Available->count() - 1));
    // The lists signal only a change of row, so a rebuild that ends without a current row may
    // signal nothing; this call sets the buttons regardless.
    UpdateButtons();
}

void CCustomizeToolBarDlg::UpdateButtons() {
    const int row = m_Current->currentRow();
    m_Add->setEnabled(m_Available->currentItem() != nullptr);
    m_Remove->setEnabled(row >= 0);
    m_Up->setEnabled(row > 0);
    m_Down->setEnabled(row >= 0 && row + 1 < m_Current->count());
}

void CCustomizeToolBarDlg::OnAdd() {
    const QListWidgetItem* chosen = m_Available->currentItem();
    if (!chosen)
        return;
    const int index = chosen->data(kIndexRole).toInt();
    const int availableRow = m_Available->currentRow();
    std::vector<CToolBarButton> buttons = m_ToolBar->Buttons();
    // Inserts after the selected button, or at the end without a selection. With row 1 selected
    // the new button gets index 2 and becomes the selection, so repeated adds keep their order.
    const int at = m_Current->currentRow() >= 0 ? m_Current->currentRow() + 1 : int(buttons.size());
    buttons.insert(buttons.begin() + at,
                   index < 0 ? CToolBarButton::Separator() : m_ToolBar->AvailableButtons()[size_t(index)]);
    m_ToolBar->SetButtons(std::move(buttons));
    // The next button of the left list stands where the one taken stood.
    Fill(at, index < 0 ? 0 : availableRow);
}

void CCustomizeToolBarDlg::OnRemove() {
    const int row = m_Current->currentRow();
    std::vector<CToolBarButton> buttons = m_ToolBar->Buttons();
    if (row < 0 || size_t(row) >= buttons.size())
        return;
    buttons.erase(buttons.begin() + row);
    m_ToolBar->SetButtons(std::move(buttons));
    // The same row now holds the button that followed the removed one, so repeated removals work
    // forward.
    Fill(row, m_Available->currentRow());
}

void CCustomizeToolBarDlg::OnMoveUp() {
    const int row = m_Current->currentRow();
    std::vector<CToolBarButton> buttons = m_ToolBar->Buttons();
    if (row < 1 || size_t(row) >= buttons.size())
        return;
    std::swap(buttons[size_t(row)], buttons[size_t(row) - 1]);
    m_ToolBar->SetButtons(std::move(buttons));
    // The selection follows the moved button, so another click moves it further.
    Fill(row - 1, m_Available->currentRow());
}

void CCustomizeToolBarDlg::OnMoveDown() {
    const int row = m_Current->currentRow();
    std::vector<CToolBarButton> buttons = m_ToolBar->Buttons();
    // The sign test must come first: size_t(-1) + 1 wraps to 0 and would pass the range test.
    if (row < 0 || size_t(row) + 1 >= buttons.size())
        return;
    std::swap(buttons[size_t(row)], buttons[size_t(row) + 1]);
    m_ToolBar->SetButtons(std::move(buttons));
    Fill(row + 1, m_Available->currentRow());
}

void CCustomizeToolBarDlg::OnReset() {
    m_ToolBar->ResetLayout();
    // With no row selected, the next add goes to the end.
    Fill(-1, 0);
}
