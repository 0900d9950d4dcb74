#pragma once
// The compare folder tree: the left pane of the main window while a
// comparison is shown, the folder pairs of one comparison. Its selection is
// the one source of the pair the main window shows: every selection change
// goes to the main frame as UWM_SHOW_FOLDER (wParam 0, lParam the pair),
// which shows the pair in the address bar and in both compare lists, and,
// unless m_Navigating is set, into the tree's own back/forward history.
//
// A pair that exists only in the current analysis is drawn in ColCompInc, one
// that exists only in the saved analysis in ColCompDec; the tree marks only
// presence. Items are made lazily (compare/ui/CompDirTreeModel.h); they are
// not dragged, edited or deleted.
//
// Entry points of the main frame:
//   SetRoot(root)            shows a comparison (null: none): its top pair
//                            expanded and selected
//   SelectFolder(pair)       selects a pair, making the items on the way
//   GetSelectedFolder()      the selected pair, null when none
//   DeleteAllItems()         forgets the comparison (before it is freed)
//   ExpandAll(), CollapseAll() the selected item's whole branch
//   GoBack(), GoForward()    one step in the history
//   SelectItem(item)         a history step of the frame's drop-down lists
//   m_FrameHost              the main frame, for the favourites dialog
//
// UI thread only.
#include "views/LazyTreeView.h"

class CCmdUI;
class CCompareItemFolder;
class CCompareItemRoot;
class CCompDirTreeModel;
class CItemFolder;

class CCompDirTreeView : public CLazyTreeView {
    Q_OBJECT
public:
    // settings: the settings object (null: the process's).
    explicit CCompDirTreeView(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CCompDirTreeView() override;

    void SetRoot(CCompareItemRoot* root);
    HTREEITEM SelectFolder(CCompareItemFolder* pair);
    CCompareItemFolder* GetSelectedFolder() const;
    void DeleteAllItems();

    CCompDirTreeModel* Model() const { return m_Model; }

    // CHistoryTree
    QString GetItemPath(HTREEITEM item) const override;

protected:
    LPARAM NodeParam(HTREEITEM item) const override;

private:
    void ShowContextMenu(const QPoint& globalPos) override;

    // Commands: a side's copy, Explorer and command prompt, only with focus.
    void MapCommands();
    CCompareItemFolder* FocusedSelection() const;
    void OnUpdateSelection(CCmdUI* ui);
    void OnUpdateFocusSelection(CCmdUI* ui);
    void OnUpdateSide(CCmdUI* ui);
    void OnFavoriteAdd();
    void OnUpdateFavoriteAdd(CCmdUI* ui);
    void OnCopyName();
    void OnCopyFullPath(unsigned id);
    void OnExplorer(unsigned id);
    void OnCommandPrompt(unsigned id);

    CCompDirTreeModel* m_Model;
};
