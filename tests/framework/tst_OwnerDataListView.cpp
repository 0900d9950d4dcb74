// The owner-data list base through the smallest list on it: rows of a plain
// record, six columns whose special ones (size, graph, size on disk) are not
// at the ids of the main lists. Header clicks sort every column both ways
// with the arrow, selection and focus follow their rows across a sort, column
// order, widths and visibility live in the settings and come back, a hidden
// sort column falls back to column 0, tooltips on every cell of a long list,
// copy lines, the widths a divider gives, the size unit's titles, the bar's
// fill for given shares, select-all, type-ahead, the header menu, and the
// list sorted by size with the bar's value text (a picture of it when
// VELMORAK_SHOTS is set).
#include "framework/Clipboard.h"
#include "framework/CommandRouter.h"
#include "framework/HeaderSortArrow.h"
#include "framework/ListColumns.h"
#include "framework/OwnerDataListModel.h"
#include "framework/OwnerDataListView.h"
#include "model/ColumnInfo.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/Units.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct CTestRow {
    QString name;
    uint64_t size = 0;
    uint64_t disk = 0;
    QString owner;
    QString date;
    uint8_t state = 0;
};

enum : int { COL_NAME, COL_SIZE, COL_GRAPH, COL_DISK, COL_OWNER, COL_DATE, COL_COUNT };

const QStringList& Titles() {
    static const QStringList titles{QStringLiteral("名前"),   QStringLiteral("ｻｲｽﾞ"),
                                    QStringLiteral("ｸﾞﾗﾌ"),   QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ"),
                                    QStringLiteral("所有者"), QStringLiteral("更新日時")};
    return titles;
}

Qt::Alignment Alignment(int id) {
    return id == COL_SIZE || id == COL_DISK ? Qt::AlignRight : Qt::AlignLeft;
}

// The order of the rows for a column; ties by name, so that descending is
// the exact reverse.
bool Less(const CTestRow& a, const CTestRow& b, int column) {
    auto key = [column](const CTestRow& r) -> std::pair<qint64, QString> {
        switch (column) {
        case COL_SIZE:
        case COL_GRAPH:
            return {qint64(r.size), QString()};
        case COL_DISK:
            return {qint64(r.disk), QString()};
        case COL_OWNER:
            return {0, r.owner};
        case COL_DATE:
            return {0, r.date};
        default:
            return {0, QString()};
        }
    };
    const auto ka = key(a), kb = key(b);
    if (ka != kb)
        return ka < kb;
    return a.name < b.name;
}

class CTestList : public COwnerDataListView {
public:
    explicit CTestList(CIniData* ini) : COwnerDataListView(nullptr, ini) {
        // Any record of six columns: what the ids mean is the list's.
        m_ColumnInfo = &ini->m_PeriodInfoColumnInfo;
        m_SortColumnSetting = &ini->m_PeriodInfoSortColumn;
        m_SortAscSetting = &ini->m_PeriodInfoSortAsc;
        m_BarFrame = ini->m_ColFrame[1];
        m_BarFill = ini->m_ColGraph[1];
        m_Widths.resize(COL_COUNT);
        m_GraphColumn = COL_GRAPH;
        m_SizeColumn = COL_SIZE;
        m_DiskSizeColumn = COL_DISK;
    }

    void SetRows(std::vector<CTestRow> rows) {
        m_Rows = std::move(rows);
        ResetRows(int(m_Rows.size()));
        Sort();
        RedrawItems();
    }
    int RowOf(const QString& name) const {
        for (size_t i = 0; i < m_Rows.size(); ++i)
            if (m_Rows[i].name == name)
                return int(i);
        return -1;
    }
    QStringList Names() const {
        QStringList names;
        for (const CTestRow& r : m_Rows)
            names << r.name;
        return names;
    }
    bool IsSortedBy(int column, bool ascending) const {
        return std::is_sorted(m_Rows.begin(), m_Rows.end(), [&](const CTestRow& a, const CTestRow& b) {
            return ascending ? Less(a, b, column) : Less(b, a, column);
        });
    }
    uint64_t Total() const {
        uint64_t total = 0;
        for (const CTestRow& r : m_Rows)
            total += r.size;
        return total;
    }
    using COwnerDataListView::CalcColumnWidths;

