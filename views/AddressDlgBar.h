#pragma once
// The address bar of the main window, from left to right: the back and
// forward buttons (their right-click menus list the history), the label
// "アドレス" with the address box, the go button "移動" and the filter box
// (cue text "フィルター").
//
// The address box's drop-down list holds the folder chain from the analysed
// top folder down to the folder shown, each with its icon and indented by its
// depth; its edit field shows the full path of the folder shown and takes a
// typed path. The bar never changes the analysis or the views itself: the
// chosen folder goes to its window (the main frame) as UWM_SHOW_FOLDER
// (wParam 2), the filter text as UWM_APPLY_NAME_FILTER, and the frame calls
// SetFolder whenever the tree's selection changes, so the tree stays the one
// source of the folder shown.
//
// A typed path is found in the whole analysis, also below folders the tree
// never opened, with the names' case as it is (Linux names differ by case);
// a "/" at its end is ignored. A path that matches no folder does nothing.
// The filter is applied with Enter; leaving the box unconfirmed puts back the
// text last applied.
//
// Messages to window(), all sent (synchronous):
//   UWM_SHOW_FOLDER          wParam 2, lParam the folder (or the compare pair)
//   UWM_APPLY_NAME_FILTER    lParam const QString* (trimmed; empty: no filter)
//   UWM_GET_BACK_HISTORY,    wParam 20, lParam QStringList* to fill, on a right
//   UWM_GET_FORWARD_HISTORY  click of the back (forward) button
// The buttons run ID_VIEW_BACK and ID_VIEW_FORWARD, the history menus the
// commands 6000 + i and 7000 + i, through the router given to ConnectCommands,
// whose update handlers enable the two buttons.
//
// In the comparison modes the entries are compare pairs: the compare views
// fill the box with SetEntries(…, true) and give the path search in
// m_FindCompareFolder.
//
// Control ids: 1087 the address box, 1112 the filter box, 10001 the go bar,
// 10002 the back/forward bar. UI thread only.
#include "framework/WindowMessage.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class CCommandRouter;
class CItemFolder;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

// One entry of the address box.
struct CAddressEntry {
    QString name;     // what the drop-down list shows
    QString fullPath; // what the edit field shows when it is chosen
    QIcon icon;
    int depth = 0;   // below the top folder
    LPARAM item = 0; // the folder (or pair) UWM_SHOW_FOLDER carries
};

class CAddressDlgBar : public QWidget {
    Q_OBJECT
public:
    enum : int { IDC_ADDRESS = 1087, IDC_FILTER = 1112, IDC_GO_BAR = 10001, IDC_NAV_BAR = 10002 };

    explicit CAddressDlgBar(QWidget* parent = nullptr);
    ~CAddressDlgBar() override;

    // The back and forward buttons run their commands through router and
    // follow the enabled state of its actions; their menus route through it.
    void ConnectCommands(CCommandRouter* router);

    // The chain of folder, top folder first (modes 1 and 2); null empties the box.
    void SetFolder(CItemFolder* folder);
    // The entries as given, the last one shown (the compare side builds them).
    void SetEntries(const std::vector<CAddressEntry>& entries, bool compareMode);
    void Clear();
    // The filter box and the filter last applied emptied.
    void ClearFilter();
    void EnableFilter(bool on);

    // The focus cycle of the main window inside the bar. FocusNext: true when
    // the filter box had the focus (the frame then focuses the folder tree);
    // from the address box the focus moves to the filter box (true when that
    // cannot take it). FocusPrev: from the filter box to the address box; true
    // when the address box had the focus (the frame then focuses the file list).
    bool FocusNext();
    bool FocusPrev();
    void FocusAddress();
    void FocusFilter();
    bool HasFocusInAddress() const;
    bool HasFocusInFilter() const;

    // Goes to the typed path (the go button and Enter in the address box).
    void OnGo();
    // Enter in the filter box.
    void OnApplyFilter();
    // The folder of the typed text: found from the top entry, case as typed,
    // a trailing "/" ignored; 0 when none.
    LPARAM FindTypedFolder(const QString& text) const;
    // The history menu of a right click on the back (forward) button: one item
    // per entry the frame lists, nearest first; null when there is none.
    QMenu* CreateHistoryMenu(bool back, QWidget* parent);

    QComboBox* AddressBox() const { return m_Address; }
    QLineEdit* FilterBox() const { return m_FilterEdit; }
    QToolButton* BackButton() const { return m_Back; }
    QToolButton* ForwardButton() const { return m_Forward; }
    QToolButton* GoButton() const { return m_Go; }
    const std::vector<CAddressEntry>& Entries() const { return m_Entries; }

    QString m_Filter; // the filter text last applied
    bool m_CompareMode = false;
    // The compare side's path search: the pair of a typed path, 0 for none.
    std::function<LPARAM(const QString&)> m_FindCompareFolder;
    QString m_GoTip, m_BackTip, m_ForwardTip;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitBar();
    void OnSelChangeAddress(int index);
    void ShowHistoryMenu(bool back);
    void ShowEntry(int index);
    // A folder's icons, made once per pair of closed and open icons.
    QIcon FolderIcon(CItemFolder& folder) const;

    QToolBar* m_NavBar;
    QToolButton* m_Back;
    QToolButton* m_Forward;
    QLabel* m_Label;
    QComboBox* m_Address;
    QToolBar* m_GoBar;
    QToolButton* m_Go;
    QLineEdit* m_FilterEdit;
    CCommandRouter* m_Router = nullptr;
    std::vector<CAddressEntry> m_Entries;
    mutable QHash<quint64, QIcon> m_Icons;
};
