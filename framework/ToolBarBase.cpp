/*
 * Turns a toolbar kind's command table and saved records into tool buttons over the router's
 * actions, and the arrangement back into records. BuildButtons fills the command map and the texts
 * first, because the saved records, the defaults and the available list are all resolved against
 * them. The arrangement lives in m_Buttons, and Rebuild derives the visible actions from it.
 * SaveLayout encodes that vector and reads nothing back from the widgets, so a command that could
 * not be shown still keeps its place.
 */
#include "framework/ToolBarBase.h"

#include "framework/CommandRouter.h"
#include "framework/CustomizeToolBarDlg.h"
#include "framework/IconRes.h"
#include "framework/ModalGuard.h"
#include "model/IniData.h"
#include "res/CommandIds.h"
#include "res/Commands.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QToolButton>

namespace {

// ButtonFor looks a button up by this object name; command 105 gives "id105".
QString IdName(unsigned id) {
    return QStringLiteral("id%1").arg(id);
}

// A second button of a command already on the toolbar (a saved layout may
// hold one): a QAction shows once per widget, so this copy follows the
// frame's action and runs the command through the router.
QAction* MakeCopy(QAction* original, CCommandRouter* router, unsigned id, QObject* parent) {
    // follow runs once at once and again at each change of the original. It sets the check with
    // setChecked, which emits toggled but not triggered, so mirroring a state does not run the
    // command.
    auto* copy = new QAction(original->icon(), original->text(), parent);
    auto follow = [copy, original] {
        copy->setIcon(original->icon());
        copy->setText(original->text());
        copy->setToolTip(original->toolTip());
        copy->setEnabled(original->isEnabled());
        copy->setCheckable(original->isCheckable());
        copy->setChecked(original->isChecked());
    };
    follow();
    // With copy as the context object the connection ends when Rebuild deletes the copy; otherwise
    // the lambda would write to a dead action.
    QObject::connect(original, &QAction::changed, copy, follow);
    QObject::connect(copy, &QAction::triggered, router, [router, id] { router->Execute(id); });
    return copy;
}

} // namespace

