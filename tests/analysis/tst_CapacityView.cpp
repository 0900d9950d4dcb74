// The capacity-estimate window over a tree built in memory: adds (the rows,
// their selection, the status panes and the graph; a folder added twice),
// 除外 and 対象 with the panes following at once, 削除 with the focus moving
// on, deleted files leaving, the cluster-size slider (snapped while dragged,
// every release recomputing), the patterns (saved, refused without a name or
// beyond what the settings file keeps, applied, deleted), the drop target
// (this process, another instance, an older analysis; a drop on the bar or
// the status bar), the graph as it paints, copy and type-ahead, the Excel
// export, and the settings written back at close.
#include "analysis/ui/CapacityDlgBar.h"
#include "analysis/ui/CapacityFrame.h"
#include "analysis/ui/CapacityGraph.h"
#include "analysis/ui/CapacityView.h"
#include "analysis/ui/OleDropTargetEx.h"
#include "analysis/ui/PatternNameDlg.h"
#include "framework/CommandRouter.h"
#include "framework/UserMessages.h"
#include "model/ColumnIds.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "platform/DragFormat.h"
#include "res/CommandIds.h"
#include "support/DialogDriver.h"
#include "support/DropDriver.h"
#include "support/ListFixture.h"
#include "support/Screenshot.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"
#include "support/XlsxReader.h"
#include "views/InfoStatusBar.h"
#include "views/OleDataSourceEx.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

using testtree::AddFile;
using testtree::AddFolder;

using listfixture::SelectRows;

namespace {

constexpr uint64_t KiB = 1024, MiB = 1024 * KiB;

QStringList PaneTexts(const CInfoStatusBar* bar) {
    QStringList texts;
    for (int i = 1; i < bar->GetCount(); ++i)
        texts << bar->GetPaneText(i);
    return texts;
}

// A drag enter, a move and a drop at widget's centre, delivered as the window
// system delivers them (to the widget under the pointer), the source
// proposing a move; whether the drop was taken, and taken as a copy.
bool DropOn(QWidget* widget, const QMimeData* mime, bool* entered = nullptr) {
    const dropdriver::DropAnswer answer = dropdriver::DropProposingMove(widget, mime);
    if (entered)
        *entered = answer.entered;
    if (!answer.AllCopies()) {
        qWarning("the drop was not taken as a copy");
        return false;
    }
    return answer.dropped;
}

} // namespace

class TestCapacityView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addsSelectOnlyTheirRowsAndListEachFileOnce();
    void excludeIncludeAndRemoveRows();
    void deletedFilesLeaveTheEstimate();
    void clusterSliderRecomputesOnEveryRelease();
    void patternsAreSavedAppliedAndDeleted();
    void patternsBeyondWhatTheSettingsKeepAreRefused();
    void dropTargetTakesThisAnalysisOnly_data();
    void dropTargetTakesThisAnalysisOnly();
    void dropsAnywhereOnTheWindowAdd();
    void graphPaintsItsStates();
    void copyTypeAheadAndExcelExport();
    void tabGoesRoundTheBarAndTheList();
    void contextMenu();

private:
    CCapacityView* List() const { return m_Frame->List(); }
    CCapacityDlgBar* Bar() const { return m_Frame->DlgBar(); }
    QStringList Panes() const { return PaneTexts(m_Frame->StatusBar()); }
    QStringList RowNames() const;
    void Add(std::initializer_list<CItemFolder*> folders, std::initializer_list<CItemFile*> files = {});

    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Root;
    CTestFrameHost m_Host;
    QPointer<CCapacityFrame> m_Frame;
    // /cap: top.txt (1000); docs: a.doc (5000), b.doc (300); docs/old:
    // ABC.txt (4097); empty: nothing.
    CItemFolder *m_Docs = nullptr, *m_Old = nullptr, *m_Empty = nullptr;
    CItemFile *m_Top = nullptr, *m_A = nullptr, *m_B = nullptr, *m_Abc = nullptr;
};