    std::vector<CTestRow> m_Rows;
    uint64_t m_SelectedSize = 0;
    int m_EditColumnsCalls = 0;
    int m_SortCalls = 0;
    QIcon m_RowIcon; // before every name; none by default

protected:
    void InsertColumns() override { InsertRecordColumns(Titles(), Alignment); }
    bool IsDateColumn(int id) const override { return id == COL_DATE; }
    bool Sort() override {
        ++m_SortCalls;
        if (m_Rows.empty())
            return false;
        SortKeepingStates([this] {
            std::sort(m_Rows.begin(), m_Rows.end(), [this](const CTestRow& a, const CTestRow& b) {
                return m_SortAscending ? Less(a, b, m_SortColumn) : Less(b, a, m_SortColumn);
            });
        });
        return true;
    }
    void GetCellData(int row, int id, CListCell& cell) const override {
        if (row < 0 || row >= int(m_Rows.size()))
            return;
        const CTestRow& r = m_Rows[size_t(row)];
        cell.kind = CListCell::Text;
        switch (id) {
        case COL_NAME:
            cell.text = r.name;
            cell.icon = m_RowIcon;
            break;
        case COL_SIZE:
        case COL_DISK:
            cell.kind = CListCell::TextRight;
            cell.text = FormatSize(m_SizeUnit, m_Grouping, id == COL_SIZE ? r.size : r.disk);
            break;
        case COL_GRAPH:
            cell.kind = CListCell::Bar;
            cell.percent = Total() ? double(r.size) * 100 / double(Total()) : 0;
            break;
        case COL_OWNER:
            cell.text = r.owner;
            break;
        case COL_DATE:
            cell.text = r.date;
            break;
        default:
            cell.kind = CListCell::Empty;
        }
    }
    uint8_t* GetRowStateSlot(int row) override { return &m_Rows[size_t(row)].state; }
    QString GetToolTipText(int row, int id) override {
        return QStringLiteral("%1 / %2").arg(m_Rows[size_t(row)].name, Titles()[id]);
    }
    int OnFindItem(const QString& text, int start) override {
        const int n = GetItemCount();
        for (int i = 0; i < n; ++i) {
            const int row = (start + i) % n;
            if (m_Rows[size_t(row)].name.startsWith(text, Qt::CaseInsensitive))
                return row;
        }
        return -1;
    }
    void OnOdStateChanged(int first, int last, bool selected) override {
        for (int row = first; row <= last; ++row)
            m_SelectedSize = selected ? m_SelectedSize + m_Rows[size_t(row)].size
                                      : m_SelectedSize - m_Rows[size_t(row)].size;
    }
    void EditColumns() override { ++m_EditColumnsCalls; }
};

std::vector<CTestRow> SevenRows() {
    return {
        {QStringLiteral("report.txt"), 1200, 4096, QStringLiteral("alice"), QStringLiteral("2024/11/20")},
        {QStringLiteral("alpha.dat"), 1200, 4096, QStringLiteral("bob"), QStringLiteral("2023/04/01")},
        {QStringLiteral("Zeta.log"), 50, 4096, QStringLiteral("alice"), QStringLiteral("2023/04/01")},
        {QStringLiteral("写真.jpg"), 80000, 81920, QStringLiteral("bob"), QStringLiteral("2024/11/20")},
        {QStringLiteral("notes.md"), 0, 0, QString(), QString()},
        {QStringLiteral("backup.tar"), 500000, 503808, QStringLiteral("alice"), QStringLiteral("2023/04/01")},
        {QStringLiteral("photo.jpg"), 80000, 81920, QStringLiteral("carol"), QString()},
    };
}

