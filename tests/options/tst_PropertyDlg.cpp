// The size-history chart drawn into images (the axis scale of a table of
// largest values, bar heights, the current bar's colour, the reading state,
// clicks and tooltips), and the file and folder property dialogs over real
// result files in the history folder: "Now" alone, saved results with a bar
// each, a click on a bar, an analysis opened from a file, the size units, and
// closing while the history is read. Pictures when VELMORAK_SHOTS is set.
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFrameHost.h"
#include "support/TreeBuilder.h"

#include "framework/DialogControls.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/Format.h"
#include "model/HistoryFile.h"
#include "model/HistoryFolder.h"
#include "model/ItemRoot.h"
#include "model/ResultFile.h"
#include "options/NSChartCtrl.h"
#include "options/PropertyFileDlg.h"
#include "options/PropertyFolderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <memory>

namespace {

constexpr int64_t kBase = 1'388'720'096; // 2014/01/03 12:34:56 in Tokyo
constexpr quint64 KB = 1024, MB = KB * KB, GB = MB * KB, TB = GB * KB;

QImage Render(CNSChartCtrl& chart) {
    QImage image(chart.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart.Draw(painter);
    return image;
}

QString Text(QWidget* dlg, int id) {
    return FindControl<QLineEdit>(dlg, id)->text();
}

// An analysis of /data holding docs/report.txt (size bytes) and docs/a/b.
std::unique_ptr<CItemRoot> Analysis(uint64_t size, const COleDateTime& time = COleDateTime()) {
    auto root = std::make_unique<CItemRoot>(std::string_view("/data"));
    root->m_Time = time;
    CItemFolder* docs = testtree::AddFolder(root->m_RootFolder, "docs");
    testtree::FileInfo info;
    info.disk = size + 3000;
    info.attributes = ITEMATTR_READONLY | ITEMATTR_ARCHIVE;
    info.compressed = true;
    info.owner = QStringLiteral("所有者");
    info.times = testtree::AllTimes(COleDateTime(2014, 1, 2, 9, 8, 7));
    testtree::AddFile(docs, "report.txt", size, info);
    testtree::AddFile(testtree::AddFolder(docs, "a"), "b", 10);
    return root;
}

CItemFile* Report(CItemRoot& root) {
    return root.m_RootFolder->m_Folders[0]->m_Files[0];
}

// Runs the dialog modally until its history is read, then act, then closes it.
template <class D> void RunDialog(D& dlg, const std::function<void(D*)>& act) {
    dialogdriver::WhenModal<D>([&act](D* d) {
        QTRY_VERIFY_WITH_TIMEOUT(!d->IsReading(), 20000);
        act(d);
        d->accept();
    });
    dlg.exec();
}

} // namespace

class TestPropertyDlg : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QDir(GetHistoryFolder()).removeRecursively();
        QDir().mkpath(GetHistoryFolder());
    }

    void chartScaleTable_data();
    void chartScaleTable();
    void chartBarsStandOnTheAxis();
    void chartReadingStateClicksAndTooltips();
    void fileDialogWithoutSavedResultsShowsNow();
    void folderDialogHasABarPerSavedResult();
    void openedAnalysisIsTakenFromMemory();
    void closingWhileReadingEndsWithoutFields();
};

void TestPropertyDlg::chartScaleTable_data() {
    QTest::addColumn<quint64>("max");
    QTest::addColumn<quint64>("scale");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("half");
    QTest::newRow("zeros") << quint64(0) << quint64(2) << "2 Bytes"
                           << "1 Bytes";
    QTest::newRow("500 bytes") << quint64(500) << quint64(501) << "501 Bytes"
                               << "250 Bytes";
    QTest::newRow("1023 KB 614 bytes") << quint64(1'048'166) << MB << "1.00 MB"
                                       << "512.00 KB";
    QTest::newRow("1 MB") << MB << 2 * MB << "2.00 MB"
                          << "1.00 MB";
    QTest::newRow("3.5 MB") << quint64(3.5 * MB) << 4 * MB << "4.00 MB"
                            << "2.00 MB";
    QTest::newRow("2.27 TB") << quint64(2'500'000'000'000) << 3 * TB << "3.00 TB"
                             << "1.50 TB";
    QTest::newRow("8 EB") << (quint64(1) << 63) << ((quint64(1) << 23) + 1) * TB << "8,388,609.00 TB"
                          << "4194304.50 TB";
}

