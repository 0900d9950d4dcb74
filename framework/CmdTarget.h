#pragma once
// Command handlers of a window (view, frame) or of the application: a table from
// command ids to member functions, and one from ids to update-UI handlers that
// enable, check or rename the command's items. framework/CommandRouter.h decides
// which target gets a command: the frame's active view, then the frame, then
// the application.
//
//   class CDirTreeView : public QTreeView, public CCmdTarget {
//       CDirTreeView() {
//           MapCommand(ID_EDIT_COPY_NAME, this, &CDirTreeView::OnCopyName);
//           MapUpdateUI(ID_EDIT_COPY_NAME, this, &CDirTreeView::OnUpdateNeedFocus);
//           MapCommandRange(ID_EXTTOOL_FIRST, ID_EXTTOOL_LAST, this, &CDirTreeView::OnFolderTool);
//       }
//   };
//
// UI thread only.
#include <QString>
#include <functional>
#include <type_traits>
#include <vector>

class QAction;

// One item's state while an update handler runs. With no action (a test before
// a key runs its command) it only records what the handler decided.
class CCmdUI {
public:
    CCmdUI(unsigned id, QAction* action) : m_nID(id), m_Action(action) {}

    void Enable(bool on = true);
    // 0 unchecked, 1 checked (an item becomes checkable on first use).
    void SetCheck(int check = 1);
    // A check shown as a radio mark where the style draws one.
    void SetRadio(bool on = true);
    void SetText(const QString& text);

    QAction* GetAction() const { return m_Action; }
    bool IsEnabled() const { return m_Enabled; }
    bool EnableChanged() const { return m_EnableChanged; }

    const unsigned m_nID;

private:
    QAction* m_Action;
    bool m_Enabled = true;
    bool m_EnableChanged = false;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget();

    using CommandFn = std::function<void(unsigned id)>;
    using UpdateFn = std::function<void(CCmdUI*)>;

    // Handlers for the ids first..last. A later mapping of an id does not
    // replace an earlier one: the first mapping that covers an id wins.
    void MapCommand(unsigned first, unsigned last, CommandFn fn);
    void MapUpdateUI(unsigned first, unsigned last, UpdateFn fn);

    // The handler may be a member of a base of T (deduced from self alone).
    template <class T> void MapCommand(unsigned id, T* self, void (std::type_identity_t<T>::*fn)()) {
        MapCommand(id, id, [self, fn](unsigned) { (self->*fn)(); });
    }
    template <class T>
    void MapCommandRange(unsigned first, unsigned last, T* self,
                         void (std::type_identity_t<T>::*fn)(unsigned)) {
        MapCommand(first, last, [self, fn](unsigned id) { (self->*fn)(id); });
    }
    template <class T> void MapUpdateUI(unsigned id, T* self, void (std::type_identity_t<T>::*fn)(CCmdUI*)) {
        MapUpdateUI(id, id, [self, fn](CCmdUI* ui) { (self->*fn)(ui); });
    }
    template <class T>
    void MapUpdateUIRange(unsigned first, unsigned last, T* self,
                          void (std::type_identity_t<T>::*fn)(CCmdUI*)) {
        MapUpdateUI(first, last, [self, fn](CCmdUI* ui) { (self->*fn)(ui); });
    }

    bool HasCommandHandler(unsigned id) const;
    bool HasUpdateHandler(unsigned id) const;
    // Runs the command's handler; false when this target has none.
    bool DispatchCommand(unsigned id);
    // Runs the update handler for ui->m_nID; false when this target has none.
    bool DispatchUpdate(CCmdUI* ui);

private:
    struct CommandEntry {
        unsigned first, last;
        CommandFn fn;
    };
    struct UpdateEntry {
        unsigned first, last;
        UpdateFn fn;
    };
    const CommandEntry* FindCommand(unsigned id) const;
    const UpdateEntry* FindUpdate(unsigned id) const;

    std::vector<CommandEntry> m_Commands;
    std::vector<UpdateEntry> m_Updates;
};
