/*
 * Builds the navigation buttons, address box and filter field, and turns what the user does there
 * into messages sent to the top-level window. SetFolder goes through SetEntries, which fills
 * m_Entries and the combo box in the same order, so a combo index is also an index into m_Entries;
 * ShowEntry and OnSelChangeAddress rely on that. Chosen and typed folders both leave as
 * UWM_SHOW_FOLDER. m_Filter keeps the last applied filter text, from which eventFilter restores
 * the field. The history buttons stay disabled until ConnectCommands ties them to the router's
 * actions.
 */
#include "views/AddressDlgBar.h"

#include "framework/CommandRouter.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "framework/IconRes.h"
#include "framework/UserMessages.h"
#include "model/ItemFolder.h"
#include "model/TreeQueries.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>

namespace {

enum : unsigned {
    IDS_GO_TIP = 313,      // "移動"
    IDS_BACK_TIP = 319,    // "戻る"
    IDS_FORWARD_TIP = 320, // "進む"
};
enum : unsigned { kIconBack = 419, kIconForward = 420, kIconGo = 423 };
// The number of paths asked of the window for one history menu; it travels as wParam.
constexpr int kMaxHistory = 20;
constexpr int kIndent = 10;           // pixels per level in the drop-down list
constexpr int kFilterWidthUnits = 63; // the filter box's template width
// One past Qt::UserRole, which QComboBox itself uses for an entry's user data.
constexpr int kDepthRole = Qt::UserRole + 1;

// The drop-down list indents each entry by its depth below the top folder.
class CIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Asks for the room that initStyleOption takes away on the left: an entry of depth 3 starts 30
    // pixels further right and so needs 30 pixels more width. An entry without a depth reads as 0
    // and is not indented.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(kDepthRole).toInt() * kIndent;
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.adjust(index.data(kDepthRole).toInt() * kIndent, 0, 0, 0);
    }
};

QToolBar* MakeButtonBar(QWidget* parent, int id) {
    auto* bar = SetControlId(new QToolBar(parent), id);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(18, 18));
    // Qt::NoContextMenu would pass a right click on the bar up to its parent; this policy ends it
    // here. The buttons set their own policy.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; }"));
    return bar;
}

QToolButton* AddButton(QToolBar* bar, unsigned icon, const QString& tip, const char* name) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(LoadIconRes(icon));
    button->setToolTip(tip);
    // An icon alone says nothing to a screen reader.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // A click leaves the focus where it was, for example in the address field.
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

} // namespace

CAddressDlgBar::CAddressDlgBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CAddressDlgBar"));
    InitBar();
}

CAddressDlgBar::~CAddressDlgBar() = default;

