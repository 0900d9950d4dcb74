// What the base of the main folder and file lists adds to the owner-data list
// base (tests/framework/tst_OwnerDataListView.cpp), through the smallest list
// of nodes: the files of one folder under the file list's column set. A
// header click sorts the nodes in the comparators' order for every column
// (the list's sort request, ties by name, descending the exact reverse) and their
// states travel in the nodes; tooltips only on the name cell; the set's
// titles with the size unit; the frame's mode decides what may change; the
// drag hook.
#include "framework/OwnerDataListModel.h"
#include "model/ColumnInfo.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "model/Units.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "views/BaseDirFileView.h"
#include "views/ColumnSets.h"
#include "views/MainListOrder.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <memory>

namespace {

// The files of one folder, showing only what the checks read.
class CTestFileList : public CBaseDirFileView {
public:
    // Binds the list to the file list's columns, sort column and direction by address inside ini,
    // so what a test changes there reaches the list, and ini must outlive it. m_Widths gets one
    // entry per column id.
    explicit CTestFileList(CIniData* ini) : CBaseDirFileView(nullptr, ini) {
        m_ColumnInfo = &ini->m_ListFileColumnInfo;
        m_SortColumnSetting = &ini->m_ListFileSortColumn;
        m_SortAscSetting = &ini->m_ListFileSortAsc;
        m_Widths.resize(COL_FILE_COUNT);
    }
    using CBaseDirFileView::IsEditableMode;
    using CBaseDirFileView::startDrag;

    // The row count is set before the sort, so the list already has its rows when their states are
    // carried over. A null folder gives zero rows, and Sort then returns false without touching
    // any nodes.
    void SetFolder(CItemFolder* folder) {
        m_Folder = folder;
        SetItemCount(folder ? int(folder->m_Files.size()) : 0);
        Sort();
        RedrawItems();
    }
    // A row is an index into the folder's own vector, which sorting rearranges in place. There is
    // no bounds check: a folder must be set and the row must lie within it.
    CItemFile* File(int row) const { return m_Folder->m_Files[size_t(row)]; }
    // Searches anew on every call because a sort moves files to other rows. Gives -1 for a name
    // not in the folder, which must not be passed on to File().
    int RowOf(const QString& name) const {
        for (int row = 0; row < GetItemCount(); ++row)
            if (File(row)->GetName() == name)
                return row;
        return -1;
    }
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < GetItemCount(); ++row)
            names << File(row)->GetName();
        return names;
    }

    CItemFolder* m_Folder = nullptr;
    int m_RunDragCalls = 0;
    std::vector<CItemFile*> m_Dragged;

protected:
    void InsertColumns() override {
        InsertRecordColumns(COLSET_FILE, [](int) -> Qt::Alignment { return Qt::AlignLeft; });
    }
    bool Sort() override {
        if (!m_Folder)
            return false;
        // Reorders m_Files itself, so a changed order can be read straight from the folder.
        // GetSortState is called inside the lambda, when the sort runs.
        SortKeepingStates([this] { SortFileItems(m_Folder->m_Files, GetSortState()); });
        return true;
    }
    // Fills the name cell and leaves every other column blank; the sort checks read the nodes, not
    // the cell text.
    void GetCellData(int row, int id, CListCell& cell) const override {
        if (!m_Folder || row >= int(m_Folder->m_Files.size()) || id != COL_FILE_NAME)
            return;
        cell.kind = CListCell::Text;
        cell.text = File(row)->GetName();
    }
    // The slot lies inside the node, not in an array by row, so a state stays with its file when
    // the vector is reordered.
    uint8_t* GetRowStateSlot(int row) override { return &m_Folder->m_Files[size_t(row)]->m_ListState; }
    QString GetToolTipText(int row, int) override {
        return ::GetToolTipText(*File(row), m_SizeUnit, m_Grouping);
    }
    // The two folder vectors stay empty, as this list shows files alone.
    void GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                     std::vector<CItemFile*>& files) override {
        for (int row : GetSelectedRows())
            files.push_back(File(row));
    }
    // Records the call in place of a real drag, which would wait for the mouse. The vector is
    // copied so that the test can read it after startDrag has returned.
    void RunDrag(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                 std::vector<CItemFile*>& files) override {
        ++m_RunDragCalls;
        m_Dragged = files;
    }
};

