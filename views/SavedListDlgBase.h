#pragma once
// What the dialogs that choose a saved file from a catalogue of the history
// folder have in common: the grouped list (group headers at the top level in
// bold, one row per saved file with a check box), "開く", "コメント編集",
// "削除" and "キャンセル" with the size grip, the Delete key as "削除", the sort
// by the column whose header shows the arrow (a click flips it, or moves it
// to a new column ascending), the catalogue read once just after the window
// first shows (wait cursor), and the size, column widths and sort stored in
// the settings at every close. While it opens a dialog sends
// UWM_SET_LIST_FONT to AfxGetMainWnd() with lParam the list (a QWidget*).
//
// CSavedListDlgBase holds the part that does not depend on the kind of
// entry; CSavedListDlg<Model, History> adds the model's entries (the model
// sorts its own rows: Fill, SortRows, Entry, IndexOf, EntriesInOrder,
// IsChecked, CheckedCount, RemoveEntry, EntryChanged, GroupCount and the
// checksChanged signal, as views/SavedListModel.h gives them; the catalogue:
// Load, m_Entries, RemoveEntry).
//
// A dialog derives from CSavedListDlg, and in its constructor creates the
// list (CreateList), its own controls and the buttons (CreateButtons) in the
// order of the tab chain, lays them out (LayOut), connects them
// (ConnectControls) and restores its layout (RestoreLayout).
//
// Control ids: 1000 the list, 1 "開く", 1083 "コメント編集", 1050 "削除",
// 2 "キャンセル", 101 the size grip.
#include <QDialog>
#include <QItemSelectionModel>
#include <QString>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>
#include <vector>

class CDlgLayout;
class CIniData;
class QAbstractItemModel;
class QLayout;
class QPushButton;

class CSavedListDlgBase : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_LIST = 1000, IDC_DELETE = 1050, IDC_EDIT_COMMENT = 1083, IDC_SIZE_GRIP = 101 };

    ~CSavedListDlgBase() override;

    QTreeView* List() const { return m_List; }
    bool IsLoaded() const { return m_Loaded; }

    void done(int result) override; // the layout into the settings

