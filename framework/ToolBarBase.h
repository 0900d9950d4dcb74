#pragma once
// The customisable toolbar of every frame: a QToolBar whose buttons are the
// frame's actions (framework/CommandRouter.h), so that each button is enabled
// and checked exactly as its menu item is, arranged by the user and kept in
// the settings object as 16-byte records (framework/ToolBarLayout.h).
//
// The toolbar knows the commands it may show (its command table: position i
// gives a command its image and its text), the order in which the customise
// dialog offers them (the available buttons) and its default arrangement,
// all from res/ToolBars.h for its kind. It starts with the layout saved for
// its kind, or the default when there is none usable; a double click on an
// empty part of it, or the frame's 「ツールバーのカスタマイズ」, opens the
// customise dialog (framework/CustomizeToolBarDlg.h), whose changes show at
// once. The frame stores the arrangement into the settings object when it
// closes (SaveLayout); the settings file gets it at exit.
//
//   auto* bar = new CToolBarExtEx(router, settings, this);
//   bar->SetDropDownMenu(ID_VIEW_SIZE_UNIT, router->CreatePopupMenu(IDR_POPUP_SIZE_UNIT, 0, this));
//   addToolBar(bar);
//   ...closeEvent: bar->SaveLayout();
//
// UI thread only.
#include "framework/ToolBarLayout.h"
#include "res/ToolBars.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <optional>
#include <vector>

class CCommandRouter;
class CIniData;
class QMenu;
class QToolButton;

// One entry of the command table: the command's string and image, both its
// position in the table.
class CToolBarInfo {
public:
    virtual ~CToolBarInfo() = default;
    int m_Command = 0;
    int m_String = 0;
    int m_Image = 0;
};

class CToolBarBase : public QToolBar {
    Q_OBJECT
public:
    // The room of the available-button list; no toolbar offers more than 44.
    static constexpr int kMaxAvailable = 100;

    // Builds the buttons at once (saved layout of kind, else the default).
    // settings may be null: the default arrangement, nothing saved.
    CToolBarBase(ToolBarKind kind, CCommandRouter* router, CIniData* settings, QWidget* parent);
    ~CToolBarBase() override;

    ToolBarKind Kind() const { return m_Kind; }

    // The icons of the command table, in table order (the image indexes).
    void LoadImages();
    // The command table, the texts, the buttons (saved or default) and the
    // available buttons.
    void BuildButtons();
    // The buttons now on the toolbar into the kind's settings fields.
    void SaveLayout();
    // The default arrangement in place of the buttons.
    void ResetLayout();
    // The customise dialog, modal; its changes are on the toolbar when it closes.
    void Customize();

    const std::vector<CToolBarButton>& Buttons() const { return m_Buttons; }
    void SetButtons(std::vector<CToolBarButton> buttons);
    // What the customise dialog offers, in its order.
    const std::vector<CToolBarButton>& AvailableButtons() const { return m_Available; }
    int AvailableCount() const { return int(m_Available.size()); }
    std::vector<CToolBarButton> DefaultButtons() const;
    // The table entry of a command; null when the toolbar does not offer it.
    const CToolBarInfo* FindInfo(int command) const;
    // A button's text and icon as the customise dialog lists it: those of
    // its table entry, else the text its string index names (a record of
    // another version), else the command's own.
    QString ButtonText(const CToolBarButton& button) const;
    QIcon ButtonIcon(const CToolBarButton& button) const;

    // The menu a drop-down button of command id shows from its arrow (the
    // button itself still runs the command); the menu stays the caller's.
    void SetDropDownMenu(unsigned id, QMenu* menu);
    // The tool button of a command on the toolbar now; null when it is not there.
    QToolButton* ButtonFor(unsigned id) const;

signals:
    // The buttons changed (the customise dialog, a reset).
    void layoutChanged();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct LayoutFields {
        std::optional<QByteArray> CIniData::*data;
        int CIniData::*count;
    };
    static LayoutFields FieldsOf(ToolBarKind kind);
    CToolBarButton TableButton(int command) const;
    void Rebuild();

    const ToolBarKind m_Kind;
    const CToolBarRes& m_Res;
    CCommandRouter* m_Router;
    CIniData* m_Settings;
    std::vector<QIcon> m_Images;
    std::vector<QString> m_Strings;
    QHash<int, CToolBarInfo> m_Commands;
    std::vector<CToolBarButton> m_Available;
    std::vector<CToolBarButton> m_Buttons;
    QHash<unsigned, QPointer<QMenu>> m_DropDownMenus;
    std::vector<QAction*> m_OwnActions; // separators and second buttons of a command
};
