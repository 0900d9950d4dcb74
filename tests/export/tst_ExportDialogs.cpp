// The export column editor (order, enabled columns, titles, the freeze
// marker and ruled lines, reset, cancel) and the text-export dialog (the
// choice kept for the run, the levels range).
#include "export/ExportKinds.h"
#include "export/ui/ExcelEditDlg.h"
#include "export/ui/FolderFileDlg.h"
#include "support/DialogDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One editor over a layout of kind, with or without the spreadsheet extras.
struct Editor {
    // The dialog gets pointers to this struct's own fields, so a test reads straight from columns,
    // fixed and line what accept() wrote. Without excel, m_Fixed and m_Line are not assigned,
    // which is how the text layouts get a list with no marker row.
    Editor(int kind, bool excel) : columns(DefaultExportColumns(kind)) {
        dlg.m_Kind = kind;
        dlg.m_Columns = &columns;
        if (excel) {
            dlg.m_Fixed = &fixed;
            dlg.m_Line = &line;
        }
        // Fills the list from the pointers, so they must be set first. A test that changes columns
        // or fixed afterwards has to call it again to see the change in the list.
        dlg.OnInitDialog();
    }
    QTreeWidget* list() const { return dlg.List(); }
    QTreeWidgetItem* row(int r) const { return list()->topLevelItem(r); }
    int rows() const { return list()->topLevelItemCount(); }
    void select(int r) { list()->setCurrentItem(row(r)); }
    bool enabled(int id) const {
        // The dialog's controls are found by object name, "id" plus the control number. The result
        // is used without a null check, so id must be a control the dialog has.
        return dlg.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled();
    }
    // A column row holds its column id in the same role, so the marker is told by its data, not by
    // its text.
    bool isMarker(int r) const { return row(r)->data(0, Qt::UserRole).toInt() == CExcelEditDlg::kMarkerData; }

    std::vector<CExportData> columns;
    // In the cases tested here accept() writes the marker's row plus one, negated while the marker
    // is unchecked: row 1 unchecked gives -2, row 3 checked gives 4.
    int fixed = -2;
    int line = 1;
    // Declared last, so it is built after the fields it points to and destroyed before them.
    CExcelEditDlg dlg;
};

// Order counts: the same columns in another order are a different layout. The sizes are compared
// first so that b[i] stays in range.
bool SameLayout(const std::vector<CExportData>& a, const std::vector<CExportData>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_Id != b[i].m_Id || a[i].m_Enable != b[i].m_Enable || a[i].m_Title != b[i].m_Title)
            return false;
    return true;
}

} // namespace

// Qt Test runs the slots in the order declared here. Each editor test builds its own Editor; only
// the last slot changes globals.
class TestExportDialogs : public QObject {
    Q_OBJECT
private slots:
    void defaultSpreadsheetLayoutRoundTrips();
    void freezeMarkerPositions();
    void markerRowRules();
    void titlesAndEnabledColumnsAreWrittenInListOrder();
    void resetOnATextLayout();
    void cancelLeavesTheLayout();
    void storedFreezeBeyondTheRows();
    void textExportDialogKeepsTheChoice();
};

void TestExportDialogs::defaultSpreadsheetLayoutRoundTrips() {
    Editor e(EXPKIND_FOLDER, true);
    QCOMPARE(e.rows(), 23); // 22 columns and the marker
    // The marker at row 1 is the one unchecked row, matching the negative fixed of -2.
    for (int r = 0; r < e.rows(); ++r)
        QCOMPARE(e.row(r)->checkState(0), r == 1 ? Qt::Unchecked : Qt::Checked);
    QVERIFY(e.isMarker(1));
    QCOMPARE(e.row(1)->text(0), QStringLiteral("ウィンドウ枠の固定"));
    // Column 1 stands at row 2 because the marker takes row 1. Text 0 is the title that can be
    // changed, text 1 the original name.
    QCOMPARE(e.row(2)->text(0), QStringLiteral("%"));
    QCOMPARE(e.row(2)->text(1), QStringLiteral("%"));
    QCOMPARE(e.list()->headerItem()->text(0), QStringLiteral("列名"));
    QCOMPARE(e.list()->headerItem()->text(1), QStringLiteral("元の列名"));
    QVERIFY(e.dlg.findChild<QCheckBox*>(QStringLiteral("id1100"))->isChecked());
    const std::vector<CExportData> before = e.columns;
    // The dialog has already read -2 and 1. Other values here prove that accept() writes both
    // fields back rather than leaving them alone.
    e.fixed = 0;
    e.line = 7;
    e.dlg.accept();
    QVERIFY(SameLayout(e.columns, before));
    QCOMPARE(e.fixed, -2);
    QCOMPARE(e.line, 1);
}