protected:
    // Where a dialog keeps its layout in the settings, and how it sorts.
    struct CListLayout {
        int* width = nullptr;
        int* height = nullptr;
        int* columnWidths = nullptr; // one per column
        int* sortColumn = nullptr;
        int* sortAsc = nullptr;
        const int* defaultWidths = nullptr; // one per column
        int columnCount = 0;
        // The columns fitted once to their texts where nobody has sized them.
        int fitFirst = 0, fitLast = -1;
        // What the rows are sorted by while no header shows an arrow.
        int unsortedColumn = -1;
        // A saved sort column outside the list shows the arrow on
        // unsortedColumn (else no arrow at all).
        bool arrowOnUnsorted = false;
        // After a rebuild without a current row the first row becomes current.
        bool focusFirstRow = false;
    };

    // The layout kept in a dialog's settings, its columns' default widths
    // beside; the rest as the dialog sets it.
    template <size_t N>
    static CListLayout StoredLayout(int& width, int& height, std::array<int, N>& columnWidths,
                                    int& sortColumn, int& sortAsc, const int (&defaultWidths)[N]) {
        CListLayout layout;
        layout.width = &width;
        layout.height = &height;
        layout.columnWidths = columnWidths.data();
        layout.sortColumn = &sortColumn;
        layout.sortAsc = &sortAsc;
        layout.defaultWidths = defaultWidths;
        layout.columnCount = int(N);
        return layout;
    }

    // parent: the owner (nullptr: the main window); settings: the settings
    // object (nullptr: the process's, GetIniData(); without any, the defaults).
    explicit CSavedListDlgBase(QWidget* parent, CIniData* settings);

    CIniData& Settings() const { return *m_IniData; }

    // The list on model, with the dialog's title and icon.
    void CreateList(QAbstractItemModel* model, const QString& title, unsigned icon);
    void CreateButtons();
    // The list between above and below (either may be null), the buttons at
    // the bottom, the size grip.
    void LayOut(QLayout* above, QLayout* below);
    void ConnectControls();
    // Sizes the dialog (templateWidth x templateHeight dialog units at the
    // least), restores the stored layout and asks for the list font.
    void RestoreLayout(const CListLayout& layout, int templateWidth, int templateHeight);

    // The arrowed column and its direction; layout.unsortedColumn ascending
    // without an arrow.
    void SortState(int& column, bool& ascending) const;
    // Once: the columns from fitFirst to fitLast that still have their
    // default widths widen to their longest text (twice the default at
    // most); a dialog not made wider than its template then widens until
    // every column shows.
    void FitColumnsOnce();
    void WidenToShowEveryColumn();
    // What a rebuild of the rows keeps of the view: the scroll position; with
    // EndRebuild the groups open and their headers span the row.
    struct CScroll {
        int h, v;
    };
    CScroll BeginRebuild();
    // current becomes the current row, selected the selected one (where valid).
    void EndRebuild(const CScroll& scroll, const QModelIndex& current, const QModelIndex& selected);

    void showEvent(QShowEvent* event) override;

    virtual void LoadCatalogue() = 0;
    virtual void FillList() = 0;
    virtual void OnDelete() = 0;
    virtual void OnEditComment() = 0;
    virtual void OnDblclkList(const QModelIndex& index) = 0;
    virtual bool HasSelectedEntry() const = 0;
    virtual int CheckedCount() const = 0;
    // The buttons' states; a dialog adds its own controls' states.
    virtual void UpdateControls();
    // A header click has moved or flipped the arrow: by default the rows and
    // the groups are built again in the new order.
    virtual void SortChanged() { FillList(); }

    void SetLoaded() { m_Loaded = true; }
    const CListLayout& Layout() const { return m_ListLayout; }

    QTreeView* m_List = nullptr;
    QPushButton* m_Open = nullptr;
    QPushButton* m_EditComment = nullptr;
    QPushButton* m_Delete = nullptr;
    QPushButton* m_Cancel = nullptr;

private:
    void OnHeaderItemClick(int section);
    void StoreLayout();

    CIniData* m_IniData;
    std::unique_ptr<CIniData> m_Defaults;
    std::unique_ptr<CDlgLayout> m_Layout;
    CListLayout m_ListLayout;
    QAbstractItemModel* m_ItemModel = nullptr;
    bool m_Loaded = false;
    bool m_LoadQueued = false;
    bool m_Fitted = false;
};

// Asks the question of "削除", naming the first checked file and the number
// of the others; whether the user said yes. Saved files are deleted for good.
bool AskDeleteSavedFiles(QWidget* parent, const QString& first, size_t others);
// Removes a saved file for good; a file that is already gone counts as
// removed.
bool RemoveSavedFile(const QString& path);
// Sets and clears the wait cursor around the catalogue's reading.
void BeginWaitCursor();
void EndWaitCursor();

