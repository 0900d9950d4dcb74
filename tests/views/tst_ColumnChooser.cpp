// The column chooser and the fifteen column sets: the rows in display order
// with the hidden ones unticked, column 0 always ticked but movable, up and
// down at the ends, reset with cancel and with OK, the graph box of the sets
// without value text, a damaged order, FindColumnById on a list, and the
// dialog on screen with every control inside it (a picture of it when
// VELMORAK_SHOTS is set).
#include "model/ColumnInfo.h"
#include "model/IniData.h"
#include "res/StringTable.h"
#include "support/Screenshot.h"
#include "views/ColumnEditDlg.h"
#include "views/ColumnSets.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

namespace {

// One line of the dialog's list, copied out as plain values. The id is the column's fixed number
// in its set, so it tells a column apart wherever it has been moved.
struct Row {
    QString title;
    int id;
    bool checked;
};

// Walks the list from top to bottom, so the index in the result is the display position. It is a
// snapshot: after a move, a tick or a reset it has to be taken again.
std::vector<Row> Rows(const CColumnEditDlg& dlg) {
    std::vector<Row> rows;
    for (int i = 0; i < dlg.List()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = dlg.List()->topLevelItem(i);
        rows.push_back(
            {item->text(0), item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked});
    }
    return rows;
}

std::vector<int> Ids(const CColumnEditDlg& dlg) {
    std::vector<int> ids;
    for (const Row& r : Rows(dlg))
        ids.push_back(r.id);
    return ids;
}

// Makes the row the current item, which is what the up and down buttons act on. The row must
// exist, since topLevelItem answers null for any other index.
void Select(CColumnEditDlg& dlg, int row) {
    dlg.List()->setCurrentItem(dlg.List()->topLevelItem(row));
}

} // namespace

class TestColumnChooser : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function, so a moved or hidden column in one test never
    // reaches the next.
    void init();
    void theFifteenSetsMatchTheirRecords();
    void opensInDisplayOrderWithHiddenUnticked();
    void columnZeroStaysTickedButMoves();
    void upAndDownStopAtTheEnds();
    void resetThenCancelOrOk();
    void setsWithoutValueTextKeepTheFlag();
    void damagedOrderListsEveryColumnOnce();
    void findColumnById();
    void shownWithEveryControlInside();

private:
    // The dialogs get this as a raw pointer. They are locals of the tests and so are gone before
    // init() replaces the settings.
    std::unique_ptr<CIniData> m_Ini;
};

void TestColumnChooser::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
}

// One table row per set, compared with what the lookup functions answer for its mode. The record
// is compared by address: a copy with equal contents would not do, because the dialog has to
// change the settings themselves.
void TestColumnChooser::theFifteenSetsMatchTheirRecords() {
    const struct {
        int mode;
        int count;
        const char* caption;
        bool graphText;
        CColumnInfo* record;
        const char* lastTitle;
    } sets[] = {
        {COLSET_DIR, 13, "フォルダ表示項目", true, &m_Ini->m_DirColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_FILE, 10, "ファイル表示項目", true, &m_Ini->m_ListFileColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_COMP_DIR, 12, "比較フォルダ表示項目", false, &m_Ini->m_CompareDirColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_COMP_FILE, 9, "比較ファイル表示項目", false, &m_Ini->m_CompareFileColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_EXT, 7, "拡張子表示項目", true, &m_Ini->m_ExtInfoColumnInfo, "種類"},
        {COLSET_EXT_FILE, 11, "ファイル表示項目", true, &m_Ini->m_ExtInfoFileColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_PERIOD, 6, "期間表示項目", true, &m_Ini->m_PeriodInfoColumnInfo, "ﾌｧｲﾙ数"},
        {COLSET_PERIOD_FILE, 11, "ファイル表示項目", true, &m_Ini->m_PeriodInfoFileColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_RNK, 11, "ファイル表示項目", true, &m_Ini->m_RnkInfoColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_DIR_RNK, 10, "フォルダ表示項目", true, &m_Ini->m_DirRnkInfoColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_DIR_RNK_FILE, 10, "ファイル表示項目", true, &m_Ini->m_DirRnkInfoFileColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_FIND, 11, "ファイル表示項目", true, &m_Ini->m_FindInfoColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_COMP_FIND, 8, "ファイル表示項目", false, &m_Ini->m_CompFindInfoColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_CAPACITY, 11, "ファイル表示項目", true, &m_Ini->m_CapacityColumnInfo, "ｱｸｾｽ日時"},
        {COLSET_DIR_EMPTY, 5, "フォルダ表示項目", false, &m_Ini->m_DirEmptyInfoColumnInfo, "ｱｸｾｽ日時"},
    };
    for (const auto& s : sets) {
        const QString what = QStringLiteral("mode %1").arg(s.mode);
        QCOMPARE(GetColumnSetCount(s.mode), s.count);
        QCOMPARE(s.record->m_Count, s.count); // the settings keep one entry per column id
        QCOMPARE(GetColumnSetRecord(*m_Ini, s.mode), s.record);
        QCOMPARE(LoadResString(GetColumnSetCaptionId(s.mode)), QString::fromUtf8(s.caption));
        QCOMPARE(ColumnSetHasGraphText(s.mode), s.graphText);
        const QStringList titles = GetColumnSetTitles(s.mode);
        QCOMPARE(titles.size(), s.count);
        QCOMPARE(titles.last(), QString::fromUtf8(s.lastTitle));
        // These two sets are left out of the check for a graph title at index 1. The compare
        // folder and compare file sets do have that title, although their graphText is false.
        if (s.mode != COLSET_COMP_FIND && s.mode != COLSET_DIR_EMPTY)
            QVERIFY2(titles[1] == QStringLiteral("ｸﾞﾗﾌ"), qPrintable(what));
    }
    // Modes outside the table get a count of 0 and a null record, one tried just past the end and
    // one below the start.
    QCOMPARE(GetColumnSetCount(COLSET_COUNT), 0);
    QCOMPARE(GetColumnSetRecord(*m_Ini, -1), nullptr);
}