CToolBarBase::CToolBarBase(ToolBarKind kind, CCommandRouter* router, CIniData* settings, QWidget* parent)
    : QToolBar(parent), m_Kind(kind), m_Res(ToolBarRes(kind)), m_Router(router), m_Settings(settings) {
    setWindowTitle(QStringLiteral("ツールバー"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu); // the frame shows no bar menu of its own
    LoadImages();
    BuildButtons();
}

CToolBarBase::~CToolBarBase() = default;

// Gives member pointers instead of values, so that BuildButtons reads and SaveLayout writes
// through the same mapping. The return after the switch catches a value outside the cases.
CToolBarBase::LayoutFields CToolBarBase::FieldsOf(ToolBarKind kind) {
    switch (kind) {
    case ToolBarKind::Main:
        return {&CIniData::m_MainData, &CIniData::m_MainCount};
    case ToolBarKind::Ext:
        return {&CIniData::m_ExtData, &CIniData::m_ExtCount};
    case ToolBarKind::Period:
        return {&CIniData::m_PeriodData, &CIniData::m_PeriodCount};
    case ToolBarKind::Rnk:
        return {&CIniData::m_RnkData, &CIniData::m_RnkCount};
    case ToolBarKind::DirRnk:
        return {&CIniData::m_DirRnkData, &CIniData::m_DirRnkCount};
    case ToolBarKind::DirEmpty:
        return {&CIniData::m_DirEmptyData, &CIniData::m_DirEmptyCount};
    case ToolBarKind::Find:
        return {&CIniData::m_FindData, &CIniData::m_FindCount};
    case ToolBarKind::CompFind:
        return {&CIniData::m_CompFindData, &CIniData::m_CompFindCount};
    case ToolBarKind::Capacity:
        return {&CIniData::m_CapacityData, &CIniData::m_CapacityCount};
    }
    return {&CIniData::m_MainData, &CIniData::m_MainCount};
}

// The order must stay that of m_Res.table, since BuildButtons uses the table position as the image
// index. Clearing first keeps a second call from shifting the indexes.
void CToolBarBase::LoadImages() {
    m_Images.clear();
    for (unsigned id : m_Res.table)
        m_Images.push_back(GetCommandIcon(id));
}

// A command outside the table gets -1 for both indexes: ButtonIcon then returns an empty icon and
// ButtonText falls back to the command's own text.
CToolBarButton CToolBarBase::TableButton(int command) const {
    const CToolBarInfo* info = FindInfo(command);
    CToolBarButton b;
    b.idCommand = command;
    b.iBitmap = info ? info->m_Image : -1;
    b.iString = info ? info->m_String : -1;
    b.fsStyle = IsToolBarDropDown(m_Kind, unsigned(command)) ? TBSTYLE_DROPDOWN : TBSTYLE_BUTTON;
    return b;
}

void CToolBarBase::BuildButtons() {
    m_Commands.clear();
    m_Strings.clear();
    for (size_t i = 0; i < m_Res.table.size(); ++i) {
        CToolBarInfo info;
        info.m_Command = int(m_Res.table[i]);
        // The command at table position 3 gets image 3 and text 3. Were a command listed twice,
        // the later position would win, as insert replaces the entry.
        info.m_String = info.m_Image = int(i);
        m_Commands.insert(info.m_Command, info);
        m_Strings.push_back(CommandButtonText(m_Res.table[i]));
    }

    std::vector<CToolBarButton> buttons;
    if (m_Settings) {
        const LayoutFields f = FieldsOf(m_Kind);
        const std::optional<QByteArray>& data = m_Settings->*f.data;
        std::optional<std::vector<CToolBarButton>> saved;
        if (data)
            saved = DecodeToolBarLayout(*data, m_Settings->*f.count);
        if (saved) {
            // A settings file written before versions were recorded kept the
            // drive-analysis button without its drop-down.
            const bool versionless = m_Settings->m_Version == CVersion{};
            for (const CToolBarButton& record : *saved) {
                CToolBarButton b = record;
                // Saved indexes may stem from a different table, so a known command takes its
                // current ones. An unknown command loses its image but keeps its saved string
                // index, which ButtonText tries.
                if (const CToolBarInfo* info = FindInfo(record.idCommand)) {
                    b.iBitmap = info->m_Image;
                    b.iString = info->m_String;
                } else {
                    b.iBitmap = -1;
                }
                if (m_Kind == ToolBarKind::Main && versionless && b.idCommand == int(ID_FILE_OPEN))
                    b.fsStyle |= TBSTYLE_DROPDOWN;
                buttons.push_back(b);
            }
        }
    }
    // Reached with null settings, with no saved data and with data that does not decode; a layout
    // that decodes has at least one record.
    if (buttons.empty())
        buttons = DefaultButtons();

    m_Available.clear();
    for (unsigned id : m_Res.dialog)
        if (int(m_Available.size()) < kMaxAvailable)
            m_Available.push_back(TableButton(int(id)));

    m_Buttons = std::move(buttons);
    Rebuild();
}

// An id of 0 in the defaults stands for a separator.
std::vector<CToolBarButton> CToolBarBase::DefaultButtons() const {
    std::vector<CToolBarButton> buttons;
    for (unsigned id : m_Res.defaults)
        buttons.push_back(id ? TableButton(int(id)) : CToolBarButton::Separator());
    return buttons;
}

// Data and count are set together because decoding checks one against the other. An empty toolbar
// is stored with count 0, which decoding refuses, so the default arrangement appears next time.
void CToolBarBase::SaveLayout() {
    if (!m_Settings)
        return;
    const LayoutFields f = FieldsOf(m_Kind);
    m_Settings->*f.data = EncodeToolBarLayout(m_Buttons);
    m_Settings->*f.count = int(m_Buttons.size());
}

void CToolBarBase::ResetLayout() {
    SetButtons(DefaultButtons());
}

void CToolBarBase::Customize() {
    CCustomizeToolBarDlg dlg(this, window());
    // The frame may be closed meanwhile (the main window closes the analysis
    // windows): the dialog then ends with it.
    RunModalFor(this, dlg);
    // Checked after the dialog has returned, because the frame may have begun to close while it
    // was open.
    if (!WindowClosing(this) && m_Router)
        m_Router->RequestUpdate();
}

// The rebuild comes before the update request and the signal, so both find the new buttons in
// place. BuildButtons calls Rebuild directly and therefore emits no layoutChanged.
void CToolBarBase::SetButtons(std::vector<CToolBarButton> buttons) {
    m_Buttons = std::move(buttons);
    Rebuild();
    if (m_Router)
        m_Router->RequestUpdate();
    emit layoutChanged();
}

// The pointer leads into m_Commands and holds only until BuildButtons fills the table again.
const CToolBarInfo* CToolBarBase::FindInfo(int command) const {
    const auto it = m_Commands.constFind(command);
    return it == m_Commands.constEnd() ? nullptr : &*it;
}

QString CToolBarBase::ButtonText(const CToolBarButton& button) const {
    if (button.IsSeparator())
        return QStringLiteral("区切り");
    if (const CToolBarInfo* info = FindInfo(button.idCommand))
        return m_Strings[size_t(info->m_String)];
    // This index comes from the record, not from the table, hence the range check before it is
    // used.
    if (button.iString >= 0 && size_t(button.iString) < m_Strings.size())
        return m_Strings[size_t(button.iString)];
    return CommandButtonText(unsigned(button.idCommand));
}

QIcon CToolBarBase::ButtonIcon(const CToolBarButton& button) const {
    if (button.IsSeparator() || button.iBitmap < 0 || size_t(button.iBitmap) >= m_Images.size())
        return QIcon();
    return m_Images[size_t(button.iBitmap)];
}

// The menu is remembered even when the command has no button now, so that Rebuild can attach it
// once the user adds one. The QPointer turns null if the owner deletes the menu, and Rebuild then
// attaches none.
void CToolBarBase::SetDropDownMenu(unsigned id, QMenu* menu) {
    m_DropDownMenus.insert(id, menu);
    if (QToolButton* button = ButtonFor(id)) {
        for (const CToolBarButton& b : m_Buttons)
            if (unsigned(b.idCommand) == id && b.IsDropDown()) {
                button->setMenu(menu);
                button->setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
                break;
            }
    }
}

// Finds only the first button of a command, as Rebuild leaves the copies unnamed.
QToolButton* CToolBarBase::ButtonFor(unsigned id) const {
    const QString name = IdName(id);
    for (QAction* action : actions())
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
            button && button->objectName() == name)
            return button;
    return nullptr;
}