void TestCapacityView::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestCapacityView::init() {
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    m_Ini->m_CapacitySortColumn = COL_FILEX_NAME;
    m_Ini->m_CapacitySortAsc = 1;
    SetIniData(m_Ini.get());
    m_Root = std::make_unique<CItemRoot>("/cap");
    CItemFolder* top = m_Root->m_RootFolder;
    m_Top = AddFile(top, "top.txt", 1000);
    m_Docs = AddFolder(top, "docs");
    m_A = AddFile(m_Docs, "a.doc", 5000);
    m_B = AddFile(m_Docs, "b.doc", 300);
    m_Old = AddFolder(m_Docs, "old");
    m_Abc = AddFile(m_Old, "ABC.txt", 4097);
    m_Empty = AddFolder(top, "empty");
    m_Host.m_Root = m_Root.get();
    m_Frame = new CCapacityFrame(m_Ini.get(), &m_Host);
    m_Frame->resize(900, 500);
    m_Frame->ShowWindow();
    m_Frame->SetTitle();
    m_Frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_Frame));
}

void TestCapacityView::cleanup() {
    if (m_Frame)
        m_Frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Host.m_ShownFiles.clear();
    m_Host.m_Root = nullptr;
    m_Root.reset();
    SetIniData(nullptr);
    m_Ini.reset();
}

QStringList TestCapacityView::RowNames() const {
    QStringList names;
    for (int row = 0; row < List()->GetItemCount(); ++row)
        names << List()->RowItem(row)->m_File->GetName();
    return names;
}

void TestCapacityView::Add(std::initializer_list<CItemFolder*> folders,
                           std::initializer_list<CItemFile*> files) {
    List()->BeginAdd();
    for (CItemFolder* f : folders)
        List()->AddFolderFiles(f, true);
    for (CItemFile* f : files)
        List()->AddFile(f);
    List()->EndAdd();
}

void TestCapacityView::addsSelectOnlyTheirRowsAndListEachFileOnce() {
    QCOMPARE(m_Frame->windowTitle(), QStringLiteral("Velmorak - 容量見積もり"));
    QCOMPARE(Panes(), (QStringList{"0", "0", "0"}));
    // The graph reads "Data Reading ..." from the start of an add to its end.
    List()->BeginAdd();
    QVERIFY(Bar()->m_Graph->m_Reading);
    List()->AddFolderFiles(m_Docs, true);
    QCOMPARE(List()->GetItemCount(), 0); // the count follows at the end
    List()->EndAdd();
    QVERIFY(!Bar()->m_Graph->m_Reading);
    QCOMPARE(RowNames(), (QStringList{"a.doc", "ABC.txt", "b.doc"}));
    QCOMPARE(List()->GetSelectedRows(), (std::vector<int>{0, 1, 2}));
    // 5000, 4097 and 300 bytes take 8, 8 and 4 KiB with the default 4096.
    QCOMPARE(Panes(), (QStringList{"3", "9.18 KB", "20.00 KB"}));
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 20 * KiB);
    QCOMPARE(Bar()->m_Graph->m_Capacity, 100 * MiB);

    // A second add of the same folder with one more file: one new row, and
    // exactly the add's rows selected.
    Add({m_Old}, {m_Top});
    QCOMPARE(RowNames(), (QStringList{"a.doc", "ABC.txt", "b.doc", "top.txt"}));
    QCOMPARE(List()->GetSelectedRows(), (std::vector<int>{1, 3}));
    QCOMPARE(Panes(), (QStringList{"2", "4.98 KB", "12.00 KB"}));
    QCOMPARE(List()->Estimate().TotalSize(), uint64_t(10397));
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 24 * KiB);
    // While an add reads, the list keeps painting the rows it has, also
    // where the window grew meanwhile: nothing of it is left unpainted.
    List()->BeginAdd();
    QVERIFY(List()->updatesEnabled());
    m_Frame->resize(m_Frame->width() + 120, m_Frame->height() + 80);
    QCoreApplication::processEvents();
    const QRect listArea(List()->viewport()->mapTo(m_Frame, QPoint(0, 0)), List()->viewport()->size());
    const QImage reading = m_Frame->screen()->grabWindow(m_Frame->winId()).toImage().copy(listArea);
    testshot::SaveShot(reading, QStringLiteral("capacity_reading"));
    QCOMPARE(reading.pixelColor(reading.width() - 2, reading.height() - 2),
             List()->palette().color(QPalette::Base));
    List()->AddFolderFiles(m_Empty, true);
    List()->EndAdd();
    QVERIFY(List()->updatesEnabled());
    // An empty folder adds nothing and leaves nothing selected.
    Add({m_Empty});
    QCOMPARE(List()->GetItemCount(), 4);
    QCOMPARE(List()->GetSelectedCount(), 0);
    QCOMPARE(Panes(), (QStringList{"0", "0", "0"}));
    testshot::SaveShot(m_Frame, QStringLiteral("capacity_window"));
}