// Gives the first two times the same value and leaves the third null. Attributes default to none.
CItemFile* AddFile(CItemFolder* parent, const std::string& name, uint64_t size, const COleDateTime& write,
                   const QString& owner, int attributes = 0) {
    return testtree::AddFile(parent, name, size,
                             {.cluster = 4096,
                              .attributes = attributes,
                              .times = {write, write, COleDateTime::Null()},
                              .owner = owner});
}

// Clicks the middle of the section: one starting at x 200 and 100 wide is hit at x 250. The
// position is relative to the viewport, so the section has to be within the visible width.
void ClickHeader(CBaseDirFileView* list, int section) {
    QHeaderView* h = list->header();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// A column that is not shown gives an empty title instead of indexing the columns with -1.
QString Title(CBaseDirFileView* list, int id) {
    const int section = list->FindColumnById(id);
    return section < 0 ? QString() : list->ListModel()->Columns()[size_t(section)].title;
}

} // namespace

// Qt Test runs init and cleanup around each test slot, so a sort, selection or setting changed in
// one test does not reach the next.
class TestBaseDirFileView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headerClicksSortTheNodesForTheComparators();
    void rowStatesTravelInTheNodes();
    void tooltipsOnlyOnTheName();
    void columnsOfTheSetWithTheSizeUnit();
    void frameModeDecidesWhatMayChange();
    void dragStartsOnlyWithASelection();

private:
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<CTestFileList> m_List;
};

void TestBaseDirFileView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    // Set before the list is made, because the column titles are expected to carry this unit from
    // the start.
    m_Ini->m_SizeDisp = SIZEDISP_KB;
    m_Root = std::make_unique<CItemRoot>("/データ");
    CItemFolder* top = m_Root->m_RootFolder;
    const COleDateTime d1(2023, 4, 1, 9, 30, 0), d2(2024, 11, 20, 18, 5, 42);
    // The sizes hold two tied pairs, 1200 and 80000, and a zero. The dates include an invalid and
    // a null one, and one owner is empty, so the comparators also meet missing values.
    AddFile(top, "report.txt", 1200, d2, "alice");
    AddFile(top, "alpha.dat", 1200, d1, "bob", ITEMATTR_READONLY);
    AddFile(top, "Zeta.log", 50, d1, "alice");
    AddFile(top, "写真.jpg", 80000, d2, "bob", ITEMATTR_HIDDEN);
    AddFile(top, "notes.md", 0, COleDateTime(0.0, COleDateTime::invalid), "");
    AddFile(top, "backup.tar", 500000, d1, "alice");
    AddFile(top, "photo.jpg", 80000, COleDateTime::Null(), "carol");
    m_List = std::make_unique<CTestFileList>(m_Ini.get());
    m_List->OnInitialUpdate();
    m_List->resize(1200, 260);
    m_List->show();
    // The simulated clicks and the tooltips need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_List.get()));
    m_List->SetFolder(top);
}

// The list goes first, since it points into both the tree's nodes and the settings.
void TestBaseDirFileView::cleanup() {
    m_List.reset();
    m_Root.reset();
    m_Ini.reset();
}

