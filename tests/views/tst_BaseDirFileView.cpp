// The list-view base through a small file list: header clicks sort every
// column both ways (ties included) with the arrow, selection and focus follow
// their rows across a sort, column order, widths and visibility live in the
// settings and come back, a hidden sort column falls back to the name,
// tooltips on every row of a long list, the bar's fill for given shares,
// select-all, type-ahead, the drag hook and the header menu. Screenshot:
// /tmp/f13_list.png.
#include "framework/CommandRouter.h"
#include "framework/globalhelper_ui.h"
#include "model/ColumnInfo.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "platform/DirectoryListing.h"
#include "platform/FileAttributes.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "views/BaseDirFileView.h"
#include "views/ColumnSets.h"
#include "views/DirFileListModel.h"
#include "views/SortComparators.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>

namespace {

// The base's shape of the file list, small: the files of one folder.
class CTestFileList : public CBaseDirFileView {
public:
    explicit CTestFileList(CIniData* ini) : CBaseDirFileView(nullptr, ini) {
        m_ColumnInfo = &ini->m_ListFileColumnInfo;
        m_SortColumnSetting = &ini->m_ListFileSortColumn;
        m_SortAscSetting = &ini->m_ListFileSortAsc;
        m_BarFrame = ini->m_ColFrame[1];
        m_BarFill = ini->m_ColGraph[1];
        m_Widths.resize(COL_FILE_COUNT);
    }
    using CBaseDirFileView::startDrag;