void TestCapacityView::excludeIncludeAndRemoveRows() {
    Add({m_Root->m_RootFolder}); // a.doc, ABC.txt, b.doc, top.txt
    CCommandRouter* router = m_Frame->Router();
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
    SelectRows(List(), {0, 3}, 3);
    QVERIFY(router->IsCommandEnabled(ID_EDIT_EXCLUDE));
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_INCLUDE));
    // Excluded rows stay selected but leave the panes and the graph at once,
    // and are shown in grey.
    QTest::keyClick(List(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(Panes(), (QStringList{"0", "0", "0"}));
    QCOMPARE(List()->GetSelectedRows(), (std::vector<int>{0, 3}));
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 12 * KiB); // ABC.txt and b.doc
    CListCell cell;
    List()->GetCell(0, COL_FILEX_NAME, cell);
    QCOMPARE(cell.textColor, QColor(200, 200, 200));
    List()->GetCell(1, COL_FILEX_SIZE, cell = {});
    QVERIFY(!cell.textColor.isValid());
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_EXCLUDE));
    QVERIFY(router->IsCommandEnabled(ID_EDIT_INCLUDE));
    // The share is still that of all rows.
    List()->GetCell(3, COL_FILEX_PERCENT, cell = {});
    QCOMPARE(cell.text, QStringLiteral("9.62 %"));
    QTest::keyClick(List(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Panes(), (QStringList{"2", "5.86 KB", "12.00 KB"}));
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 24 * KiB);

    // 削除 needs the list's focus; the focus moves to the row that takes the
    // focused row's place.
    Bar()->m_DiskSizeEdit->setFocus();
    QTRY_VERIFY(Bar()->m_DiskSizeEdit->hasFocus());
    QVERIFY(!router->IsCommandEnabled(ID_EDIT_DELETE));
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
    SelectRows(List(), {0, 1}, 1);
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(RowNames(), (QStringList{"b.doc", "top.txt"}));
    QCOMPARE(List()->GetSelectedRows(), std::vector<int>{0});
    QCOMPARE(List()->GetFocusedRow(), 0);
    QCOMPARE(List()->Estimate().TotalSize(), uint64_t(1300));
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 8 * KiB);
    QCOMPARE(Panes(), (QStringList{"1", "300 Bytes", "4.00 KB"}));
    // Every row: an empty list, nothing used, nothing selected.
    List()->selectAll();
    QVERIFY(router->Execute(ID_EDIT_DELETE));
    QCOMPARE(List()->GetItemCount(), 0);
    QCOMPARE(List()->GetSelectedCount(), 0);
    QCOMPARE(Bar()->m_Graph->m_UsedSize, uint64_t(0));
    QCOMPARE(Panes(), (QStringList{"0", "0", "0"}));
    // The tree is untouched.
    QCOMPARE(m_Docs->m_Files.size(), size_t(2));
}