void TestBaseDirFileView::headerClicksSortTheNodesForTheComparators() {
    CTestFileList* list = m_List.get();
    m_Ini->m_DefaultSort = 0;
    for (int section = 0; section < list->header()->count(); ++section) {
        const int id = list->ColumnIdOf(section);
        // Moves the arrow to the next section, wrapping from the last to 0, so that the first
        // click below starts ascending. A click on the column that already has the arrow would
        // flip its direction instead.
        ClickHeader(list, (section + 1) % list->header()->count()); // the arrow elsewhere first
        for (bool ascending : {true, false}) {
            ClickHeader(list, section);
            // The list asked the comparators for its column and direction, and sorted by them.
            QCOMPARE(list->m_SortColumn, id);
            QCOMPARE(list->m_SortAscending, ascending ? 1 : 0);
            const std::vector<CItemFile*>& files = list->m_Folder->m_Files;
            // Passes when no file compares less than the one before it, with the comparator bound
            // to this column and direction.
            QVERIFY2(std::is_sorted(files.begin(), files.end(),
                                    std::bind_front(CompareFileItems, CSortState{id, ascending})),
                     qPrintable(QStringLiteral("column %1").arg(id)));
        }
    }
    // Ties fall to the name, and descending is their exact reverse.
    const int sizeSection = list->FindColumnById(COL_FILE_SIZE);
    // Puts the arrow on the name so that the following click on the size starts ascending.
    ClickHeader(list, list->FindColumnById(COL_FILE_NAME));
    ClickHeader(list, sizeSection);
    // By size: 0, 50, 1200 twice, 80000 twice, 500000. Within the ties alpha.dat precedes
    // report.txt and photo.jpg precedes 写真.jpg, although the files were added the other way round.
    const QStringList ascending{"notes.md",  "Zeta.log", "alpha.dat", "report.txt",
                                "photo.jpg", "写真.jpg", "backup.tar"};
    QCOMPARE(list->Names(), ascending);
    ClickHeader(list, sizeSection);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    // Would fail if descending turned round the sizes alone and left tied names ascending.
    QCOMPARE(list->Names(), descending);
}