void CToolBarBase::Rebuild() {
    setUpdatesEnabled(false);
    // The old buttons are deleted only later: their names go now, so that
    // nobody finds them instead of the new ones.
    for (QAction* action : actions())
        if (QWidget* w = widgetForAction(action))
            w->setObjectName(QString());
    clear(); // the frame's actions stay the frame's
    // clear() only detaches actions. Separators and copies have the toolbar as parent, so without
    // this loop they would pile up with each rebuild until the toolbar dies.
    for (QAction* own : m_OwnActions)
        delete own;
    m_OwnActions.clear();
    QSet<int> shown;
    for (const CToolBarButton& b : m_Buttons) {
        if (b.IsSeparator()) {
            m_OwnActions.push_back(addSeparator());
            continue;
        }
        const unsigned id = unsigned(b.idCommand);
        QAction* action = m_Router ? m_Router->Action(id) : nullptr;
        // Skipped on screen only: the record stays in m_Buttons and is saved again.
        if (!action)
            continue;
        // For the commands 5, 0, 5 the first 5 uses the frame's action and is named "id5", and the
        // last gets a copy. Adding the same action twice would move its button instead of making a
        // second one.
        const bool first = !shown.contains(b.idCommand);
        if (!first) {
            action = MakeCopy(action, m_Router, id, this);
            m_OwnActions.push_back(action);
        }
        shown.insert(b.idCommand);
        addAction(action);
        // The tool button exists only after addAction, which creates it. The cast gives null for
        // an action that brings another kind of widget.
        auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
        if (!button)
            continue;
        if (first)
            button->setObjectName(IdName(id));
        if (!FindInfo(b.idCommand))
            button->setToolTip(ButtonText(b));
        if (b.IsDropDown()) {
            if (QMenu* menu = m_DropDownMenus.value(id)) {
                button->setMenu(menu);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    setUpdatesEnabled(true);
}

// The left button is accepted and handled here; other buttons keep QToolBar's behaviour.
void CToolBarBase::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Customize();
        return;
    }
    QToolBar::mouseDoubleClickEvent(event);
}