void TestExportDialogs::freezeMarkerPositions() {
    {
        Editor e(EXPKIND_FOLDER, true);
        e.select(1);
        e.dlg.OnUp();
        QVERIFY(e.isMarker(0));
        e.row(0)->setCheckState(0, Qt::Checked);
        e.dlg.accept();
        QCOMPARE(e.fixed, 1); // only the header row freezes
    }
    {
        Editor e(EXPKIND_FOLDER, true);
        e.select(1);
        // The second call acts on the current row, so the selection has to travel with the marker:
        // row 1 to 2, then 2 to 3.
        e.dlg.OnDown();
        e.dlg.OnDown();
        QVERIFY(e.isMarker(3)); // below the third column row
        QVERIFY(e.row(3)->isSelected());
        e.row(3)->setCheckState(0, Qt::Checked);
        e.dlg.accept();
        QCOMPARE(e.fixed, 4);
        // The marker has no entry in columns, so passing column rows with it leaves their order as
        // it was.
        QCOMPARE(e.columns[0].m_Id, 0); // the columns keep their order
        QCOMPARE(e.columns[2].m_Id, 2);
    }
}

void TestExportDialogs::markerRowRules() {
    Editor e(EXPKIND_DIREMPTY, true); // 5 columns: 6 rows
    e.select(1);
    // The marker's text is fixed, so neither editing in the list nor the title box is open for it.
    QVERIFY(!(e.row(1)->flags() & Qt::ItemIsEditable));
    QVERIFY(e.row(2)->flags() & Qt::ItemIsEditable);
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_EDIT_TITLE));
    QVERIFY(e.enabled(CExcelEditDlg::IDC_UP));
    for (int i = 0; i < 3; ++i)
        e.dlg.OnDown();
    QVERIFY(e.isMarker(4)); // second to last: it goes no further down by itself
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_DOWN));
    // The last column row moves up past it: now the marker is last.
    e.select(5);
    QVERIFY(e.enabled(CExcelEditDlg::IDC_EDIT_TITLE));
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_DOWN));
    // Column 4 goes from row 5 to row 4 and pushes the marker from 4 to 5, a place Down alone does
    // not reach.
    e.dlg.OnUp();
    QVERIFY(e.isMarker(5));
    QVERIFY(e.row(4)->isSelected());
    e.row(5)->setCheckState(0, Qt::Checked);
    e.dlg.accept();
    QCOMPARE(e.fixed, 6); // count + 1
    for (int i = 0; i < 5; ++i)
        QCOMPARE(e.columns[size_t(i)].m_Id, i); // only the marker moved
    // Without a selection nothing moves.
    e.list()->clearSelection();
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_UP));
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_DOWN));
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_EDIT_TITLE));
}

void TestExportDialogs::titlesAndEnabledColumnsAreWrittenInListOrder() {
    Editor e(EXPKIND_TEXT_FILE, false);
    QCOMPARE(e.rows(), 19);
    e.select(18); // "フォルダ" to the top
    // Eighteen steps bring column 18 from the last row to row 0. Columns 0 to 17 each slide down
    // by one, so row 1 now holds column 0 and row 18 holds column 17.
    for (int i = 0; i < 18; ++i)
        e.dlg.OnUp();
    e.row(0)->setText(0, QStringLiteral("場所, フルパス"));
    e.row(1)->setText(0, QString()); // an empty title is kept
    e.row(2)->setCheckState(0, Qt::Unchecked);
    e.dlg.accept();
    QCOMPARE(e.columns[0].m_Id, 18);
    QCOMPARE(e.columns[0].m_Title, QStringLiteral("場所, フルパス"));
    QCOMPARE(e.columns[1].m_Id, 0);
    QVERIFY(e.columns[1].m_Title.isEmpty());
    QCOMPARE(e.columns[2].m_Id, 1);
    // An unchecked column is not dropped: it keeps its place with m_Enable 0, and the size stays
    // 19.
    QCOMPARE(e.columns[2].m_Enable, 0);
    QCOMPARE(e.columns[18].m_Id, 17);
    QCOMPARE(e.columns.size(), size_t(19));
}