void CAddressDlgBar::InitBar() {
    // The tips come first because AddButton puts them into the tool tip and the accessible name at
    // once.
    m_GoTip = LoadResString(IDS_GO_TIP);
    m_BackTip = LoadResString(IDS_BACK_TIP);
    m_ForwardTip = LoadResString(IDS_FORWARD_TIP);

    m_NavBar = MakeButtonBar(this, IDC_NAV_BAR);
    m_Back = AddButton(m_NavBar, kIconBack, m_BackTip, "back");
    m_Forward = AddButton(m_NavBar, kIconForward, m_ForwardTip, "forward");
    for (QToolButton* b : {m_Back, m_Forward}) {
        b->setEnabled(false); // until the frame's history says otherwise
        b->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    connect(m_Back, &QWidget::customContextMenuRequested, this, [this] { ShowHistoryMenu(true); });
    connect(m_Forward, &QWidget::customContextMenuRequested, this, [this] { ShowHistoryMenu(false); });

    m_Label = new QLabel(QStringLiteral("アドレス"), this);

    m_Address = SetControlId(new QComboBox(this), IDC_ADDRESS);
    // The list holds names, the field whole paths: never complete one from the other.
    MakeHistoryCombo(m_Address);
    m_Address->setMaxVisibleItems(30);
    // The width follows the minimum length of 20 characters instead of the longest entry, so a
    // deep folder does not widen the bar.
    m_Address->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Address->setMinimumContentsLength(20);
    m_Address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_Address->setItemDelegate(new CIndentDelegate(m_Address));
    m_Label->setBuddy(m_Address);
    // activated fires only when the user picks an entry, also the one already shown, and not when
    // the code sets the index.
    connect(m_Address, &QComboBox::activated, this, &CAddressDlgBar::OnSelChangeAddress);
    // Enter is the bar's own (eventFilter).
    QObject::disconnect(m_Address->lineEdit(), &QLineEdit::returnPressed, m_Address, nullptr);
    // The box holds the focus and hands its keys to the field itself.
    m_Address->installEventFilter(this);
    m_Address->lineEdit()->installEventFilter(this);

    m_GoBar = MakeButtonBar(this, IDC_GO_BAR);
    m_Go = AddButton(m_GoBar, kIconGo, m_GoTip, "go");
    connect(m_Go, &QToolButton::clicked, this, &CAddressDlgBar::OnGo);

    m_FilterEdit = SetControlId(new QLineEdit(this), IDC_FILTER);
    m_FilterEdit->setPlaceholderText(QStringLiteral("フィルター"));
    m_FilterEdit->setClearButtonEnabled(false);
    // Takes the wider of the template width and the cue text plus 16 pixels: a cue text of 90
    // pixels needs 106 and wins over a template width of 100.
    const int filterWidth =
        std::max(DialogUnitsToPixels(this, kFilterWidthUnits, 14).width(),
                 m_FilterEdit->fontMetrics().horizontalAdvance(QStringLiteral("フィルター")) + 16);
    m_FilterEdit->setFixedWidth(filterWidth);
    m_FilterEdit->setEnabled(false); // until an analysis is shown
    m_FilterEdit->installEventFilter(this);
    connect(m_FilterEdit, &QLineEdit::returnPressed, this, &CAddressDlgBar::OnApplyFilter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 5, 1);
    layout->setSpacing(4);
    layout->addWidget(m_NavBar);
    layout->addWidget(m_Label);
    // The only item with a stretch factor, so the address box takes the spare width.
    layout->addWidget(m_Address, 1);
    layout->addWidget(m_GoBar);
    layout->addWidget(m_FilterEdit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The click handlers keep the bare router pointer, so the router must outlive their use. Call this
// once per bar: a second call would connect the clicks again and run each command twice. With null
// the buttons stay as they are.
void CAddressDlgBar::ConnectCommands(CCommandRouter* router) {
    m_Router = router;
    if (!router)
        return;
    const std::pair<QToolButton*, unsigned> buttons[] = {{m_Back, ID_VIEW_BACK},
                                                         {m_Forward, ID_VIEW_FORWARD}};
    for (const auto& entry : buttons) {
        QToolButton* button = entry.first;
        const unsigned id = entry.second;
        QAction* action = router->Action(id);
        // changed reports only later changes, so the present state is copied first.
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QToolButton::clicked, this, [router, id] { router->Execute(id); });
    }
}

// --- The folder chain ---

QIcon CAddressDlgBar::FolderIcon(CItemFolder& folder) const {
    const int closed = GetIconIndex(folder, GetFolderIconIndexes);
    const int open = GetOpenIconIndex(folder, GetFolderIconIndexes);
    // Packs both indexes into one key. The step through uint32_t keeps a negative open index from
    // spilling into the upper half: closed 3 and open -1 give 0x00000003FFFFFFFF.
    const quint64 key = (quint64(uint32_t(closed)) << 32) | uint32_t(open);
    if (const auto found = m_Icons.constFind(key); found != m_Icons.constEnd())
        return found.value();
    const CIconCache& cache = CIconCache::Instance();
    const QIcon closedIcon = cache.Icon(closed);
    QIcon icon = closedIcon;
    if (open >= 0 && !closedIcon.isNull()) {
        // The open folder while an entry is the selected one, as in the tree.
        const QIcon openIcon = cache.Icon(open);
        icon = QIcon();
        for (int size : {16, 24, 32}) {
            icon.addPixmap(closedIcon.pixmap(size, size), QIcon::Normal);
            icon.addPixmap(openIcon.pixmap(size, size), QIcon::Selected);
        }
    }
    m_Icons.insert(key, icon);
    return icon;
}

void CAddressDlgBar::SetFolder(CItemFolder* folder) {
    std::vector<CAddressEntry> chain;
    for (CItemFolder* f = folder; f; f = f->m_Parent)
        chain.push_back({f->GetName(), f->GetFullPath(), FolderIcon(*f), 0, ToLParam(f)});
    // The walk up the parents yields the shown folder first and cannot know its depth yet. For b
    // in a in top it collects b, a, top; reversed, they get the depths top 0, a 1, b 2.
    std::reverse(chain.begin(), chain.end());
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i].depth = int(i);
    SetEntries(chain, false);
}

void CAddressDlgBar::SetEntries(const std::vector<CAddressEntry>& entries, bool compareMode) {
    m_CompareMode = compareMode;
    m_Entries = entries;
    // Clearing and refilling move the combo's current index; blocked signals keep listeners from
    // taking that for a choice.
    const QSignalBlocker quiet(m_Address);
    m_Address->setUpdatesEnabled(false);
    m_Address->clear();
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        m_Address->addItem(m_Entries[i].icon, platform::DisplayName(m_Entries[i].name));
        m_Address->setItemData(int(i), m_Entries[i].depth, kDepthRole);
    }
    // ShowEntry reads m_Entries without a range check, so an empty list must go round it.
    if (!m_Entries.empty())
        ShowEntry(int(m_Entries.size()) - 1);
    else
        m_Address->setEditText(QString());
    m_Address->setUpdatesEnabled(true);
}