    void SetFolder(CItemFolder* folder) {
        m_Folder = folder;
        SetItemCount(folder ? int(folder->m_Files.size()) : 0);
        Sort();
        RedrawItems();
    }
    CItemFile* File(int row) const { return m_Folder->m_Files[size_t(row)]; }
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
    uint64_t m_SelectedSize = 0;
    int m_EditColumnsCalls = 0;
    int m_RunDragCalls = 0;
    std::vector<CItemFile*> m_Dragged;

protected:
    void InsertColumns() override {
        const QStringList titles = GetColumnSetTitles(COLSET_FILE);
        for (int id = 0; id < COL_FILE_COUNT; ++id)
            if (m_ColumnInfo->m_Visible[size_t(id)]) {
                const bool right = id >= COL_FILE_PERCENT && id <= COL_FILE_DISKSIZE;
                InsertColumn(id, titles[id], right ? Qt::AlignRight : Qt::AlignLeft,
                             m_ColumnInfo->m_Width[size_t(id)]);
            }
    }
    bool Sort() override {
        if (!m_Folder)
            return false;
        SortKeepingStates([this] { SortFileItems(m_Folder->m_Files); });
        return true;
    }
    void GetCellData(int row, int id, CListCell& cell) const override {
        if (!m_Folder || row >= int(m_Folder->m_Files.size()))
            return;
        const CItemFile& f = *m_Folder->m_Files[size_t(row)];
        const uint64_t base = m_Folder->m_Size;
        cell.kind = CListCell::Text;
        switch (id) {
        case COL_FILE_NAME:
            cell.text = f.GetName();
            break;
        case COL_FILE_GRAPH:
            cell.kind = CListCell::Bar;
            cell.percent = GetPercent(f, PERDISP_FOLDER_SIZE, base);
            break;
        case COL_FILE_PERCENT:
            cell.kind = CListCell::TextRight;
            cell.text = GetPercentText(f, PERDISP_FOLDER_SIZE, base);
            break;
        case COL_FILE_SIZE:
        case COL_FILE_DISKSIZE:
            cell.kind = CListCell::TextRight;
            cell.text = FormatSize(m_SizeUnit, m_Grouping, id == COL_FILE_SIZE ? f.m_Size : f.m_DiskSize);
            break;
        case COL_FILE_MODIFIED:
            cell.text = GetLastWriteTimeText(f);
            break;
        case COL_FILE_ATTRIBUTE:
            cell.text = GetAttributeText(f);
            break;
        case COL_FILE_OWNER:
            cell.text = f.GetOwner();
            break;
        default:
            cell.kind = CListCell::Empty;
        }
    }
    uint8_t* GetRowStateSlot(int row) override { return &m_Folder->m_Files[size_t(row)]->m_ListState; }
    QString GetToolTipText(int row, int) override {
        return ::GetToolTipText(*File(row), m_SizeUnit, m_Grouping);
    }
    int OnFindItem(const QString& text, int start) override {
        const int n = GetItemCount();
        for (int i = 0; i < n; ++i) {
            const int row = (start + i) % n;
            if (File(row)->GetName().startsWith(text, Qt::CaseInsensitive))
                return row;
        }
        return -1;
    }
    void OnOdStateChanged(int first, int last, bool selected) override {
        for (int row = first; row <= last; ++row)
            m_SelectedSize =
                selected ? m_SelectedSize + File(row)->m_Size : m_SelectedSize - File(row)->m_Size;
    }
    void EditColumns() override { ++m_EditColumnsCalls; }
    void GetDragData(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                     std::vector<CItemFile*>& files) override {
        for (int row : GetSelectedRows())
            files.push_back(File(row));
    }
    void RunDrag(std::vector<CItemFolder*>&, std::vector<CItemFolder*>&,
                 std::vector<CItemFile*>& files) override {
        ++m_RunDragCalls;
        m_Dragged = files;
    }
};

CItemFile* AddFile(CItemFolder* parent, const std::string& name, uint64_t size, const COleDateTime& write,
                   const QString& owner, uint32_t attributes = 0) {
    platform::CFindData fd;
    fd.name = name;
    fd.size = size;
    fd.attributes = attributes;
    auto* f = new CItemFile(0, fd, parent, 4096, 1, 0);
    f->SetTime(model::TIMEKIND_LAST_WRITE, write);
    f->SetTime(model::TIMEKIND_CREATION, write);
    f->SetTime(model::TIMEKIND_LAST_ACCESS, COleDateTime::Null());
    f->SetOwner(owner);
    return f;
}

void ClickHeader(CBaseDirFileView* list, int section) {
    QHeaderView* h = list->header();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// The header's sections by their column ids, left to right.
std::vector<int> VisualIds(CBaseDirFileView* list) {
    std::vector<int> ids;
    for (int visual = 0; visual < list->header()->count(); ++visual)
        ids.push_back(list->ColumnIdOf(list->header()->logicalIndex(visual)));
    return ids;
}

QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class TestBaseDirFileView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headerClicksSortEveryColumnBothWays();
    void selectionAndFocusFollowTheirRowsAcrossASort();
    void columnLayoutIsKeptInTheSettings();
    void hiddenSortColumnFallsBackToTheName();
    void tooltipsOnEveryRowOfALongList();
    void barFillEndsAtTheShare_data();
    void barFillEndsAtTheShare();
    void barValueTextAndNarrowCells();
    void selectAllNeedsTheFocus();
    void typeAheadSelectsTheMatch();
    void dragStartsOnlyWithASelection();
    void headerMenuOpensTheChooser();
    void screenshot();

private:
    std::unique_ptr<CTestFileList> MakeList(CIniData* ini);

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    std::unique_ptr<CTestFileList> m_List;
};

void TestBaseDirFileView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Root = std::make_unique<CItemRoot>("/データ");
    CItemFolder* top = m_Root->m_RootFolder;
    const COleDateTime d1(2023, 4, 1, 9, 30, 0), d2(2024, 11, 20, 18, 5, 42);
    AddFile(top, "report.txt", 1200, d2, "alice");
    AddFile(top, "alpha.dat", 1200, d1, "bob", platform::FILE_ATTRIBUTE_READONLY);
    AddFile(top, "Zeta.log", 50, d1, "alice");
    AddFile(top, "写真.jpg", 80000, d2, "bob", platform::FILE_ATTRIBUTE_HIDDEN);
    AddFile(top, "notes.md", 0, COleDateTime(0.0, COleDateTime::invalid), "");
    AddFile(top, "backup.tar", 500000, d1, "alice");
    AddFile(top, "photo.jpg", 80000, COleDateTime::Null(), "carol");
    m_List = MakeList(m_Ini.get());
    m_List->SetFolder(top);
}