void TestCapacityView::deletedFilesLeaveTheEstimate() {
    Add({m_Root->m_RootFolder});
    SelectRows(List(), {0, 1}, 0); // a.doc, ABC.txt
    m_Frame->RemoveFiles({m_A, m_B});
    QCOMPARE(RowNames(), (QStringList{"ABC.txt", "top.txt"}));
    QCOMPARE(List()->GetSelectedRows(), std::vector<int>{0});
    QCOMPARE(List()->Estimate().TotalSize(), uint64_t(5097));
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 12 * KiB);
    QCOMPARE(Panes(), (QStringList{"1", "4.00 KB", "8.00 KB"}));
    // A file that is not listed changes nothing.
    m_Frame->RemoveFiles({m_B});
    QCOMPARE(List()->GetItemCount(), 2);
    // What is left does not fit on 10 KB: typed in, the graph follows.
    Bar()->m_UnitCombo->setCurrentIndex(CAPACITYUNIT_KB);
    QTest::keyClicks(Bar()->m_DiskSizeEdit, QStringLiteral("0x5")); // four digits at most
    QCOMPARE(Bar()->m_DiskSizeEdit->text(), QStringLiteral("1000"));
    QCOMPARE(Bar()->m_Graph->m_Capacity, 1000 * KiB);
    Bar()->m_DiskSizeEdit->setText(QStringLiteral("10"));
    QCOMPARE(Bar()->m_Graph->m_Capacity, 10 * KiB);
    testshot::SaveShot(m_Frame, QStringLiteral("capacity_window_shortage"), 20);
}

void TestCapacityView::clusterSliderRecomputesOnEveryRelease() {
    Add({m_Docs});
    QSlider* slider = Bar()->m_Slider;
    QCOMPARE(slider->value(), 4096);
    QCOMPARE(Bar()->m_SizeText->text(), QStringLiteral("4.00 KB"));
    int told = 0;
    MapMessage(m_Frame.data(), UWM_CLUSTER_SIZE_CHANGED, [this, &told](WPARAM w, LPARAM l) {
        ++told;
        return m_Frame->OnClusterSizeChanged(w, l);
    });
    // While the thumb moves: multiples of 512 only, the list not yet told.
    slider->setSliderDown(true);
    slider->setValue(767);
    QCOMPARE(slider->value(), 512);
    QCOMPARE(Bar()->m_SizeText->text(), QStringLiteral("512 Bytes"));
    slider->setValue(768);
    QCOMPARE(slider->value(), 1024);
    QCOMPARE(told, 0);
    slider->setSliderDown(false); // let go
    QCOMPARE(told, 1);
    QCOMPARE(List()->Estimate().ClusterSize(), 1024u);
    // 5000, 4097, 300 bytes in clusters of 1024: 5, 5 and 1 of them.
    QCOMPARE(Bar()->m_Graph->m_UsedSize, 11 * KiB);
    QCOMPARE(Panes().at(2), QStringLiteral("11.00 KB"));
    // A release without a move recomputes too.
    slider->setSliderDown(true);
    slider->setSliderDown(false);
    QCOMPARE(told, 2);
    // A key moves it one step and ends the move at once.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 1536);
    QCOMPARE(told, 3);
    QCOMPARE(List()->Estimate().ClusterSize(), 1536u);
    CListCell cell;
    List()->GetCell(2, COL_FILEX_DISKSIZE, cell); // b.doc
    QCOMPARE(cell.text, QStringLiteral("1.50 KB"));
}