void CAddressDlgBar::Clear() {
    SetEntries({}, false);
}

// The index must be valid in m_Entries. The order matters: setCurrentIndex writes the entry's name
// into the edit field, so the full path has to be set after it.
void CAddressDlgBar::ShowEntry(int index) {
    const QSignalBlocker quiet(m_Address);
    m_Address->setCurrentIndex(index);
    // The list shows names; the field the whole path.
    m_Address->setEditText(m_Entries[size_t(index)].fullPath);
}

void CAddressDlgBar::OnSelChangeAddress(int index) {
    if (index < 0 || size_t(index) >= m_Entries.size())
        return;
    ShowEntry(index);
    // The frame refills the box from the tree's new selection.
    const LPARAM item = m_Entries[size_t(index)].item;
    // The message is synchronous and the refill replaces m_Entries while it runs, so the item is
    // copied out beforehand and no entry is touched afterwards.
    SendWindowMessage(window(), UWM_SHOW_FOLDER, 2, item);
}

LPARAM CAddressDlgBar::FindTypedFolder(const QString& text) const {
    if (m_Entries.empty() || text.isEmpty())
        return 0;
    QString path = text;
    // "/data/src//" loses both slashes and becomes "/data/src"; the size check keeps a lone "/" as
    // it is.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (m_CompareMode)
        return m_FindCompareFolder ? m_FindCompareFolder(path) : 0;
    // front() is valid because an empty list has already returned 0 above.
    auto* top = FromLParam<CItemFolder>(m_Entries.front().item);
    return top ? ToLParam(FindFolder(*top, path)) : 0;
}

void CAddressDlgBar::OnGo() {
    // A path that matches nothing leaves the text where it is, for mending.
    if (const LPARAM item = FindTypedFolder(m_Address->currentText()))
        SendWindowMessage(window(), UWM_SHOW_FOLDER, 2, item);
}

// --- The filter box ---

void CAddressDlgBar::OnApplyFilter() {
    const QString text = m_FilterEdit->text().trimmed();
    // Stored before the message goes out: if its handling moves the focus, eventFilter puts back
    // this new text and not the previous one.
    m_Filter = text;
    // The receiver gets the address of a local string, valid only during this synchronous call; it
    // must copy the text to keep it.
    SendWindowMessage(window(), UWM_APPLY_NAME_FILTER, 0, ToLParam(&text));
}

// Both must go: with m_Filter left set, the next loss of focus would bring the old text back. No
// message is sent, so the window does not hear of it from here.
void CAddressDlgBar::ClearFilter() {
    m_Filter.clear();
    m_FilterEdit->clear();
}

void CAddressDlgBar::EnableFilter(bool on) {
    m_FilterEdit->setEnabled(on);
}