void TestExportDialogs::resetOnATextLayout() {
    Editor e(EXPKIND_TEXT_FOLDER, false);
    // Spoils both the order (column 3 above column 2) and a check mark, so that the reset has
    // something to undo.
    e.select(3);
    e.dlg.OnUp();
    e.row(0)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_LINE));
    e.dlg.OnReset();
    QCOMPARE(e.rows(), 21); // no marker row
    for (int r = 0; r < e.rows(); ++r) {
        // The column id equals the row number again, which shows the order is restored and no
        // marker has slipped in.
        QCOMPARE(e.row(r)->data(0, Qt::UserRole).toInt(), r);
        QCOMPARE(e.row(r)->checkState(0), Qt::Checked);
        QCOMPARE(e.row(r)->text(0), GetExportKindTitle(EXPKIND_TEXT_FOLDER, r));
    }
    // Reset must not turn on the ruled-line box for a layout that has none.
    QVERIFY(!e.enabled(CExcelEditDlg::IDC_LINE));
    e.dlg.accept();
    QVERIFY(SameLayout(e.columns, DefaultExportColumns(EXPKIND_TEXT_FOLDER)));
}

void TestExportDialogs::cancelLeavesTheLayout() {
    Editor e(EXPKIND_EXT, true);
    // Makes the layout differ from the default one. Otherwise a reset that wrote through to
    // columns before Cancel would go unnoticed. The list is then filled again to show the change.
    e.columns[3].m_Enable = 0;
    e.dlg.OnInitDialog();
    const std::vector<CExportData> before = e.columns;
    e.select(4);
    e.dlg.OnUp();
    e.row(2)->setText(0, QStringLiteral("renamed"));
    e.dlg.findChild<QCheckBox*>(QStringLiteral("id1100"))->setChecked(false);
    e.dlg.OnReset();
    e.dlg.reject();
    QVERIFY(SameLayout(e.columns, before));
    QCOMPARE(e.fixed, -2);
    QCOMPARE(e.line, 1);
}

void TestExportDialogs::storedFreezeBeyondTheRows() {
    Editor e(EXPKIND_PERIOD, true);
    // Set after the constructor has filled the list, hence the second OnInitDialog(). With 15
    // columns and the marker the last row is 15: the marker stops there, checked because 99 is
    // positive, and accept() writes 15 + 1 = 16 instead of 99.
    e.fixed = 99;
    e.dlg.OnInitDialog();
    QCOMPARE(e.rows(), 16);
    QVERIFY(e.isMarker(15));
    QCOMPARE(e.row(15)->checkState(0), Qt::Checked);
    e.dlg.accept();
    QCOMPARE(e.fixed, 16);
}

void TestExportDialogs::textExportDialogKeepsTheChoice() {
    // These globals last as long as the process, so the three blocks below depend on their order:
    // cancel, accept, reopen.
    QCOMPARE(g_TextExportFolderMode, 1); // as the program starts
    QCOMPARE(g_TextExportLevels, 0);
    {
        CFolderFile dlg;
        // Called by hand because this dialog is never run with exec().
        dlg.OnInitDialog();
        QVERIFY(dlg.findChild<QRadioButton*>(QStringLiteral("id1092"))->isChecked());
        auto* spin = dlg.findChild<QSpinBox*>(QStringLiteral("id1111"));
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 9999);
        QCOMPARE(spin->value(), 0);
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("id1110"));
        QVERIFY(edit);
        // Selects the 0 so that the typed digits replace it instead of joining it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("123456"));
        QCOMPARE(spin->text(), QStringLiteral("1234")); // four digits at most
        spin->setValue(12);
        dlg.findChild<QRadioButton*>(QStringLiteral("id1093"))->setChecked(true);
        dlg.reject(); // Cancel changes nothing
    }
    QCOMPARE(g_TextExportFolderMode, 1);
    QCOMPARE(g_TextExportLevels, 0);
    {
        CFolderFile dlg;
        dlg.OnInitDialog();
        dlg.findChild<QSpinBox*>(QStringLiteral("id1111"))->setValue(12);
        dlg.findChild<QRadioButton*>(QStringLiteral("id1093"))->setChecked(true);
        dlg.accept();
        QCOMPARE(dlg.m_LevelsText, QStringLiteral("12"));
    }
    // Button id1093 stands for mode 0 and id1092 for mode 1.
    QCOMPARE(g_TextExportFolderMode, 0);
    QCOMPARE(g_TextExportLevels, 12);
    {
        CFolderFile dlg; // opens with the last choice
        // Set up before exec(), which blocks until the dialog closes; the callback checks the
        // restored choice and then clicks id1, which accepts.
        dialogdriver::WhenModal<CFolderFile>([](CFolderFile* dlg) {
            QVERIFY(dlg->findChild<QRadioButton*>(QStringLiteral("id1093"))->isChecked());
            QCOMPARE(dlg->findChild<QSpinBox*>(QStringLiteral("id1111"))->value(), 12);
            dlg->findChild<QPushButton*>(QStringLiteral("id1"))->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    }
    QCOMPARE(g_TextExportLevels, 12);
}

// The class is declared in a .cpp file, so the .moc file has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TestExportDialogs)
#include "tst_ExportDialogs.moc"