void TestPropertyDlg::chartScaleTable() {
    QFETCH(quint64, max);
    QFETCH(quint64, scale);
    QFETCH(QString, top);
    QFETCH(QString, half);
    CNSChartCtrl chart;
    chart.resize(500, 200);
    chart.AddValue(max, QStringLiteral("max"), false);
    chart.AddValue(max / 2, QStringLiteral("half"), true);
    QCOMPARE(ChartScale(chart.GetMaxValue()), scale); // the largest value is at least 1
    chart.m_bDataReady = true;
    const QImage image = Render(chart);
    QCOMPARE(chart.GetTopLabel(), top);
    QCOMPARE(chart.GetHalfLabel(), half);
    QVERIFY(chart.GetMessageText().isEmpty());
    // The bars' heights: (h + 2) * value / scale above the base line.
    const int base = chart.PlotBottom() + 1;
    const int h = chart.PlotBottom() - chart.PlotTop();
    for (int i = 0; i < 2; ++i) {
        const uint64_t v = chart.GetValue(i).m_Value;
        const int expected = int((static_cast<unsigned __int128>(h + 2) * v) / scale);
        QCOMPARE(chart.GetBarBody(i).top(), base - expected);
        QCOMPARE(chart.GetBarBody(i).bottom(), base - 1);
    }
    if (testshot::Wanted())
        testshot::SaveShot(image,
                           QStringLiteral("chart_scale_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
}

void TestPropertyDlg::chartBarsStandOnTheAxis() {
    CNSChartCtrl chart;
    chart.resize(560, 170);
    chart.setWindowTitle(QStringLiteral("履歴"));
    chart.AddValue(4 * MB, QStringLiteral("a"), false); // exactly the scale of 3.5 MB
    chart.AddValue(3.5 * MB, QStringLiteral("b"), false);
    chart.AddValue(0, QStringLiteral("c"), false);
    chart.AddValue(1 * MB, QStringLiteral("Now"), true);
    chart.m_bDataReady = true;
    QCOMPARE(ChartScale(chart.GetMaxValue()), 5 * MB); // 4 MB reaches the next unit
    const QImage image = Render(chart);
    // Equal pitches, two pixels apart at each side.
    const int pitch = (chart.PlotRight() - chart.PlotLeft()) / 4;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(chart.GetBarBody(i).left(), chart.PlotLeft() + i * pitch + 2);
        QCOMPARE(chart.GetBarBody(i).right(), chart.PlotLeft() + (i + 1) * pitch - 3);
    }
    // Outline black, inside green, the current bar red; nothing above a bar.
    const QRect a = chart.GetBarBody(0);
    QCOMPARE(image.pixelColor(a.center().x(), a.top()), QColor(Qt::black));
    QCOMPARE(image.pixelColor(a.center().x(), a.top() - 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(a.center()), QColor(0, 204, 0));
    QCOMPARE(image.pixelColor(chart.GetBarBody(3).center()), QColor(255, 0, 0));
    // The bar without height has a hit rectangle one pixel taller, down to its number.
    const int base = chart.PlotBottom() + 1;
    QCOMPARE(chart.GetBarRect(2).top(), base - 1);
    QCOMPARE(chart.GetBarRect(2).bottom(), base + 16);
    // The current bar is the selected one: its number stands on the selection colour.
    QCOMPARE(chart.GetSelected(), 3);
    QCOMPARE(image.pixelColor(chart.GetBarBody(3).left() + 1, base + 1), QColor(128, 128, 255));
    QCOMPARE(image.pixelColor(chart.GetBarBody(0).left() + 1, base + 1), QColor(Qt::white));
    testshot::SaveShot(image, QStringLiteral("chart_bars"));

    // One value: one bar as wide as the plot less 4 pixels.
    CNSChartCtrl one;
    one.resize(560, 170);
    one.AddValue(1234, QStringLiteral("Now"), true);
    one.m_bDataReady = true;
    Render(one);
    QCOMPARE(one.GetBarBody(0).width(), one.PlotRight() - one.PlotLeft() - 4);
}

void TestPropertyDlg::chartReadingStateClicksAndTooltips() {
    QWidget parent;
    int clicked = -1;
    MapMessage(&parent, UWM_CHART_BAR_CLICKED, [&clicked](WPARAM bar, LPARAM) {
        clicked = int(bar);
        return LRESULT(0);
    });
    auto* chart = new CNSChartCtrl(&parent);
    chart->resize(400, 160);
    for (int i = 0; i < 3; ++i)
        chart->AddValue(uint64_t(1'234'567) * (i + 1), QStringLiteral("2014/01/0%1 10:00:00").arg(i + 1),
                        false);
    QCOMPARE(chart->GetMessageText(), QStringLiteral("Data Reading ... 3"));
    Render(*chart);
    QVERIFY(chart->GetBarRect(0).isEmpty()); // nothing to hit before the first full drawing
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(200, 80));
    QCOMPARE(clicked, -1);

    chart->m_bDataReady = true;
    chart->update();
    QTRY_VERIFY(!chart->GetBarRect(2).isEmpty());
    // A click on the number under a bar selects that bar.
    const QRect second = chart->GetBarRect(1);
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(second.center().x(), second.bottom() - 2));
    QCOMPARE(clicked, 1);
    QCOMPARE(chart->GetSelected(), 1);
    QCOMPARE(chart->GetToolTipText(0), QStringLiteral("2014/01/01 10:00:00 サイズ:1,234,567Bytes"));
    testshot::SaveShot(&parent, QStringLiteral("chart_selected"));

    CNSChartCtrl plain;
    plain.RemoveAllBrushes();
    plain.AddBrush(Qt::green);
    plain.AddValue(1, QString(), false);
    plain.m_bDataReady = true;
    QCOMPARE(plain.GetMessageText(), QStringLiteral("Color Nothing"));
}