void TestBaseDirFileView::rowStatesTravelInTheNodes() {
    CTestFileList* list = m_List.get();
    // Node pointers are kept because they stay valid across the sort, while row numbers do not.
    CItemFile* alpha = list->File(list->RowOf("alpha.dat"));
    CItemFile* photo = list->File(list->RowOf("photo.jpg"));
    list->selectionModel()->select(list->model()->index(list->RowOf("alpha.dat"), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select without Clear adds photo.jpg to the selection and makes it current, so alpha.dat
    // stays selected but loses the focus.
    list->selectionModel()->setCurrentIndex(list->model()->index(list->RowOf("photo.jpg"), 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ClickHeader(list, list->FindColumnById(COL_FILE_OWNER));
    // 2 is selected without focus, 3 is selected with focus, 0 is neither.
    QCOMPARE(alpha->m_ListState, uint8_t(2));
    QCOMPARE(photo->m_ListState, uint8_t(3));
    QCOMPARE(list->File(list->RowOf("Zeta.log"))->m_ListState, uint8_t(0));
    QVERIFY(list->IsRowSelected(list->RowOf("alpha.dat")));
    QCOMPARE(list->GetFocusedSelectedRow(), list->RowOf("photo.jpg"));
    QCOMPARE(list->GetSelectedCount(), 2);
}

void TestBaseDirFileView::tooltipsOnlyOnTheName() {
    CTestFileList* list = m_List.get();
    // Sends the help event straight to the viewport at the cell's centre, with no hovering needed.
    // Returns an empty string when no tip is showing.
    auto tipAt = [list](int row, int id) {
        const QModelIndex index = list->model()->index(row, list->FindColumnById(id));
        const QPoint at = list->visualRect(index).center();
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const int row = list->RowOf("backup.tar");
    const QString want = GetToolTipText(*list->File(row), SIZEDISP_KB, 1);
    // Makes sure the expected text has content; an empty one would match a tip that never
    // appeared.
    QVERIFY(want.contains(QStringLiteral("サイズ: ")));
    // The retrying compare evaluates tipAt again on each attempt, so the event is sent anew. This
    // matters for the empty results below, as Qt takes a shown tip away after a short delay.
    QTRY_COMPARE(tipAt(row, COL_FILE_NAME), want);
    QTRY_COMPARE(tipAt(row, COL_FILE_SIZE), QString());
    QTRY_COMPARE(tipAt(row, COL_FILE_OWNER), QString());
}

void TestBaseDirFileView::columnsOfTheSetWithTheSizeUnit() {
    CTestFileList* list = m_List.get();
    const QStringList titles = GetColumnSetTitles(COLSET_FILE);
    // The size unit of the settings titles ids 3 and 4 from the start.
    QCOMPARE(Title(list, COL_FILE_NAME), titles[COL_FILE_NAME]);
    QCOMPARE(Title(list, COL_FILE_GRAPH), titles[COL_FILE_GRAPH]);
    QCOMPARE(Title(list, COL_FILE_SIZE), QStringLiteral("ｻｲｽﾞ(KB)"));
    QCOMPARE(Title(list, COL_FILE_DISKSIZE), QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(KB)"));
    QCOMPARE(Title(list, COL_FILE_OWNER), titles[COL_FILE_OWNER]);
    list->SetSizeUnit(SIZEDISP_TB);
    QCOMPARE(Title(list, COL_FILE_SIZE), QStringLiteral("ｻｲｽﾞ(TB)"));
    QCOMPARE(Title(list, COL_FILE_DISKSIZE), QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(TB)"));
    QCOMPARE(Title(list, COL_FILE_PERCENT), titles[COL_FILE_PERCENT]);
    // The flag is changed in the settings the list points to, and the columns follow on
    // RebuildColumns. The hidden id then has no section, leaving one fewer than COL_FILE_COUNT.
    m_Ini->m_ListFileColumnInfo.m_Visible[COL_FILE_ATTRIBUTE] = 0;
    list->RebuildColumns();
    QCOMPARE(list->FindColumnById(COL_FILE_ATTRIBUTE), -1);
    QCOMPARE(list->header()->count(), int(COL_FILE_COUNT) - 1);
}

void TestBaseDirFileView::frameModeDecidesWhatMayChange() {
    CTestFileList* list = m_List.get();
    QVERIFY(list->IsEditableMode()); // no frame: no mode restricts anything
    CTestFrameHost host;
    list->m_FrameHost = &host;
    // Opened and compare result are the two read-only modes; a comparison of opened data still
    // counts as editable.
    const std::pair<int, bool> modes[] = {{MODE_NONE, true},           {MODE_ANALYZED, true},
                                          {MODE_OPENED, false},        {MODE_COMPARE_ANALYZED, true},
                                          {MODE_COMPARE_OPENED, true}, {MODE_COMPARE_RESULT, false}};
    for (const auto& [mode, editable] : modes) {
        // The list is not told of the change, so IsEditableMode has to ask the host on every call.
        host.m_Mode = mode;
        QCOMPARE(list->IsEditableMode(), editable);
    }
    // The host is a local and the list outlives it, so the pointer is cleared before the host is
    // destroyed.
    list->m_FrameHost = nullptr;
}

void TestBaseDirFileView::dragStartsOnlyWithASelection() {
    CTestFileList* list = m_List.get();
    // Nothing is selected after init, so startDrag must return without reaching RunDrag.
    list->startDrag(Qt::CopyAction);
    QCOMPARE(list->m_RunDragCalls, 0);
    list->SelectRow(list->RowOf("Zeta.log"));
    // Adds a second row to the one from SelectRow, so that the drag has to carry the whole
    // selection.
    list->selectionModel()->select(list->model()->index(list->RowOf("notes.md"), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->startDrag(Qt::CopyAction);
    QCOMPARE(list->m_RunDragCalls, 1);
    QCOMPARE(int(list->m_Dragged.size()), 2);
}

// Supplies a main with a QApplication, which widgets need before they can be created.
QTEST_MAIN(TestBaseDirFileView)
#include "tst_BaseDirFileView.moc"