void ClickHeader(COwnerDataListView* list, int section) {
    QHeaderView* h = list->header();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// The header's sections by their column ids, left to right.
std::vector<int> VisualIds(COwnerDataListView* list) {
    std::vector<int> ids;
    for (int visual = 0; visual < list->header()->count(); ++visual)
        ids.push_back(list->ColumnIdOf(list->header()->logicalIndex(visual)));
    return ids;
}

QString Title(COwnerDataListView* list, int id) {
    const int section = list->FindColumnById(id);
    return section < 0 ? QString() : list->ListModel()->Columns()[size_t(section)].title;
}

QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class TestOwnerDataListView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headerClicksSortEveryColumnBothWays();
    void selectionAndFocusFollowTheirRowsAcrossASort();
    void columnLayoutIsKeptInTheSettings();
    void hiddenSortColumnFallsBackToColumnZero();
    void tooltipsOnEveryCellOfALongList();
    void copyLinesInDisplayOrder();
    void controlCharactersOfNamesShowAsSymbols();
    void dividerGivesTheMeasuredWidths();
    void dividerFitsEveryTextAsItIsDrawn();
    void sizeUnitRetitlesTheSizeColumns();
    void barFillEndsAtTheShare_data();
    void barFillEndsAtTheShare();
    void barValueTextAndNarrowCells();
    void selectAllNeedsTheFocus();
    void typeAheadSelectsTheMatch();
    void headerMenuOpensTheChooser();
    void sortedBySizeWithTheGraphText();
    void keysAndClicksMoveByRows();

private:
    std::unique_ptr<CTestList> MakeList(CIniData* ini);

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CTestList> m_List;
};

void TestOwnerDataListView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_List = MakeList(m_Ini.get());
    QVERIFY(m_List);
    m_List->SetRows(SevenRows());
}

std::unique_ptr<CTestList> TestOwnerDataListView::MakeList(CIniData* ini) {
    auto list = std::make_unique<CTestList>(ini);
    list->OnInitialUpdate();
    list->resize(1000, 260);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        return nullptr;
    return list;
}

void TestOwnerDataListView::cleanup() {
    m_List.reset();
    m_Ini.reset();
}

void TestOwnerDataListView::headerClicksSortEveryColumnBothWays() {
    CTestList* list = m_List.get();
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
                QVERIFY2(list->IsSortedBy(id, ascending), qPrintable(QStringLiteral("column %1").arg(id)));
                if (click == 0)
                    ClickHeader(list, section);
            }
        }
    }
    // Ties fall to the name, and descending is their exact reverse.
    const int sizeSection = list->FindColumnById(COL_SIZE);
    m_Ini->m_DefaultSort = 0;
    ClickHeader(list, list->FindColumnById(COL_NAME));
    ClickHeader(list, sizeSection);
    const QStringList ascending{"notes.md",  "Zeta.log", "alpha.dat", "report.txt",
                                "photo.jpg", "写真.jpg", "backup.tar"};
    QCOMPARE(list->Names(), ascending);
    ClickHeader(list, sizeSection);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(list->Names(), descending);

    // Without rows only the arrow changes.
    list->SetRows({});
    ClickHeader(list, list->FindColumnById(COL_OWNER));
    QCOMPARE(list->m_SortColumn, int(COL_OWNER));
    QCOMPARE(GetHeaderSortArrow(list->header(), list->FindColumnById(COL_OWNER)), HDF_SORTUP);
}

