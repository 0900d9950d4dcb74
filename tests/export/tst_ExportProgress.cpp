// The wait of an export: a short one ends without the progress dialog, a
// long one shows it after the delay with the rows written and キャンセル, and
// キャンセル stops it, the old file whole and nothing left beside it.
#include "export/Excel.h"
#include "export/ui/ExportProgressDlg.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/Units.h"
#include "platform/NameBytes.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include "ExportTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Watches for the progress dialog every few milliseconds while an export
// runs; act (if any) is called once, the first time it is seen showing.
struct DialogWatch {
    explicit DialogWatch(std::function<void(CExportProgressDlg*)> onShow = {}) : act(std::move(onShow)) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<CExportProgressDlg*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            seen = true;
            if (act && !acted) {
                acted = true;
                act(dlg);
            }
        });
        timer.start(5);
    }
    std::function<void(CExportProgressDlg*)> act;
    QTimer timer;
    bool seen = false;
    bool acted = false;
};

} // namespace

class TestExportProgress : public QObject {
    Q_OBJECT
private slots:
    void shortExportShowsNoDialog();
    void cancelStopsALongExport();
};

void TestExportProgress::shortExportShowsNoDialog() {
    DialogWatch watch;
    bool ran = false;
    const ExportOutcome outcome = RunExportWithProgress(nullptr, [&](CExportProgress& progress) {
        progress.SetTotal(10);
        progress.SetDone(10);
        ran = true;
        return true;
    });
    QCOMPARE(int(outcome), int(ExportOutcome::Done));
    QVERIFY(ran);
    QVERIFY(!watch.seen);
    // A failure is no cancel.
    QCOMPARE(int(RunExportWithProgress(nullptr, [](CExportProgress&) { return false; })),
             int(ExportOutcome::Failed));
}

void TestExportProgress::cancelStopsALongExport() {
    // A workbook of 100,000 files takes seconds however fast the machine.
    CItemRoot root("/data/long");
    for (int i = 0; i < 100000; ++i)
        testtree::AddFile(root.m_RootFolder, "file-" + std::to_string(i) + ".dat", uint64_t(i) * 3,
                          {.cluster = 4096});
    CIniData ini(nullptr);
    ini.SetDefaults();
    TempDir dir;
    dir.write("book.xlsx", "the old book\n");

    QString rows, button;
    bool enabledAfter = true;
    DialogWatch watch([&](CExportProgressDlg* dlg) {
        // Once some rows are counted: what the dialog says, then キャンセル.
        QElapsedTimer clock;
        clock.start();
        auto* label = dlg->findChild<QLabel*>(QStringLiteral("rows"));
        while (label->text().startsWith(QStringLiteral("0 ")) && clock.elapsed() < 20000)
            QTest::qWait(20);
        rows = label->text();
        auto* cancel = dlg->findChild<QPushButton*>(QStringLiteral("cancel"));
        button = cancel->text();
        testshot::SaveShot(dlg, QStringLiteral("export_progress"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        enabledAfter = cancel->isEnabled();
        testshot::SaveShot(dlg, QStringLiteral("export_progress_cancelling"));
    });
    CExcel excel(&ini);
    const ExportOutcome outcome = RunExportWithProgress(
        nullptr,
        [&](CExportProgress& progress) {
            excel.SetProgress(&progress);
            return excel.ExportFolderFile(root.m_RootFolder, platform::NameToQString(dir / "book.xlsx"),
                                          PERDISP_FOLDER_SIZE);
        },
        50);
    QVERIFY(watch.seen);
    QCOMPARE(int(outcome), int(ExportOutcome::Cancelled));
    QVERIFY(excel.WasCancelled());
    QCOMPARE(button, QStringLiteral("キャンセル"));
    // Both sheets: the header and "<Files>", the header and a row a file.
    QVERIFY2(rows.endsWith(QStringLiteral(" / 100,003 行")) && !rows.startsWith(QStringLiteral("0 ")),
             qPrintable(rows));
    QVERIFY(!enabledAfter); // one request is enough; the dialog waits for the export
    QCOMPARE(exporttest::ReadAll(dir / "book.xlsx"), std::string("the old book\n"));
    QCOMPARE(exporttest::Names(dir.path(), true), std::vector<std::string>{"book.xlsx"});
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestExportProgress)
#include "tst_ExportProgress.moc"