void TestPropertyDlg::fileDialogWithoutSavedResultsShowsNow() {
    std::unique_ptr<CItemRoot> root = Analysis(1'536);
    CTestFrameHost host;
    CPropertyFileDlg dlg(nullptr, &host);
    dlg.m_pFile = Report(*root);
    RunDialog<CPropertyFileDlg>(dlg, [](CPropertyFileDlg* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("プロパティ [Now]"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_PATH), QStringLiteral("/data/docs/report.txt"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_SIZE), QStringLiteral("1.50 KB"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_DISK_SIZE), QStringLiteral("4.43 KB"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_LAST_WRITE), QStringLiteral("2014/01/02 09:08:07"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_OWNER), QStringLiteral("所有者"));
        const bool ticks[] = {true, false, false, true, true};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(FindControl<QCheckBox>(d, CPropertyFileDlg::IDC_READONLY + i)->isChecked(), ticks[i]);
        QCOMPARE(d->Chart()->GetCount(), 1);
        QCOMPARE(d->Chart()->GetCurrent(), 0);
        QCOMPARE(d->Chart()->GetSelected(), 0);
        // A fixed unit shows the bare number; automatic again with its unit.
        auto* unit = FindControl<QComboBox>(d, CPropertyDlg::IDC_UNIT);
        QVERIFY(unit->isEnabled());
        QCOMPARE(unit->currentText(), QStringLiteral("自動サイズ表示"));
        testshot::SaveShot(d, QStringLiteral("property_file_now"));
        unit->setCurrentIndex(unit->findText(QStringLiteral("KB 表示")));
        QCOMPARE(Text(d, CPropertyDlg::IDC_SIZE), QStringLiteral("1.50"));
        unit->setCurrentIndex(unit->findText(QStringLiteral("Byte 表示")));
        QCOMPARE(Text(d, CPropertyDlg::IDC_SIZE), QStringLiteral("1,536"));
        // The boxes only show: a click changes nothing.
        auto* box = FindControl<QCheckBox>(d, CPropertyFileDlg::IDC_HIDDEN);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
    });
}