std::unique_ptr<CTestFileList> TestBaseDirFileView::MakeList(CIniData* ini) {
    auto list = std::make_unique<CTestFileList>(ini);
    list->OnInitialUpdate();
    list->resize(1200, 260);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        return nullptr;
    return list;
}

void TestBaseDirFileView::cleanup() {
    m_List.reset();
    m_Root.reset();
    m_Ini.reset();
    g_SortColumn = 0;
    g_SortAscending = 1;
}

void TestBaseDirFileView::headerClicksSortEveryColumnBothWays() {
    CTestFileList* list = m_List.get();
    for (int defaultSort : {0, 1}) {
        m_Ini->m_DefaultSort = defaultSort;
        for (int section = 0; section < list->header()->count(); ++section) {
            const int id = list->ColumnIdOf(section);
            ClickHeader(list, (section + 1) % list->header()->count()); // the arrow elsewhere first
            ClickHeader(list, section);
            // The first click on another column goes the DefaultSort way, the second flips it.
            for (int click = 0; click < 2; ++click) {
                const bool ascending = (click == 0) == (defaultSort == 0);
                QCOMPARE(list->m_SortColumn, id);
                QCOMPARE(list->m_SortAscending, ascending ? 1 : 0);
                QCOMPARE(GetHeaderSortArrow(list->header(), section), ascending ? HDF_SORTUP : HDF_SORTDOWN);
                g_SortColumn = id;
                g_SortAscending = ascending;
                const std::vector<CItemFile*>& files = list->m_Folder->m_Files;
                QVERIFY2(std::is_sorted(files.begin(), files.end(), CompareFileItems),
                         qPrintable(QStringLiteral("column %1").arg(id)));
                if (click == 0)
                    ClickHeader(list, section);
            }
        }
    }
    // Ties fall to the name, and descending is their exact reverse.
    const int sizeSection = list->FindColumnById(COL_FILE_SIZE);
    m_Ini->m_DefaultSort = 0;
    ClickHeader(list, list->FindColumnById(COL_FILE_NAME));
    ClickHeader(list, sizeSection);
    const QStringList ascending{"notes.md",  "Zeta.log", "alpha.dat", "report.txt",
                                "photo.jpg", "写真.jpg", "backup.tar"};
    QCOMPARE(list->Names(), ascending);
    ClickHeader(list, sizeSection);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(list->Names(), descending);
}