void TestColumnChooser::opensInDisplayOrderWithHiddenUnticked() {
    CColumnInfo& record = m_Ini->m_DirColumnInfo;
    // m_Order is indexed by column id and holds the position. Giving id 10 position 2 pushes ids 2
    // to 9 down to positions 3 to 10, while 0, 1, 11 and 12 stay.
    record.MoveColumn(10, 2); // 所有者 third
    record.m_Visible[4] = 0;
    record.m_Flags[1] |= COLUMNFLAG_GRAPH_TEXT;
    CColumnEditDlg dlg;
    dlg.m_Mode = COLSET_DIR;
    dlg.m_Settings = m_Ini.get();
    // Mode and settings are set first because the list is filled here from the record they select.
    // The record must be prepared by then too.
    dlg.OnInitDialog();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("フォルダ表示項目"));
    QCOMPARE(dlg.List()->headerItem()->text(0), QStringLiteral("項目"));
    const std::vector<Row> rows = Rows(dlg);
    QCOMPARE(int(rows.size()), 13);
    QCOMPARE(Ids(dlg), (std::vector<int>{0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}));
    QCOMPARE(rows[2].title, QStringLiteral("所有者"));
    // Visibility goes by id and not by position: id 4 now stands in row 5, and that is the one box
    // without a tick.
    for (const Row& r : rows)
        QCOMPARE(r.checked, r.id != 4);
    QVERIFY(dlg.GraphCheck()->isEnabled());
    QVERIFY(dlg.GraphCheck()->isChecked());
}

void TestColumnChooser::columnZeroStaysTickedButMoves() {
    CColumnEditDlg dlg;
    dlg.m_Mode = COLSET_FILE;
    dlg.m_Settings = m_Ini.get();
    dlg.OnInitDialog();
    QTreeWidgetItem* name = dlg.List()->topLevelItem(0);
    // The tick has to be back by the time this call returns, as the next line reads it without
    // running the event loop.
    name->setCheckState(0, Qt::Unchecked);
    QCOMPARE(name->checkState(0), Qt::Checked);
    dlg.List()->topLevelItem(3)->setCheckState(0, Qt::Unchecked); // サイズ may go
    Select(dlg, 0);
    // Two steps take the ids from 0, 1, 2, 3 to 1, 0, 2, 3 and then to 1, 2, 0, 3. The record
    // therefore ends with position 2 for id 0, 0 for id 1 and 1 for id 2.
    dlg.OnDown();
    dlg.OnDown();
    QCOMPARE(dlg.List()->currentItem()->data(0, Qt::UserRole).toInt(), 0);
    dlg.accept();
    const CColumnInfo& record = m_Ini->m_ListFileColumnInfo;
    QCOMPARE(record.m_Order[0], 2);
    QCOMPARE(record.m_Order[1], 0);
    QCOMPARE(record.m_Order[2], 1);
    QCOMPARE(record.m_Visible[0], 1);
    QCOMPARE(record.m_Visible[3], 0);
    QCOMPARE(record.m_Width[0], 150); // widths are never touched
}