void TestPropertyDlg::folderDialogHasABarPerSavedResult() {
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<CItemRoot> saved = Analysis(uint64_t(1000) * (i + 1));
        QVERIFY(!model::SaveResultToFolder(*saved, QString(), GetHistoryFolder(), kBase + 60 * i).isEmpty());
    }
    std::unique_ptr<CItemRoot> root = Analysis(5000);
    CTestFrameHost host;
    CPropertyFolderDlg dlg(nullptr, &host);
    dlg.m_pFolder = root->m_RootFolder->m_Folders[0];
    RunDialog<CPropertyFolderDlg>(dlg, [](CPropertyFolderDlg* d) {
        CNSChartCtrl* chart = d->Chart();
        QCOMPARE(chart->GetCount(), 4);
        QCOMPARE(chart->GetValue(3).m_Label, QStringLiteral("Now"));
        QCOMPARE(chart->GetCurrent(), 3);
        QCOMPARE(d->windowTitle(), QStringLiteral("プロパティ [Now]"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_SIZE), QStringLiteral("4.89 KB"));
        QCOMPARE(Text(d, CPropertyFolderDlg::IDC_FOLDERS), QStringLiteral("1"));
        QCOMPARE(Text(d, CPropertyFolderDlg::IDC_ALL_FOLDERS), QStringLiteral("1"));
        QCOMPARE(Text(d, CPropertyFolderDlg::IDC_FILES), QStringLiteral("1"));
        QCOMPARE(Text(d, CPropertyFolderDlg::IDC_ALL_FILES), QStringLiteral("2"));
        QTRY_VERIFY(!chart->GetBarRect(0).isEmpty());
        testshot::SaveShot(d, QStringLiteral("property_folder_history"));
        // A click on a saved result's bar shows its values.
        const QString label = chart->GetValue(0).m_Label;
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->GetBarRect(0).center());
        QCOMPARE(d->m_Selected, 0);
        QCOMPARE(d->windowTitle(), QStringLiteral("プロパティ [%1]").arg(label));
        QCOMPARE(Text(d, CPropertyDlg::IDC_SIZE), FormatSize(SIZEDISP_AUTO, 1, d->History()[0]->m_Size));
        QVERIFY(d->History()[0]->m_Size != 5010);
    });
}

void TestPropertyDlg::openedAnalysisIsTakenFromMemory() {
    std::unique_ptr<CItemRoot> saved = Analysis(2000);
    const QString name = model::SaveResultToFolder(*saved, QString(), GetHistoryFolder(), kBase);
    QVERIFY(!name.isEmpty());
    QVERIFY(!model::SaveResultToFolder(*Analysis(100), QString(), GetHistoryFolder(), kBase + 60).isEmpty());
    // The shown analysis says it was opened from that file: its values come from memory.
    std::unique_ptr<CItemRoot> opened = Analysis(7777, model::CatalogueDateOfName(name));
    CTestFrameHost host;
    host.m_Mode = MODE_OPENED;
    CPropertyFileDlg dlg(nullptr, &host);
    dlg.m_pFile = Report(*opened);
    RunDialog<CPropertyFileDlg>(dlg, [](CPropertyFileDlg* d) {
        CNSChartCtrl* chart = d->Chart();
        QCOMPARE(chart->GetCount(), 2);
        QVERIFY(chart->GetCurrent() >= 0);
        QCOMPARE(chart->GetValue(chart->GetCurrent()).m_Label, QStringLiteral("2014/01/03 12:34:56"));
        QCOMPARE(chart->GetValue(chart->GetCurrent()).m_Value, uint64_t(7777));
        QCOMPARE(d->windowTitle(), QStringLiteral("プロパティ [2014/01/03 12:34:56]"));
        QCOMPARE(Text(d, CPropertyDlg::IDC_SIZE), QStringLiteral("7.59 KB"));
    });
}

void TestPropertyDlg::closingWhileReadingEndsWithoutFields() {
    for (int i = 0; i < 5; ++i)
        QVERIFY(
            !model::SaveResultToFolder(*Analysis(1000), QString(), GetHistoryFolder(), kBase + i).isEmpty());
    std::unique_ptr<CItemRoot> root = Analysis(5000);
    for (bool ok : {true, false}) {
        CPropertyFileDlg dlg(nullptr, nullptr);
        dlg.m_pFile = Report(*root);
        dlg.show();
        // The report cannot have arrived yet: no event has run since the worker started.
        QVERIFY(dlg.IsReading());
        if (ok)
            dlg.accept();
        else
            dlg.reject();
        QVERIFY(dlg.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 20000);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(Text(&dlg, CPropertyDlg::IDC_SIZE).isEmpty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("プロパティ"));
    }
    // Destroyed while reading: the worker is stopped and waited for.
    auto dlg = std::make_unique<CPropertyFolderDlg>(nullptr, nullptr);
    dlg->m_pFolder = root->m_RootFolder;
    dlg->show();
    dlg.reset();
}

QTEST_MAIN(TestPropertyDlg)
#include "tst_PropertyDlg.moc"