bool CAddressDlgBar::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the address box's field goes to the typed path, also when
    // the box has no entries, and nothing else sees it.
    if ((watched == m_Address || watched == m_Address->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, which is masked out so that it counts too.
        // With Ctrl, Shift or Alt the key takes its normal way.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            OnGo();
            // Ends the event here. As box and field are both watched, this also keeps one key
            // press from running OnGo twice.
            return true;
        }
    }
    // Text typed but not confirmed with Enter is dropped when the box loses
    // the focus (not for its own context menu).
    if (watched == m_FilterEdit && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_FilterEdit->setText(m_Filter);
    return QWidget::eventFilter(watched, event);
}

// --- Focus ---

bool CAddressDlgBar::HasFocusInAddress() const {
    // The window's focusWidget still names the child when the window itself is inactive. The focus
    // may sit on the box or on a child of it, so both are tested.
    const QWidget* f = window()->focusWidget();
    return f && (f == m_Address || m_Address->isAncestorOf(f));
}

bool CAddressDlgBar::HasFocusInFilter() const {
    return window()->focusWidget() == m_FilterEdit;
}

void CAddressDlgBar::FocusAddress() {
    m_Address->setFocus(Qt::TabFocusReason);
}

void CAddressDlgBar::FocusFilter() {
    // With Tab as the reason a QLineEdit selects its text, so typing replaces it.
    m_FilterEdit->setFocus(Qt::TabFocusReason);
}

// false has two meanings: the focus moved on to the filter box, or it was not in the bar at all
// and nothing happened.
bool CAddressDlgBar::FocusNext() {
    if (HasFocusInFilter())
        return true;
    if (HasFocusInAddress()) {
        m_Address->hidePopup();
        // A filter box that cannot take the focus (no analysis, a comparison)
        // passes it on to the tree.
        if (!m_FilterEdit->isEnabled() || !m_FilterEdit->isVisible())
            return true;
        FocusFilter();
    }
    return false;
}

bool CAddressDlgBar::FocusPrev() {
    if (HasFocusInFilter()) {
        FocusAddress();
        return false;
    }
    if (HasFocusInAddress()) {
        m_Address->hidePopup();
        return true;
    }
    return false;
}

// --- History menus ---

QMenu* CAddressDlgBar::CreateHistoryMenu(bool back, QWidget* parent) {
    QStringList paths;
    // The window fills paths before this call returns. If nobody answers, the list stays empty and
    // no menu is made.
    SendWindowMessage(window(), back ? UWM_GET_BACK_HISTORY : UWM_GET_FORWARD_HISTORY, kMaxHistory,
                      ToLParam(&paths));
    if (paths.isEmpty())
        return nullptr;
    auto* menu = new QMenu(parent);
    // The command id carries the position in the list: the third path has k = 2 and gets first +
    // 2, so the order of paths must not change here.
    const unsigned first = back ? ID_HISTORY_BACK_FIRST : ID_HISTORY_FORWARD_FIRST;
    for (int k = 0; k < paths.size(); ++k) {
        int closed = -1;
        GetFolderIconIndexes(paths[k], &closed, nullptr);
        const QIcon icon = CIconCache::Instance().Icon(closed);
        QString text = paths[k];
        text.replace(u'&', QStringLiteral("&&")); // a path is no mnemonic
        // Without a router the entries are still shown, but choosing one runs nothing.
        if (m_Router)
            m_Router->InsertCommandItem(menu, nullptr, first + unsigned(k), text, icon);
        else
            menu->addAction(icon, text);
    }
    return menu;
}

void CAddressDlgBar::ShowHistoryMenu(bool back) {
    QToolButton* button = back ? m_Back : m_Forward;
    QMenu* menu = CreateHistoryMenu(back, this);
    if (!menu)
        return;
    // exec runs its own event loop, in which the bar may be destroyed along with its button and
    // menu. The guarded pointers then turn null, the reset is skipped and the delete does nothing;
    // no member is used after exec.
    const QPointer<QToolButton> alive(button);
    const QPointer<QMenu> guard(menu);
    button->setDown(true);
    menu->exec(button->mapToGlobal(button->rect().bottomLeft()));
    if (alive)
        button->setDown(false);
    delete guard.data();
}