void TestBaseDirFileView::selectionAndFocusFollowTheirRowsAcrossASort() {
    CTestFileList* list = m_List.get();
    const int alpha = list->RowOf("alpha.dat"), photo = list->RowOf("photo.jpg");
    list->selectionModel()->select(list->model()->index(alpha, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(list->model()->index(photo, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(list->m_SelectedSize, uint64_t(81200));
    for (int section : {list->FindColumnById(COL_FILE_NAME), list->FindColumnById(COL_FILE_SIZE),
                        list->FindColumnById(COL_FILE_OWNER)}) {
        ClickHeader(list, section);
        const std::vector<int> rows = list->GetSelectedRows();
        QCOMPARE(int(rows.size()), 2);
        QStringList selected{list->File(rows[0])->GetName(), list->File(rows[1])->GetName()};
        selected.sort();
        QCOMPARE(selected, (QStringList{"alpha.dat", "photo.jpg"}));
        QCOMPARE(list->File(list->GetFocusedRow())->GetName(), QStringLiteral("photo.jpg"));
        QCOMPARE(list->m_SelectedSize, uint64_t(81200)); // no notification for the same set
    }
}

void TestBaseDirFileView::columnLayoutIsKeptInTheSettings() {
    CTestFileList* list = m_List.get();
    CColumnInfo& record = m_Ini->m_ListFileColumnInfo;
    QHeaderView* h = list->header();
    // A header drag: the record's order follows the display.
    h->moveSection(h->visualIndex(list->FindColumnById(COL_FILE_OWNER)), 1);
    QCOMPARE(list->m_DragColumn, int(COL_FILE_OWNER));
    std::vector<int> order;
    record.GetOrderArray(order);
    for (int visual = 0; visual < h->count(); ++visual)
        QCOMPARE(order[size_t(visual)], h->logicalIndex(visual));
    // A track sets the stored width; a divider double click the computed one.
    h->resizeSection(list->FindColumnById(COL_FILE_SIZE), 123);
    QCOMPARE(record.m_Width[COL_FILE_SIZE], 123);
    list->m_Widths[COL_FILE_MODIFIED] = 77;
    const int modified = list->FindColumnById(COL_FILE_MODIFIED);
    emit h->sectionHandleDoubleClicked(modified);
    QCOMPARE(h->sectionSize(modified), 77);
    QCOMPARE(record.m_Width[COL_FILE_MODIFIED], 77);
    // Hidden by the chooser: gone from the header after a rebuild.
    record.m_Visible[COL_FILE_ATTRIBUTE] = 0;
    list->RebuildColumns();
    QCOMPARE(list->FindColumnById(COL_FILE_ATTRIBUTE), -1);
    QCOMPARE(list->FindColumnById(COL_FILE_OWNER), int(COL_FILE_OWNER) - 1); // index, not position
    ClickHeader(list, list->FindColumnById(COL_FILE_SIZE));
    ClickHeader(list, list->FindColumnById(COL_FILE_SIZE));
    const std::vector<int> shown = VisualIds(list);
    QCOMPARE(shown[1], int(COL_FILE_OWNER));

    // Through the settings file and back into a new list.
    m_List.reset(); // writes the sort into the settings
    QCOMPARE(m_Ini->m_ListFileSortColumn, int(COL_FILE_SIZE));
    QCOMPARE(m_Ini->m_ListFileSortAsc, 0);
    CIniData reread(nullptr);
    reread.LoadFromBytes(m_Ini->SaveToBytes());
    std::unique_ptr<CTestFileList> again = MakeList(&reread);
    QVERIFY(again);
    again->SetFolder(m_Root->m_RootFolder);
    QCOMPARE(VisualIds(again.get()), shown);
    QCOMPARE(again->header()->sectionSize(again->FindColumnById(COL_FILE_SIZE)), 123);
    QCOMPARE(again->header()->sectionSize(again->FindColumnById(COL_FILE_MODIFIED)), 77);
    QCOMPARE(again->m_SortColumn, int(COL_FILE_SIZE));
    QCOMPARE(again->m_SortAscending, 0);
    QCOMPARE(GetHeaderSortArrow(again->header(), again->FindColumnById(COL_FILE_SIZE)), HDF_SORTDOWN);
    QCOMPARE(again->Names().first(), QStringLiteral("backup.tar"));
}

void TestBaseDirFileView::hiddenSortColumnFallsBackToTheName() {
    CTestFileList* list = m_List.get();
    ClickHeader(list, list->FindColumnById(COL_FILE_SIZE));
    QCOMPARE(list->Names().first(), QStringLiteral("notes.md"));
    m_Ini->m_ListFileColumnInfo.m_Visible[COL_FILE_SIZE] = 0;
    list->RebuildColumns();
    QCOMPARE(list->m_SortColumn, int(COL_FILE_NAME));
    QCOMPARE(list->m_SortAscending, 1);
    QCOMPARE(GetHeaderSortArrow(list->header(), list->FindColumnById(COL_FILE_NAME)), HDF_SORTUP);
    g_SortColumn = COL_FILE_NAME;
    g_SortAscending = 1;
    const std::vector<CItemFile*>& files = list->m_Folder->m_Files;
    QVERIFY(std::is_sorted(files.begin(), files.end(), CompareFileItems));
}

void TestBaseDirFileView::tooltipsOnEveryRowOfALongList() {
    // Far more rows than a tool number of row x 100 could tell apart.
    auto* many = new CItemFolder(0, "/データ/many", m_Root.get(), 1, nullptr, m_Root->m_RootFolder);
    for (int i = 0; i < 3000; ++i)
        AddFile(many, std::string("f").append(std::to_string(10000 + i)), uint64_t(i) * 1000,
                COleDateTime(2024, 1, 1, 0, 0, 0), "");
    CTestFileList* list = m_List.get();
    list->SetFolder(many);
    auto tipAt = [list](int row, int id) {
        const QModelIndex index = list->model()->index(row, list->FindColumnById(id));
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    for (int row : {0, 700, 1500, 2999}) {
        const QString want = GetToolTipText(*list->File(row), 0, 1);
        QVERIFY(want.contains(QStringLiteral("サイズ: ")));
        QTRY_COMPARE(tipAt(row, COL_FILE_NAME), want);
    }
    QTRY_COMPARE(tipAt(10, COL_FILE_SIZE), QString()); // only the name cell has one
    m_Ini->m_Tooltip = 1;
    QTRY_COMPARE(tipAt(10, COL_FILE_NAME), QString());
}

void TestBaseDirFileView::barFillEndsAtTheShare_data() {
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("fillRight"); // first x past the fill; the inside runs from 3 to 96
    QTest::newRow("0") << 0.0 << 3;
    QTest::newRow("12.5") << 12.5 << 15;
    QTest::newRow("33.3") << 33.3 << 34;
    QTest::newRow("50") << 50.0 << 50;
    QTest::newRow("99.9") << 99.9 << 97;
    QTest::newRow("100") << 100.0 << 97;
    QTest::newRow("over 100 stays inside") << 150.0 << 97;
    QTest::newRow("negative") << -5.0 << 3;
    QTest::newRow("NaN") << std::nan("") << 3;
}

void TestBaseDirFileView::barFillEndsAtTheShare() {
    QFETCH(double, percent);
    QFETCH(int, fillRight);
    const QColor background(200, 10, 10), frame(Qt::black), fill(0, 255, 0);
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    {
        QPainter p(&image);
        CPercentBarDelegate::DrawPercentBar(p, percent, image.rect(), background, frame, fill, false,
                                            Qt::black);
    }
    QCOMPARE(CPercentBarDelegate::BarFillRight(3, 97, percent), fillRight);
    const int y = 10;
    QCOMPARE(Pixel(image, 0, y), background.rgb() & 0xFFFFFF);
    QCOMPARE(Pixel(image, 1, y), background.rgb() & 0xFFFFFF);
    QCOMPARE(Pixel(image, 2, y), 0u);  // frame
    QCOMPARE(Pixel(image, 97, y), 0u); // frame
    QCOMPARE(Pixel(image, 98, y), background.rgb() & 0xFFFFFF);
    if (fillRight > 3)
        QCOMPARE(Pixel(image, fillRight - 1, y), fill.rgb() & 0xFFFFFF);
    if (fillRight < 97)
        QCOMPARE(Pixel(image, fillRight, y), 0xFFFFFFu); // white inside
    QCOMPARE(Pixel(image, 50, 0), background.rgb() & 0xFFFFFF);
    QCOMPARE(Pixel(image, 50, 2), 0u);
}

void TestBaseDirFileView::barValueTextAndNarrowCells() {
    const QColor background(Qt::white), fill(0, 255, 0);
    QImage image(240, 22, QImage::Format_RGB32);
    image.fill(background);
    {
        QPainter p(&image);
        p.setFont(QApplication::font());
        CPercentBarDelegate::DrawPercentBar(p, 50.0, image.rect(), background, Qt::black, fill, true,
                                            Qt::black);
    }
    // "50.00 %" straddles the fill's edge: inverse colour left of it, window text right of it.
    const int edge = CPercentBarDelegate::BarFillRight(3, 237, 50.0);
    bool inverse = false, text = false;
    for (int x = 3; x < 237; ++x)
        for (int y = 4; y < 18; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (x < edge && c.red() > 128 && c.blue() > 128 && c.green() < 128)
                inverse = true;
            if (x > edge && c.red() < 100 && c.green() < 100 && c.blue() < 100)
                text = true;
        }
    QVERIFY(inverse);
    QVERIFY(text);

    // A bar cell narrower than 5 pixels shows only the background.
    QImage narrow(4, 20, QImage::Format_RGB32);
    narrow.fill(Qt::blue);
    {
        QPainter p(&narrow);
        CPercentBarDelegate::DrawPercentBar(p, 80.0, narrow.rect(), background, Qt::black, fill, true,
                                            Qt::black);
    }
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 20; ++y)
            QCOMPARE(Pixel(narrow, x, y), 0xFFFFFFu);

    // A number wider than its cell is drawn from the left with an ellipsis.
    auto inkRange = [&](const QString& s, int width) {
        QImage cell(width, 20, QImage::Format_RGB32);
        cell.fill(Qt::blue);
        QPainter p(&cell);
        p.setFont(QApplication::font());
        p.setPen(Qt::black);
        CPercentBarDelegate::DrawCellTextRight(p, s, cell.rect(), background);
        p.end();
        int first = width, last = -1;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 20; ++y)
                if (qGray(cell.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::make_pair(first, last);
    };
    const auto [wideFirst, wideLast] = inkRange(QStringLiteral("123,456,789,012"), 40);
    QVERIFY(wideFirst <= 4);
    QVERIFY(wideLast < 40 - 2);
    const auto [shortFirst, shortLast] = inkRange(QStringLiteral("12"), 120);
    QVERIFY(shortFirst > 60);
    QVERIFY(shortLast >= 120 - 3 - 3 && shortLast < 120 - 3);
}

void TestBaseDirFileView::selectAllNeedsTheFocus() {
    CTestFileList* list = m_List.get();
    auto* other = new QWidget;
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other));
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(list->DispatchCommand(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(list->GetSelectedCount(), 0);
    delete other;
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(list->DispatchCommand(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(list->GetSelectedCount(), list->GetItemCount());
    QCOMPARE(list->m_SelectedSize, m_Root->m_RootFolder->m_Size.load());
}

void TestBaseDirFileView::typeAheadSelectsTheMatch() {
    CTestFileList* list = m_List.get();
    list->keyboardSearch(QStringLiteral("P"));
    QCOMPARE(list->File(list->GetFocusedSelectedRow())->GetName(), QStringLiteral("photo.jpg"));
    list->keyboardSearch(QStringLiteral("z"));
    QCOMPARE(list->File(list->GetFocusedSelectedRow())->GetName(), QStringLiteral("photo.jpg")); // "pz": none
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    list->keyboardSearch(QStringLiteral("z"));
    QCOMPARE(list->File(list->GetFocusedSelectedRow())->GetName(), QStringLiteral("Zeta.log"));
    QCOMPARE(list->GetSelectedCount(), 1);
}

void TestBaseDirFileView::dragStartsOnlyWithASelection() {
    CTestFileList* list = m_List.get();
    list->startDrag(Qt::CopyAction);
    QCOMPARE(list->m_RunDragCalls, 0);
    list->SelectRow(list->RowOf("Zeta.log"));
    list->selectionModel()->select(list->model()->index(list->RowOf("notes.md"), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->startDrag(Qt::CopyAction);
    QCOMPARE(list->m_RunDragCalls, 1);
    QCOMPARE(int(list->m_Dragged.size()), 2);
}

void TestBaseDirFileView::headerMenuOpensTheChooser() {
    // The header's menu in a frame: its one command comes back to this list.
    m_List.reset();
    QMainWindow frame;
    auto* router = new CCommandRouter(&frame, nullptr);
    auto* list = new CTestFileList(m_Ini.get());
    list->OnInitialUpdate();
    frame.setCentralWidget(list);
    router->AddView(list, list);
    frame.resize(800, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QString item;
    dialogdriver::WhenPopupMenu([&item](QMenu* menu) {
        item = menu->actions().value(0) ? menu->actions().value(0)->text() : QString();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 5),
                            list->header()->mapToGlobal(QPoint(20, 5)));
    QApplication::sendEvent(list->header()->viewport(), &event);
    QVERIFY(item.startsWith(QStringLiteral("表示項目の設定")));
    QCOMPARE(list->m_EditColumnsCalls, 1);
}

void TestBaseDirFileView::screenshot() {
    CTestFileList* list = m_List.get();
    m_Ini->m_ListFileColumnInfo.m_Flags[COL_FILE_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    ClickHeader(list, list->FindColumnById(COL_FILE_SIZE));
    list->SelectRow(list->RowOf("写真.jpg"));
    list->activateWindow();
    list->setFocus();
    QTest::qWait(50);
    QVERIFY(list->grab().save(QStringLiteral("/tmp/f13_list.png")));
}

QTEST_MAIN(TestBaseDirFileView)
#include "tst_BaseDirFileView.moc"