void TestCapacityView::patternsAreSavedAppliedAndDeleted() {
    Add({m_Docs});
    int told = 0;
    MapMessage(m_Frame.data(), UWM_CLUSTER_SIZE_CHANGED, [this, &told](WPARAM w, LPARAM l) {
        ++told;
        return m_Frame->OnClusterSizeChanged(w, l);
    });
    QComboBox* patterns = Bar()->m_PatternCombo;
    QCOMPARE(patterns->count(), 0);
    QVERIFY(!Bar()->m_DeleteAction->isEnabled());

    // No name: refused, the dialog stays; then "CD-R" for 2048 bytes, 700 MB.
    Bar()->SetClusterPos(2048);
    Bar()->m_DiskSizeEdit->setText(QStringLiteral("700"));
    dialogdriver::SeenBox empty;
    bool asked = false;
    dialogdriver::WhenModal<CPatternNameDlg>(
        [&empty](CPatternNameDlg* dlg) {
            dialogdriver::AnswerNextBox(&empty);
            dlg->accept();
            QVERIFY(dlg->isVisible());
            dlg->findChild<QLineEdit*>(QStringLiteral("id1178"))->setText(QStringLiteral("CD-R"));
            dlg->accept();
        },
        &asked);
    Bar()->m_SaveAction->trigger();
    QVERIFY(asked);
    QVERIFY(empty.found);
    QCOMPARE(empty.text, QStringLiteral("パターン名を入力してください"));
    QCOMPARE(empty.icon, QMessageBox::Critical);
    QCOMPARE(m_Ini->m_List.GetCount(), 1);
    const CCapacityData* cd = m_Ini->m_List.GetAt(0);
    QCOMPARE(cd->m_Name, QStringLiteral("CD-R"));
    QCOMPARE(cd->m_ClusterSize, 2048);
    QCOMPARE(cd->m_DiskSize, QStringLiteral("700"));
    QCOMPARE(cd->m_DiskUnit, int(CAPACITYUNIT_MB));
    QCOMPARE(patterns->currentText(), QStringLiteral("CD-R"));
    QVERIFY(Bar()->m_DeleteAction->isEnabled());

    // The same name again, with a TAB pasted in: both kept, sorted by name.
    Bar()->m_DiskSizeEdit->setText(QStringLiteral("4"));
    Bar()->m_UnitCombo->setCurrentIndex(CAPACITYUNIT_GB);
    QCOMPARE(patterns->currentIndex(), -1); // the edit deselects
    for (const char* name : {"CD-R", "A\tDVD"}) {
        dialogdriver::WhenModal<CPatternNameDlg>([name](CPatternNameDlg* dlg) {
            dlg->findChild<QLineEdit*>(QStringLiteral("id1178"))->setText(QString::fromUtf8(name));
            dlg->accept();
        });
        Bar()->m_SaveAction->trigger();
    }
    QCOMPARE(m_Ini->m_List.GetCount(), 3);
    QStringList names;
    for (int i = 0; i < patterns->count(); ++i)
        names << patterns->itemText(i);
    QCOMPARE(names, (QStringList{"A DVD", "CD-R", "CD-R"}));
    // Kept in the settings text so that it reads back.
    QCOMPARE(m_Ini->m_List.FormatItem(2), QStringLiteral("A DVD\t2048\t4\t2"));

    // Choosing "CD-R" 700 MB: its cluster size equals the slider's, so no
    // recomputation; the disk follows and the pattern stays chosen.
    const int cdr = patterns->findText(QStringLiteral("CD-R"));
    patterns->setCurrentIndex(cdr);
    emit patterns->activated(cdr);
    QCOMPARE(told, 0);
    QCOMPARE(Bar()->m_DiskSizeEdit->text(), QStringLiteral("700"));
    QCOMPARE(Bar()->m_UnitCombo->currentIndex(), int(CAPACITYUNIT_MB));
    QCOMPARE(Bar()->m_Graph->m_Capacity, 700 * MiB);
    QCOMPARE(patterns->currentIndex(), cdr);
    QVERIFY(Bar()->m_DeleteAction->isEnabled());
    // A pattern of another cluster size: the list recomputes.
    auto* other = m_Ini->m_List.AddFromText(QStringLiteral("FD\t512\t1440\t0"));
    QVERIFY(other);
    Bar()->SetClusterPos(4096);
    patterns->addItem(other->m_Name, QVariant::fromValue(quintptr(other)));
    const int fd = patterns->findText(QStringLiteral("FD"));
    patterns->setCurrentIndex(fd);
    emit patterns->activated(fd);
    QCOMPARE(told, 1);
    QCOMPARE(List()->Estimate().ClusterSize(), 512u);
    QCOMPARE(Bar()->m_Graph->m_Capacity, 1440 * KiB);
    QCOMPARE(Bar()->m_Graph->m_UsedSize, uint64_t(5120 + 4608 + 512));

    // Deleting: no question; the last one leaves the button disabled.
    while (patterns->count() > 0) {
        patterns->setCurrentIndex(0);
        emit patterns->activated(0);
        QVERIFY(Bar()->m_DeleteAction->isEnabled());
        Bar()->m_DeleteAction->trigger();
        QCOMPARE(patterns->currentIndex(), -1);
    }
    QCOMPARE(m_Ini->m_List.GetCount(), 0);
    QVERIFY(!Bar()->m_DeleteAction->isEnabled());

    // The values go back to the settings when the window closes.
    Bar()->m_DiskSizeEdit->setText(QStringLiteral("32"));
    Bar()->m_UnitCombo->setCurrentIndex(CAPACITYUNIT_GB);
    m_Frame->close();
    QCOMPARE(m_Ini->m_ClusterSize, 512);
    QCOMPARE(m_Ini->m_DiskSize, QStringLiteral("32"));
    QCOMPARE(m_Ini->m_DiskUnit, int(CAPACITYUNIT_GB));
}