void TestColumnChooser::upAndDownStopAtTheEnds() {
    CColumnEditDlg dlg;
    dlg.m_Mode = COLSET_EXT;
    dlg.m_Settings = m_Ini.get();
    dlg.OnInitDialog();
    // With no row chosen yet there is nothing to move, so both buttons start disabled.
    QVERIFY(!dlg.UpButton()->isEnabled());
    QVERIFY(!dlg.DownButton()->isEnabled());
    Select(dlg, 0);
    QVERIFY(!dlg.UpButton()->isEnabled());
    QVERIFY(dlg.DownButton()->isEnabled());
    // Called directly, past the disabled button, so the handler itself has to stop at the end.
    dlg.OnUp(); // nothing above the first row
    QCOMPARE(Ids(dlg), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    Select(dlg, 6);
    QVERIFY(dlg.UpButton()->isEnabled());
    QVERIFY(!dlg.DownButton()->isEnabled());
    dlg.OnDown();
    QCOMPARE(Ids(dlg), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    dlg.OnUp();
    QCOMPARE(Ids(dlg), (std::vector<int>{0, 1, 2, 3, 4, 6, 5}));
    QCOMPARE(dlg.List()->currentItem()->data(0, Qt::UserRole).toInt(), 6); // the moved row stays selected
    // Current and selected are separate states in Qt, so a moved item can be current without being
    // highlighted; both are checked.
    QVERIFY(dlg.List()->currentItem()->isSelected());
    QCOMPARE(Rows(dlg)[5].checked, true); // its box went with it
}

void TestColumnChooser::resetThenCancelOrOk() {
    CColumnInfo& record = m_Ini->m_DirColumnInfo;
    record.MoveColumn(12, 0);
    record.m_Visible[5] = 0;
    record.m_Flags[1] = COLUMNFLAG_GRAPH_TEXT | 0x10; // other bits stay
    // A real copy, since record refers to the live settings and would otherwise be compared with
    // itself.
    const CColumnInfo before = record;
    {
        CColumnEditDlg dlg;
        dlg.m_Mode = COLSET_DIR;
        dlg.m_Settings = m_Ini.get();
        dlg.OnInitDialog();
        // Reset changes only what the dialog shows. The record stays as it was until accept(),
        // which is why reject() has nothing to undo.
        dlg.OnReset();
        QVERIFY(!dlg.GraphCheck()->isChecked());
        dlg.reject();
        QCOMPARE(record.m_Order, before.m_Order);
        QCOMPARE(record.m_Visible, before.m_Visible);
        QCOMPARE(record.m_Flags, before.m_Flags);
    }
    CColumnEditDlg dlg;
    dlg.m_Mode = COLSET_DIR;
    dlg.m_Settings = m_Ini.get();
    dlg.OnInitDialog();
    // The second dialog still opens with id 12 first, so the cancelled reset left no trace.
    QCOMPARE(Ids(dlg).front(), 12);
    dlg.OnReset();
    QCOMPARE(Ids(dlg), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    dlg.accept();
    for (int id = 0; id < 13; ++id) {
        QCOMPARE(record.m_Order[size_t(id)], id);
        QCOMPARE(record.m_Visible[size_t(id)], 1);
    }
    // Only the graph text bit is cleared by the reset; writing a plain 0 would lose the foreign
    // bit 0x10.
    QCOMPARE(record.m_Flags[1], 0x10);
    QCOMPARE(record.m_Width, before.m_Width);
}

// These are the four modes with graphText false in the table above. Their box is disabled and
// unticked even when the flag is set, so OK must not write the box back, or the stored flag would
// be lost.
void TestColumnChooser::setsWithoutValueTextKeepTheFlag() {
    for (int mode : {COLSET_COMP_DIR, COLSET_COMP_FILE, COLSET_COMP_FIND, COLSET_DIR_EMPTY}) {
        CColumnInfo* record = GetColumnSetRecord(*m_Ini, mode);
        record->m_Flags[1] = COLUMNFLAG_GRAPH_TEXT;
        CColumnEditDlg dlg;
        dlg.m_Mode = mode;
        dlg.m_Settings = m_Ini.get();
        dlg.OnInitDialog();
        QVERIFY(!dlg.GraphCheck()->isEnabled());
        QVERIFY(!dlg.GraphCheck()->isChecked());
        dlg.accept();
        QCOMPARE(record->m_Flags[1], int(COLUMNFLAG_GRAPH_TEXT));
    }
}

void TestColumnChooser::damagedOrderListsEveryColumnOnce() {
    CColumnInfo& record = m_Ini->m_ListFileColumnInfo;
    // Two ids claim position 2, none has 5, one is far out of range.
    record.m_Order = {0, 1, 2, 2, 4, 99, 6, 7, 8, 9};
    // Id 3 is one of the two claiming position 2. Hiding it shows whether its box is looked up by
    // id or by the disputed position.
    record.m_Visible[3] = 0;
    CColumnEditDlg dlg;
    dlg.m_Mode = COLSET_FILE;
    dlg.m_Settings = m_Ini.get();
    dlg.OnInitDialog();
    // Id 3 takes the free row 3 and id 5 the free row 5. Merely sorting by the stored positions
    // would put id 5 last, because of its 99.
    QCOMPARE(Ids(dlg), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(Rows(dlg)[3].checked, false); // id 3 keeps its own box
    dlg.accept();
    // Sorted as a copy to show that OK stored each position from 0 to 9 exactly once, whichever id
    // holds it.
    std::vector<int> order = record.m_Order;
    std::sort(order.begin(), order.end());
    QCOMPARE(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void TestColumnChooser::findColumnById() {
    // A list model that answers the column id of each shown column.
    class CModel : public QStandardItemModel {
    public:
        using QStandardItemModel::QStandardItemModel;
        QVariant headerData(int section, Qt::Orientation o, int role) const override {
            // The ids have gaps so that id and section differ: id 2 is section 1 and id 5 is
            // section 2. Other roles and sections go to the base class.
            static const int ids[] = {0, 2, 5};
            if (role == kColumnIdRole && o == Qt::Horizontal && section >= 0 && section < 3)
                return ids[section];
            return QStandardItemModel::headerData(section, o, role);
        }
    };
    // Declared before the view so that it outlives it; setModel does not take ownership.
    CModel model(1, 3);
    QTreeView view;
    view.setModel(&model);
    // The move changes the visual order only. Id 5 is now drawn first, yet the answer stays its
    // logical section 2, the index that model calls expect.
    view.header()->moveSection(2, 0); // display order does not matter
    QCOMPARE(FindColumnById(&view, 0), 0);
    QCOMPARE(FindColumnById(&view, 5), 2);
    // An id the list doesn't show gives -1, and so does a null view.
    QCOMPARE(FindColumnById(&view, 1), -1);
    QCOMPARE(FindColumnById(nullptr, 0), -1);
}

void TestColumnChooser::shownWithEveryControlInside() {
    CColumnEditDlg dlg;
    dlg.m_Mode = COLSET_DIR;
    dlg.m_Settings = m_Ini.get();
    m_Ini->m_DirColumnInfo.m_Visible[10] = 0;
    dlg.OnInitDialog();
    // A row away from both ends, so that both move buttons must be enabled. The choice is made
    // before show() and has to survive it.
    Select(dlg, 2);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.width() >= dlg.minimumWidth());
    const std::vector<Row> rows = Rows(dlg);
    QCOMPARE(int(rows.size()), 13);
    for (const Row& r : rows)
        QCOMPARE(r.checked, r.id != 10);
    QCOMPARE(dlg.List()->currentItem(), dlg.List()->topLevelItem(2));
    QVERIFY(dlg.UpButton()->isEnabled());
    QVERIFY(dlg.DownButton()->isEnabled());
    // Every button, the box and the list whole within the dialog, none on another.
    std::vector<QWidget*> controls{dlg.List(), dlg.GraphCheck()};
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        controls.push_back(b);
    // Fixes the number of buttons, so a button added to the dialog fails here until the count is
    // changed.
    QCOMPARE(int(controls.size()), 2 + 5); // up, down, reset, OK, cancel
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        // Mapped to the dialog's coordinates, because a control's own position is relative to its
        // direct parent and could not be compared across containers.
        const QRect at(c->mapTo(&dlg, QPoint(0, 0)), c->size());
        QVERIFY2(c->isVisible() && dlg.rect().contains(at), qPrintable(c->objectName()));
        // Starting below i checks each pair once and never a control against itself. Controls that
        // merely touch pass, since QRect::intersects needs a shared pixel.
        for (size_t j = 0; j < i; ++j)
            QVERIFY(!at.intersects(QRect(controls[j]->mapTo(&dlg, QPoint(0, 0)), controls[j]->size())));
    }
    testshot::SaveShot(&dlg, QStringLiteral("column_chooser"));
}

QTEST_MAIN(TestColumnChooser)
#include "tst_ColumnChooser.moc"