template <class TModel, class THistory> class CSavedListDlg : public CSavedListDlgBase {
public:
    using Entry = std::remove_pointer_t<typename decltype(THistory::m_Entries)::value_type>;

    TModel* Model() const { return m_Model; }
    // Null before the catalogue is read and when it found nothing.
    THistory* History() const { return m_History.get(); }
    // The entry of the selected row; null when none is selected.
    Entry* SelectedEntry() const {
        for (const QModelIndex& row : m_List->selectionModel()->selectedRows())
            if (Entry* entry = m_Model->Entry(row))
                return entry;
        return nullptr;
    }

    void accept() override {
        const Entry* entry = SelectedEntry();
        if (!entry)
            return; // nothing selected: the dialog stays
        TakeEntry(*entry);
        QDialog::accept();
    }

protected:
    CSavedListDlg(QWidget* parent, CIniData* settings)
        : CSavedListDlgBase(parent, settings), m_Model(new TModel(this)) {}

    // OK: the dialog's results from the chosen entry.
    virtual void TakeEntry(const Entry& entry) = 0;
    // "コメント編集" on entry; whether the entry may have changed.
    virtual bool EditComment(Entry& entry) = 0;
    // The catalogue has been read, before the list is filled.
    virtual void CatalogueLoaded() {}
    // entry is deleted from the catalogue next.
    virtual void EntryRemoved(const Entry* entry) { (void)entry; }

    void ConnectControls() {
        CSavedListDlgBase::ConnectControls();
        QObject::connect(m_Model, &TModel::checksChanged, this, &CSavedListDlg::UpdateControls);
    }

    // The rows of entries in the arrowed order, keeping the view; then the
    // one-time column fitting.
    void FillRows(const std::vector<Entry*>& entries) {
        int column;
        bool ascending;
        SortState(column, ascending);
        KeepView([&] { m_Model->Fill(entries, column, ascending); });
        FitColumnsOnce();
    }

    void FillList() override {
        if (m_History)
            FillRows(m_History->m_Entries);
    }

    void LoadCatalogue() override {
        BeginWaitCursor();
        m_History = std::make_unique<THistory>();
        if (m_History->Load()) {
            CatalogueLoaded();
            FillList();
        } else {
            m_History.reset();
        }
        EndWaitCursor();
        SetLoaded();
        UpdateControls();
    }

    bool HasSelectedEntry() const override { return SelectedEntry() != nullptr; }
    int CheckedCount() const override { return m_Model->CheckedCount(); }

    void OnDblclkList(const QModelIndex& index) override {
        if (m_Model->Entry(index) && SelectedEntry())
            accept();
    }

    void OnDelete() override {
        if (!m_History)
            return;
        const std::vector<Entry*> rows = m_Model->EntriesInOrder();
        const auto checked =
            std::count_if(rows.begin(), rows.end(), [this](Entry* e) { return m_Model->IsChecked(e); });
        const auto first =
            std::find_if(rows.begin(), rows.end(), [this](Entry* e) { return m_Model->IsChecked(e); });
        if (first == rows.end() || !AskDeleteSavedFiles(this, (*first)->m_FilePath, size_t(checked - 1)))
            return;
        m_List->setUpdatesEnabled(false);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            Entry* entry = *it;
            if (!m_Model->IsChecked(entry))
                continue;
            if (!RemoveSavedFile(entry->m_FilePath))
                break; // this row and the ones above stay as they are
            m_Model->RemoveEntry(entry);
            EntryRemoved(entry);
            m_History->RemoveEntry(entry);
        }
        m_List->setUpdatesEnabled(true);
        UpdateControls();
    }

    void OnEditComment() override {
        Entry* entry = SelectedEntry();
        if (!entry || !EditComment(*entry))
            return;
        m_Model->EntryChanged(entry);
        ResortRows();
    }

    // The rows sorted again within their groups by the arrowed column,
    // keeping the view.
    void ResortRows() {
        int column;
        bool ascending;
        SortState(column, ascending);
        KeepView([&] { m_Model->SortRows(column, ascending); });
    }

    // Runs rebuild (which resets the model) keeping the selected and current
    // rows and the scroll position.
    template <class F> void KeepView(F rebuild) {
        const Entry* current = m_Model->Entry(m_List->currentIndex());
        const Entry* selected = SelectedEntry();
        const CScroll scroll = BeginRebuild();
        rebuild();
        if (Layout().focusFirstRow && !current) {
            // The focus rests on a row, never on a group header.
            const std::vector<Entry*> rows = m_Model->EntriesInOrder();
            if (!rows.empty())
                current = rows.front();
        }
        EndRebuild(scroll, m_Model->IndexOf(current), m_Model->IndexOf(selected));
    }

    TModel* m_Model;
    std::unique_ptr<THistory> m_History;
};