void TestCapacityView::patternsBeyondWhatTheSettingsKeepAreRefused() {
    for (int i = 0; i < kMaxCapacityPatterns; ++i)
        QVERIFY(m_Ini->m_List.AddFromText(QStringLiteral("P%1\t4096\t%1\t1").arg(i)));
    // No name is asked for: the pattern could not come back at the next start.
    // (The one answer for the name dialog waits for the save after a delete.)
    bool asked = false;
    dialogdriver::WhenModal<CPatternNameDlg>(
        [](CPatternNameDlg* dlg) {
            dlg->findChild<QLineEdit*>(QStringLiteral("id1178"))->setText(QStringLiteral("last"));
            dlg->accept();
        },
        &asked);
    dialogdriver::SeenBox refused;
    dialogdriver::AnswerNextBox(&refused);
    Bar()->m_SaveAction->trigger();
    QTRY_VERIFY(refused.found);
    QVERIFY(!asked);
    QVERIFY(refused.text.contains(QStringLiteral("50")));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(m_Ini->m_List.GetCount(), kMaxCapacityPatterns);
    // One deleted, one may be saved again.
    m_Ini->m_List.RemovePattern(m_Ini->m_List.GetAt(0));
    Bar()->m_SaveAction->trigger();
    QVERIFY(asked);
    QCOMPARE(m_Ini->m_List.GetCount(), kMaxCapacityPatterns);
}

void TestCapacityView::dropTargetTakesThisAnalysisOnly_data() {
    QTest::addColumn<int>("source"); // 0 this analysis, 1 another instance, 2 an older analysis
    QTest::addColumn<bool>("taken");
    QTest::newRow("this process") << 0 << true;
    QTest::newRow("another instance") << 1 << false;
    QTest::newRow("an older analysis of another folder") << 2 << false;
}

void TestCapacityView::dropTargetTakesThisAnalysisOnly() {
    QFETCH(int, source);
    QFETCH(bool, taken);
    CItemRoot older("/gone");
    CItemFile* olderFile = AddFile(older.m_RootFolder, "x.bin", 10);
    COleDataSourceEx data;
    if (source == 2) {
        data.m_Files = {olderFile};
    } else {
        data.m_Folders = {m_Old};
        data.m_FolderFiles = {m_Docs};
        data.m_Files = {m_Top};
    }
    std::unique_ptr<QMimeData> mime(MakeDragData(data));
    QVERIFY(mime);
    if (source == 1) {
        // The same block under the format of another process.
        const QByteArray block = mime->data(platform::PrivateDragFormat());
        mime = std::make_unique<QMimeData>();
        mime->setData(QStringLiteral("application/x-velmorak_%1").arg(QCoreApplication::applicationPid() + 1),
                      block);
    }
    bool entered = false;
    QCOMPARE(DropOn(List()->viewport(), mime.get(), &entered), taken);
    QCOMPARE(entered, source != 1); // another instance's format shows no-drop already
    if (!taken) {
        QCOMPARE(List()->GetItemCount(), 0);
        return;
    }
    // The folders whole, the folders' own files, then the files: one add.
    QCOMPARE(RowNames(), (QStringList{"a.doc", "ABC.txt", "b.doc", "top.txt"}));
    QCOMPARE(List()->GetSelectedCount(), 4);
}