void TestOwnerDataListView::selectionAndFocusFollowTheirRowsAcrossASort() {
    CTestList* list = m_List.get();
    const int alpha = list->RowOf("alpha.dat"), photo = list->RowOf("photo.jpg");
    list->selectionModel()->select(list->model()->index(alpha, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(list->model()->index(photo, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(list->m_SelectedSize, uint64_t(81200));
    for (int id : {COL_NAME, COL_SIZE, COL_OWNER, COL_DATE}) {
        ClickHeader(list, list->FindColumnById(id));
        const std::vector<int> rows = list->GetSelectedRows();
        QCOMPARE(int(rows.size()), 2);
        QStringList selected{list->m_Rows[size_t(rows[0])].name, list->m_Rows[size_t(rows[1])].name};
        selected.sort();
        QCOMPARE(selected, (QStringList{"alpha.dat", "photo.jpg"}));
        QCOMPARE(list->m_Rows[size_t(list->GetFocusedRow())].name, QStringLiteral("photo.jpg"));
        QCOMPARE(list->GetFocusedSelectedRow(), list->GetFocusedRow());
        QCOMPARE(list->m_SelectedSize, uint64_t(81200)); // no notification for the same set
    }
    // Every row selected: all stay selected, the focus with its row.
    list->selectAll();
    list->selectionModel()->setCurrentIndex(list->model()->index(list->RowOf("Zeta.log"), 0),
                                            QItemSelectionModel::NoUpdate);
    const uint64_t all = list->m_SelectedSize;
    for (int id : {COL_SIZE, COL_NAME}) {
        ClickHeader(list, list->FindColumnById(id));
        QCOMPARE(list->GetSelectedCount(), list->GetItemCount());
        QCOMPARE(list->m_Rows[size_t(list->GetFocusedRow())].name, QStringLiteral("Zeta.log"));
        QCOMPARE(list->m_SelectedSize, all);
    }
    list->clearSelection();
    list->selectionModel()->select(list->model()->index(list->RowOf("alpha.dat"), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(list->RowOf("photo.jpg"), 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A removed row takes its selection with it; the others keep theirs.
    list->RemoveItem(list->RowOf("alpha.dat"));
    list->m_Rows.erase(list->m_Rows.begin() + list->RowOf("alpha.dat"));
    QCOMPARE(list->GetSelectedCount(), 1);
    QCOMPARE(list->m_Rows[size_t(list->GetSelectedRows()[0])].name, QStringLiteral("photo.jpg"));
}

void TestOwnerDataListView::columnLayoutIsKeptInTheSettings() {
    CTestList* list = m_List.get();
    CColumnInfo& record = m_Ini->m_PeriodInfoColumnInfo;
    QHeaderView* h = list->header();
    // A header drag: the record's order follows the display.
    h->moveSection(h->visualIndex(list->FindColumnById(COL_OWNER)), 1);
    QCOMPARE(list->m_DragColumn, int(COL_OWNER));
    std::vector<int> order;
    record.GetOrderArray(order);
    for (int visual = 0; visual < h->count(); ++visual)
        QCOMPARE(order[size_t(visual)], h->logicalIndex(visual));
    // A track sets the stored width; a divider double click the computed one.
    h->resizeSection(list->FindColumnById(COL_SIZE), 123);
    QCOMPARE(record.m_Width[COL_SIZE], 123);
    list->GetColumnWidths(); // measured now; not again until the rows change
    list->m_Widths[COL_DATE] = 77;
    const int date = list->FindColumnById(COL_DATE);
    emit h->sectionHandleDoubleClicked(date);
    QCOMPARE(h->sectionSize(date), 77);
    QCOMPARE(record.m_Width[COL_DATE], 77);
    // Hidden by the chooser: gone from the header after a rebuild.
    record.m_Visible[COL_DISK] = 0;
    list->RebuildColumns();
    QCOMPARE(list->FindColumnById(COL_DISK), -1);
    QCOMPARE(list->FindColumnById(COL_OWNER), int(COL_OWNER) - 1); // index, not position
    ClickHeader(list, list->FindColumnById(COL_SIZE));
    ClickHeader(list, list->FindColumnById(COL_SIZE));
    const std::vector<int> shown = VisualIds(list);
    QCOMPARE(shown[1], int(COL_OWNER));

    // Through the settings file and back into a new list.
    m_List.reset(); // writes the sort into the settings
    QCOMPARE(m_Ini->m_PeriodInfoSortColumn, int(COL_SIZE));
    QCOMPARE(m_Ini->m_PeriodInfoSortAsc, 0);
    CIniData reread(nullptr);
    reread.LoadFromBytes(m_Ini->SaveToBytes());
    std::unique_ptr<CTestList> again = MakeList(&reread);
    QVERIFY(again);
    again->SetRows(SevenRows());
    QCOMPARE(VisualIds(again.get()), shown);
    QCOMPARE(again->header()->sectionSize(again->FindColumnById(COL_SIZE)), 123);
    QCOMPARE(again->header()->sectionSize(again->FindColumnById(COL_DATE)), 77);
    QCOMPARE(again->m_SortColumn, int(COL_SIZE));
    QCOMPARE(again->m_SortAscending, 0);
    QCOMPARE(GetHeaderSortArrow(again->header(), again->FindColumnById(COL_SIZE)), HDF_SORTDOWN);
    QCOMPARE(again->Names().first(), QStringLiteral("backup.tar"));
}

void TestOwnerDataListView::hiddenSortColumnFallsBackToColumnZero() {
    CTestList* list = m_List.get();
    ClickHeader(list, list->FindColumnById(COL_SIZE));
    QCOMPARE(list->Names().first(), QStringLiteral("notes.md"));
    m_Ini->m_PeriodInfoColumnInfo.m_Visible[COL_SIZE] = 0;
    const int sorts = list->m_SortCalls;
    list->RebuildColumns();
    QCOMPARE(list->m_SortCalls, sorts + 1);
    QCOMPARE(list->m_SortColumn, int(COL_NAME));
    QCOMPARE(list->m_SortAscending, 1);
    QCOMPARE(GetHeaderSortArrow(list->header(), list->FindColumnById(COL_NAME)), HDF_SORTUP);
    QVERIFY(list->IsSortedBy(COL_NAME, true));
    // Column 0 is shown even when the record hides it.
    m_Ini->m_PeriodInfoColumnInfo.m_Visible[COL_NAME] = 0;
    list->RebuildColumns();
    QCOMPARE(list->FindColumnById(COL_NAME), 0);
}

void TestOwnerDataListView::tooltipsOnEveryCellOfALongList() {
    // Far more rows than a tool number of row x 100 could tell apart.
    std::vector<CTestRow> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back({QStringLiteral("f%1").arg(10000 + i), uint64_t(i) * 1000, 0, QString(), QString()});
    CTestList* list = m_List.get();
    list->SetRows(many);
    auto tipAt = [list](int row, int id) {
        const QModelIndex index = list->model()->index(row, list->FindColumnById(id));
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    for (int row : {0, 700, 1500, 2999})
        QTRY_COMPARE(tipAt(row, COL_NAME), QStringLiteral("f%1 / 名前").arg(10000 + row));
    QTRY_COMPARE(tipAt(10, COL_OWNER), QStringLiteral("f10010 / 所有者")); // every cell its own
    m_Ini->m_Tooltip = 1;
    QTRY_COMPARE(tipAt(10, COL_NAME), QString());
}

void TestOwnerDataListView::copyLinesInDisplayOrder() {
    CTestList* list = m_List.get();
    list->SetSizeUnit(SIZEDISP_BYTE);
    QHeaderView* h = list->header();
    h->moveSection(h->visualIndex(list->FindColumnById(COL_OWNER)), 0);
    const int alpha = list->RowOf("alpha.dat"), notes = list->RowOf("notes.md");
    // The graph is left out without its value text; an empty last cell leaves no TAB.
    QCOMPARE(list->GetCopyLines({notes, alpha}, true),
             (QStringList{"所有者\t名前\tｻｲｽﾞ(B)\tﾃﾞｨｽｸ上ｻｲｽﾞ(B)\t更新日時", "\tnotes.md\t0\t0",
                          "bob\talpha.dat\t1,200\t4,096\t2023/04/01"}));
    m_Ini->m_PeriodInfoColumnInfo.m_Flags[COL_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    const QString share = FormatDecimal(1200.0 * 100 / double(list->Total())) + QStringLiteral(" %");
    QCOMPARE(list->GetCopyLines({alpha}, false),
             (QStringList{"bob\talpha.dat\t1,200\t" + share + "\t4,096\t2023/04/01"}));
    QCOMPARE(list->GetCopyLines({}, true), QStringList());
}

// A tab or a line break in a name is drawn as its symbol, as wide as that
// symbol (the cell looks as that of a name written with the symbols), and a
// copy keeps every row on one line with its columns; the widths measure the
// symbols too.
void TestOwnerDataListView::controlCharactersOfNamesShowAsSymbols() {
    CTestList* list = m_List.get();
    std::vector<CTestRow> rows = SevenRows();
    rows[0].name = QStringLiteral("tab\there");
    rows[1].name = QStringLiteral("tab\u2409here");
    rows[2].name = QStringLiteral("new\nline\r");
    rows[3].name = QStringLiteral("new\u240Aline\u240D");
    list->SetRows(rows);
    const int section = list->FindColumnById(COL_NAME);
    const QImage shot = list->viewport()->grab().toImage();
    auto cellImage = [&](const QString& name) {
        const QRect cell = list->visualRect(list->model()->index(list->RowOf(name), section));
        return shot.copy(cell);
    };
    QVERIFY(cellImage(QStringLiteral("tab\there")) == cellImage(QStringLiteral("tab\u2409here")));
    QVERIFY(cellImage(QStringLiteral("new\nline\r")) == cellImage(QStringLiteral("new\u240Aline\u240D")));
    const QFontMetricsF fm(list->font(), list->viewport());
    QCOMPARE(CPercentBarDelegate::TextWidth(fm, QStringLiteral("tab\there")),
             CPercentBarDelegate::TextWidth(fm, QStringLiteral("tab\u2409here")));

    const int tab = list->RowOf(QStringLiteral("tab\there")), br = list->RowOf(QStringLiteral("new\nline\r"));
    const QStringList lines = list->GetCopyLines({tab, br}, false);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(QStringLiteral("tab\u2409here\t")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("new\u240Aline\u240D\t")), qPrintable(lines[1]));
    QCOMPARE(lines[0].count(u'\t'), lines[1].count(u'\t'));
    // Lines handed to the clipboard stay lines, whoever made them.
    CopyLinesToClipboard({QStringLiteral("a\nb\tc"), QStringLiteral("d")});
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\u240Ab\tc\r\nd\r\n"));
}

void TestOwnerDataListView::dividerGivesTheMeasuredWidths() {
    CTestList* list = m_List.get();
    const QFontMetricsF fm(list->font(), list->viewport());
    auto widest = [&](int id) {
        int w = 16;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            CListCell cell;
            list->GetCell(row, id, cell);
            w = std::max(w, CPercentBarDelegate::TextWidth(fm, cell.text));
        }
        return w;
    };
    const std::vector<int>& widths = list->GetColumnWidths();
    QCOMPARE(widths[COL_NAME], widest(COL_NAME) + 24);
    QCOMPARE(widths[COL_SIZE], widest(COL_SIZE) + 12);
    QCOMPARE(widths[COL_GRAPH], 16); // the bar keeps its least width
    QCOMPARE(widths[COL_DATE], widest(COL_DATE) + 12);
    // Measured again only after the rows changed.
    list->m_Widths[COL_OWNER] = 5;
    QCOMPARE(list->GetColumnWidths()[COL_OWNER], 5);
    std::vector<CTestRow> rows = SevenRows();
    rows[0].owner = QStringLiteral("a rather long owner name");
    list->SetRows(rows);
    QCOMPARE(list->GetColumnWidths()[COL_OWNER], widest(COL_OWNER) + 12);
    const int owner = list->FindColumnById(COL_OWNER);
    emit list->header()->sectionHandleDoubleClicked(owner);
    QCOMPARE(list->header()->sectionSize(owner), widest(COL_OWNER) + 12);
}

// After a divider double click no text of the column is cut: each cell is
// drawn as it is in a column far wider (Japanese names take a fallback font,
// whose advances are not whole pixels).
void TestOwnerDataListView::dividerFitsEveryTextAsItIsDrawn() {
    CTestList* list = m_List.get();
    // Unhinted, at a size between pixels, as many desktops draw: advances
    // that are not whole pixels.
    QFont font = list->font();
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(9.3);
    list->setFont(font);
    QPixmap icon(16, 16);
    icon.fill(Qt::darkYellow);
    list->m_RowIcon = QIcon(icon); // the name's cell: the icon, then the text
    const QStringList names{QStringLiteral("日本語のファイル名.txt"),
                            QStringLiteral("ＡＢＣ全角.md"),
                            QStringLiteral("写真"),
                            QStringLiteral("東京都庁舎の全景.jpeg"),
                            QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ.xlsx"),
                            QStringLiteral("年度別（改訂）.csv"),
                            QStringLiteral("mixed 漢字.log")};
    for (const QString& widest : names) {
        // Each name in turn the widest of its column, whatever the part of a
        // pixel its width ends in.
        std::vector<CTestRow> rows = SevenRows();
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].name = names[qsizetype(i)] == widest ? widest : QStringLiteral("名");
        list->SetRows(rows);
        const int section = list->FindColumnById(COL_NAME);
        emit list->header()->sectionHandleDoubleClicked(section);
        const int fitted = list->header()->sectionSize(section);
        const QImage atFit = list->viewport()->grab().toImage();
        list->header()->resizeSection(section, fitted + 400);
        const QImage wide = list->viewport()->grab().toImage();
        const int row = list->RowOf(widest);
        QRect cell = list->visualRect(list->model()->index(row, section));
        cell.setWidth(fitted);
        QVERIFY2(atFit.copy(cell) == wide.copy(cell), qPrintable(widest + QStringLiteral(" cut")));
    }
}

void TestOwnerDataListView::sizeUnitRetitlesTheSizeColumns() {
    CTestList* list = m_List.get();
    QCOMPARE(Title(list, COL_SIZE), SizeColumnTitleOf(m_List->m_SizeUnit));
    list->SetSizeUnit(SIZEDISP_KB);
    QCOMPARE(Title(list, COL_SIZE), QStringLiteral("ｻｲｽﾞ(KB)"));
    QCOMPARE(Title(list, COL_DISK), QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(KB)"));
    QCOMPARE(Title(list, COL_GRAPH), QStringLiteral("ｸﾞﾗﾌ"));
    // A hidden size column is left alone, and comes back titled by the unit.
    m_Ini->m_PeriodInfoColumnInfo.m_Visible[COL_DISK] = 0;
    list->RebuildColumns();
    list->SetSizeUnit(SIZEDISP_MB);
    QCOMPARE(Title(list, COL_SIZE), QStringLiteral("ｻｲｽﾞ(MB)"));
    QCOMPARE(list->FindColumnById(COL_DISK), -1);
    m_Ini->m_PeriodInfoColumnInfo.m_Visible[COL_DISK] = 1;
    list->RebuildColumns();
    QCOMPARE(Title(list, COL_DISK), QStringLiteral("ﾃﾞｨｽｸ上ｻｲｽﾞ(MB)"));
    // The date column at the settings' stock width is widened to hold a date.
    m_Ini->m_PeriodInfoColumnInfo.m_Width[COL_DATE] = 100;
    list->RebuildColumns();
    const int dateWidth = list->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 12;
    QCOMPARE(list->header()->sectionSize(list->FindColumnById(COL_DATE)), std::max(100, dateWidth));
}

void TestOwnerDataListView::barFillEndsAtTheShare_data() {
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

void TestOwnerDataListView::barFillEndsAtTheShare() {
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

void TestOwnerDataListView::barValueTextAndNarrowCells() {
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

void TestOwnerDataListView::selectAllNeedsTheFocus() {
    CTestList* list = m_List.get();
    auto* other = new QWidget;
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other));
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(list->DispatchCommand(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(list->GetSelectedCount(), 0);
    // A list whose select-all is its own selects without the focus.
    list->m_SelectAllNeedsFocus = false;
    QVERIFY(list->DispatchCommand(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(list->GetSelectedCount(), list->GetItemCount());
    list->clearSelection();
    list->m_SelectAllNeedsFocus = true;
    delete other;
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(list->DispatchCommand(ID_EDIT_SELECT_ALL_ITEMS));
    QCOMPARE(list->GetSelectedCount(), list->GetItemCount());
    QCOMPARE(list->m_SelectedSize, list->Total());
}

void TestOwnerDataListView::typeAheadSelectsTheMatch() {
    CTestList* list = m_List.get();
    auto focused = [list] { return list->m_Rows[size_t(list->GetFocusedSelectedRow())].name; };
    list->keyboardSearch(QStringLiteral("P"));
    QCOMPARE(focused(), QStringLiteral("photo.jpg"));
    list->keyboardSearch(QStringLiteral("z"));
    QCOMPARE(focused(), QStringLiteral("photo.jpg")); // "pz": none
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    list->keyboardSearch(QStringLiteral("z"));
    QCOMPARE(focused(), QStringLiteral("Zeta.log"));
    QCOMPARE(list->GetSelectedCount(), 1);
}

void TestOwnerDataListView::headerMenuOpensTheChooser() {
    // The header's menu in a frame: its one command comes back to this list.
    m_List.reset();
    QMainWindow frame;
    auto* router = new CCommandRouter(&frame, nullptr);
    auto* list = new CTestList(m_Ini.get());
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

void TestOwnerDataListView::sortedBySizeWithTheGraphText() {
    CTestList* list = m_List.get();
    m_Ini->m_PeriodInfoColumnInfo.m_Flags[COL_GRAPH] |= COLUMNFLAG_GRAPH_TEXT;
    ClickHeader(list, list->FindColumnById(COL_SIZE));
    list->SelectRow(list->RowOf("写真.jpg"));
    list->activateWindow();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(GetHeaderSortArrow(list->header(), list->FindColumnById(COL_SIZE)), HDF_SORTUP);
    QVERIFY(list->IsSortedBy(COL_SIZE, true));
    const int row = list->RowOf("写真.jpg");
    QCOMPARE(list->GetSelectedRows(), std::vector<int>{row});
    QCOMPARE(list->GetFocusedRow(), row);
    // The bar of the selected row with its share as text: 80,000 of 662,450 bytes.
    CListCell bar;
    list->GetCell(row, COL_GRAPH, bar);
    QCOMPARE(bar.kind, CListCell::Bar);
    QVERIFY(bar.barText);
    QVERIFY(qAbs(bar.percent - 8000000.0 / 662450) < 1e-6);
    testshot::SaveShot(list, QStringLiteral("owner_data_list"));
}

// A report list moves by rows: Home and End to the first and the last, Left
// and Right only scroll, Tab leaves the list, a header click sorts without
// selecting a column, the name column cannot be dragged from its place, and
// every row is as high as the delegate asks.
void TestOwnerDataListView::keysAndClicksMoveByRows() {
    m_List.reset();
    QWidget window;
    auto* list = new CTestList(m_Ini.get());
    auto* next = new QLineEdit(&window);
    list->setParent(&window);
    list->OnInitialUpdate();
    list->setGeometry(0, 0, 300, 200); // narrow: the columns scroll sideways
    next->setGeometry(0, 210, 100, 20);
    window.resize(320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list->SetRows(SevenRows());
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    list->SelectRow(2);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->GetFocusedSelectedRow(), 6);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->GetFocusedSelectedRow(), 0);
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(list->GetFocusedSelectedRow(), 0);
    QVERIFY(list->horizontalScrollBar()->value() > 0);
    QCOMPARE(list->GetSelectedCount(), 1);
    QTest::keyClick(list, Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(list->GetFocusedSelectedRow(), 0);

    list->clearSelection();
    list->horizontalScrollBar()->setValue(0);
    ClickHeader(list, list->FindColumnById(COL_OWNER));
    QCOMPARE(list->m_SortColumn, int(COL_OWNER));
    QCOMPARE(list->GetSelectedCount(), 0);

    // The name column stays first when dragged.
    QHeaderView* head = list->header();
    const int y = head->height() / 2, from = head->sectionViewportPosition(0) + 5;
    const int to = head->sectionViewportPosition(2) + head->sectionSize(2) / 2;
    QTest::mousePress(head->viewport(), Qt::LeftButton, {}, QPoint(from, y));
    for (int x = from; x <= to; x += 5)
        QTest::mouseMove(head->viewport(), QPoint(x, y));
    QTest::mouseRelease(head->viewport(), Qt::LeftButton, {}, QPoint(to, y));
    QCOMPARE(head->visualIndex(0), 0);

    QStyleOptionViewItem option;
    option.initFrom(list);
    const int height = list->itemDelegate()->sizeHint(option, QModelIndex()).height();
    for (int row = 0; row < list->GetItemCount(); ++row)
        QCOMPARE(list->visualRect(list->ListModel()->index(row, 0)).height(), height);
}

QTEST_MAIN(TestOwnerDataListView)
#include "tst_OwnerDataListView.moc"