void TestCapacityView::dropsAnywhereOnTheWindowAdd() {
    // An older analysis of the same folder: its entries are found in the live
    // tree by their paths, so the rows are the live files.
    CItemRoot older("/cap");
    CItemFolder* olderDocs = AddFolder(older.m_RootFolder, "docs");
    AddFile(olderDocs, "a.doc", 1);
    COleDataSourceEx data;
    data.m_FolderFiles = {olderDocs};
    std::unique_ptr<QMimeData> mime(MakeDragData(data));
    QVERIFY(DropOn(Bar(), mime.get())); // the settings bar
    QCOMPARE(RowNames(), (QStringList{"a.doc", "b.doc"}));
    QCOMPARE(List()->RowItem(0)->m_File, m_A);

    // The status bar and the disk-size edit (which takes text drops itself)
    // pass ours on; the same folder twice adds its files once, selected.
    data.m_FolderFiles = {m_Docs};
    mime.reset(MakeDragData(data));
    QVERIFY(DropOn(m_Frame->StatusBar(), mime.get()));
    QVERIFY(DropOn(Bar()->m_DiskSizeEdit, mime.get()));
    QCOMPARE(List()->GetItemCount(), 2);
    QCOMPARE(List()->GetSelectedRows(), (std::vector<int>{0, 1}));
    // A payload that names nothing (the compare-find results) is refused.
    QMimeData nothing;
    nothing.setData(platform::PrivateDragFormat(), COleDataSourceEx().Render());
    QVERIFY(!DropOn(List()->viewport(), &nothing));
    // And without an analysis nothing is taken.
    m_Host.m_Root = nullptr;
    QVERIFY(!m_Frame->DropTarget()->OnDragOver(mime.get()));
}

void TestCapacityView::graphPaintsItsStates() {
    CCapacityGraph graph;
    graph.resize(600, 60);
    auto paint = [&graph](uint64_t used, uint64_t capacity, bool reading) {
        graph.m_UsedSize = used;
        graph.m_Capacity = capacity;
        graph.m_Reading = reading;
        return graph.grab().toImage();
    };
    auto isGrey = [](QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() >= 190; };
    auto isGreen = [](QColor c) { return c.green() == 255 && c.red() < c.green() && c.blue() < c.green(); };
    auto isRed = [](QColor c) { return c.red() == 255 && c.green() < 255 && c.green() == c.blue(); };
    const int y = 57; // below the scale's labels, above the frame
    // A quarter used: green at the left, grey at the right; the black frame.
    QImage image = paint(25 * MiB, 100 * MiB, false);
    QVERIFY(isGreen(image.pixelColor(5, y)));
    QVERIFY(isGreen(image.pixelColor(145, y)));
    QVERIFY(isGrey(image.pixelColor(155, y)));
    QVERIFY(isGrey(image.pixelColor(594, y)));
    QCOMPARE(image.pixelColor(0, 30), QColor(Qt::black));
    QCOMPARE(image.pixelColor(599, 30), QColor(Qt::black));
    // The gradient brightens towards its right edge.
    QVERIFY(image.pixelColor(5, y).red() > image.pixelColor(145, y).red());
    // The text box's background behind the text, at the top middle.
    QCOMPARE(image.pixelColor(300, 4), QColor(255, 255, 215));
    testshot::SaveShot(image, QStringLiteral("capacity_graph_quarter"));
    // What does not fit is red at the right.
    image = paint(150 * MiB, 100 * MiB, false);
    QVERIFY(isGreen(image.pixelColor(5, y)));
    QVERIFY(isRed(image.pixelColor(594, y)));
    testshot::SaveShot(image, QStringLiteral("capacity_graph_shortage"));
    // Nothing on a disk of 0: grey alone, no text box.
    image = paint(0, 0, false);
    QVERIFY(isGrey(image.pixelColor(300, 4)));
    QVERIFY(isGrey(image.pixelColor(300, y)));
    // Reading: grey, the notice in the middle.
    image = paint(50, 100, true);
    QVERIFY(isGrey(image.pixelColor(5, y)));
    QCOMPARE(image.pixelColor(300, 4).rgb(), image.pixelColor(300, 5).rgb()); // no box at the top
    testshot::SaveShot(image, QStringLiteral("capacity_graph_reading"));
}

void TestCapacityView::copyTypeAheadAndExcelExport() {
    Add({m_Root->m_RootFolder}); // a.doc, ABC.txt, b.doc, top.txt
    // The graph column shown without its value text: left out of the copy.
    CColumnInfo& record = m_Ini->m_CapacityColumnInfo;
    for (int id = 0; id < COL_FILEX_COUNT; ++id)
        record.m_Visible[size_t(id)] =
            id == COL_FILEX_NAME || id == COL_FILEX_GRAPH || id == COL_FILEX_DISKSIZE;
    List()->RebuildColumns();
    m_Ini->m_CopyHeader = 1;
    SelectRows(List(), {1, 3}, 1);
    QVERIFY(m_Frame->Router()->Execute(ID_EDIT_COPY));
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("名前\tﾃﾞｨｽｸ上ｻｲｽﾞ\r\nABC.txt\t8.00 KB\r\ntop.txt\t4.00 KB\r\n"));
    // Type-ahead, without regard to case, wrapping at the end.
    List()->setFocus();
    SelectRows(List(), {3}, 3);
    QTest::keyClicks(List(), QStringLiteral("ab"));
    QCOMPARE(List()->GetFocusedRow(), 1);

    // Excel: every row, in the list's order.
    QTemporaryDir out;
    m_Ini->m_EXCELCAPACITY = out.path() + u'/';
    const QString path = out.filePath(QStringLiteral("estimate.xlsx"));
    dialogdriver::SeenPicker picker;
    dialogdriver::SeenBox open;
    dialogdriver::AnswerNextFileDialog(&picker, path);
    QTimer::singleShot(0, [&open] { dialogdriver::AnswerNextBox(&open, QMessageBox::No); });
    List()->selectAll();
    QTest::keyClick(List(), Qt::Key_E, Qt::ControlModifier); // one row excluded: still exported
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(open.found);
    QCOMPARE(open.text, QStringLiteral("保存したファイルを開きますか？"));
    const xlsxtest::Book book = xlsxtest::ReadBook(path.toStdString());
    QVERIFY(book.ok);
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("容量見積もり"));
    QCOMPARE(book.sheets.at(0).cells.at(QStringLiteral("A5")).value, QStringLiteral("top.txt"));
}

void TestCapacityView::tabGoesRoundTheBarAndTheList() {
    // The list, the slider, the disk size, its unit, the patterns, the list
    // again; Shift+Tab the other way.
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
    const QWidget* ring[] = {Bar()->m_Slider, Bar()->m_DiskSizeEdit, Bar()->m_UnitCombo,
                             Bar()->m_PatternCombo, List()};
    for (const QWidget* next : ring) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bar()->m_PatternCombo));
    // Delete in the disk-size edit edits the text; no row goes.
    Add({m_Docs});
    Bar()->m_DiskSizeEdit->setFocus();
    QTRY_VERIFY(Bar()->m_DiskSizeEdit->hasFocus());
    Bar()->m_DiskSizeEdit->setCursorPosition(0);
    QTest::keyClick(Bar()->m_DiskSizeEdit, Qt::Key_Delete);
    QCOMPARE(Bar()->m_DiskSizeEdit->text(), QStringLiteral("00"));
    QCOMPARE(List()->GetItemCount(), 3);
}

void TestCapacityView::contextMenu() {
    Add({m_Docs});
    List()->setFocus();
    QTRY_VERIFY(List()->hasFocus());
    SelectRows(List(), {1}, 1);
    QStringList items;
    QString bold;
    bool exclude = false, include = true;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                items << a->text();
            if (CCommandRouter::CommandId(a) == ID_EDIT_EXCLUDE)
                exclude = a->isEnabled();
            if (CCommandRouter::CommandId(a) == ID_EDIT_INCLUDE)
                include = a->isEnabled();
        }
        if (menu->defaultAction())
            bold = menu->defaultAction()->text();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), List()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(List(), &event);
    QCOMPARE(items,
             (QStringList{"メイン画面を開く\tEnter", "開く", "外部ツール", "パス名をコピー", "コピー\tCtrl+C",
                          "削除\tDel", "対象\tCtrl+I", "除外\tCtrl+E", "ファイルマネージャ", "プロパティ"}));
    QCOMPARE(bold, items.first());
    QVERIFY(exclude);
    QVERIFY(!include);
    // メイン画面を開く shows the row's file in the main window.
    QVERIFY(m_Frame->Router()->Execute(ID_ITEM_SHOW_IN_MAIN));
    QCOMPARE(m_Host.m_ShownFiles, std::vector<CItemFile*>{m_Abc});
}

QTEST_MAIN(TestCapacityView)
#include "tst_CapacityView.moc"
