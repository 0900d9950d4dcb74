// The main window's frame commands: the drive menu under the drive-analysis
// button listed from a mount table and rebuilt when it changes (a fixture
// table whose change the watcher reports), its drives analysed after the
// question or at once; folders dropped on the window; the trash's two
// commands over a temporary home, a fake volume and fake network volumes
// (one that never answers); the toolbar's
// customisation and its layout kept at close; the wizard opened without a
// parent; a running dialog brought back after a restore.
#include "app/CommandLineDlg.h"
#include "app/DriveConfirmDlg.h"
#include "app/MainFrame.h"
#include "framework/CommandRouter.h"
#include "framework/CustomizeToolBarDlg.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/MountWatcher.h"
#include "platform/Trash.h"
#include "res/CommandIds.h"
#include "res/ToolBars.h"
#include "support/BlockingFifo.h"
#include "support/DialogDriver.h"
#include "support/DropDriver.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <atomic>
#include <memory>
#include <unistd.h>

namespace {

void WriteFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// One mountinfo line for a folder of the test.
QString MountLine(int id, const QString& mountPoint, const QString& type, const QString& source) {
    QString escaped = mountPoint;
    escaped.replace(u' ', QStringLiteral("\\040"));
    return QStringLiteral("%1 1 8:%1 / %2 rw,relatime - %3 %4 rw\n").arg(id).arg(escaped, type, source);
}

QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class TestFrameCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void driveMenuFollowsTheMountTable();
    void driveCommandAsksFirst();
    void droppedFolderIsAnalysedAfterAsking();
    void trashIsShownAndEmptied();
    void networkTrashIsCountedAndEmptied();
    void toolbarCustomisationIsKept();
    void wizardOpensWithoutParent();
    void restoreBringsTheRunningDialogBack();

private:
    void WriteMountTable(const QStringList& lines);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_MountInfo;
};

void TestFrameCommands::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFrameCommands::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_MountInfo = m_Dir->path() + QStringLiteral("/mountinfo");
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(900, 600),
                                     m_App, m_Frame, true));
}

void TestFrameCommands::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestFrameCommands::WriteMountTable(const QStringList& lines) {
    QFile f(m_MountInfo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join(QString()).toUtf8());
}

void TestFrameCommands::driveMenuFollowsTheMountTable() {
    // Whatever this machine mounts: a menu of drives, no placeholder.
    QMenu* menu = m_Frame->DriveMenu();
    QVERIFY(menu);
    QVERIFY(!MenuTexts(menu).contains(QStringLiteral("ダミー")));
    QCOMPARE(MenuTexts(menu).last(), QStringLiteral("最新に更新"));
    QCOMPARE(m_Frame->ToolBar()->ButtonFor(ID_FILE_OPEN)->menu(), menu);
    QCOMPARE(m_Frame->ToolBar()->ButtonFor(ID_FILE_OPEN)->popupMode(), QToolButton::MenuButtonPopup);

    const QString a = m_Dir->path() + QStringLiteral("/mnt/data & more");
    const QString b = m_Dir->path() + QStringLiteral("/mnt/stick");
    QDir().mkpath(a);
    QDir().mkpath(b);
    WriteMountTable(
        {MountLine(1, QStringLiteral("/proc"), QStringLiteral("proc"), QStringLiteral("proc")),
         MountLine(2, a, QStringLiteral("ext4"), QStringLiteral("/dev/sda2")),
         MountLine(3, m_Dir->path() + QStringLiteral("/mnt/unplugged"), QStringLiteral("ext4"),
                   QStringLiteral("/dev/sdc1")),
         MountLine(4, QStringLiteral("/net/nas"), QStringLiteral("nfs4"), QStringLiteral("nas:/export"))});
    m_Frame->SetMountInfoPath(m_MountInfo);
    // The pseudo file system and the mount point that does not answer are
    // left out; the network share is listed without asking its server.
    QCOMPARE(MenuTexts(menu),
             (QStringList{QString(a).replace(u'&', QStringLiteral("&&")), QStringLiteral("/net/nas"),
                          QStringLiteral("-"), QStringLiteral("最新に更新")}));
    QCOMPARE(m_Frame->DrivePathOf(ID_DRIVE_FIRST), a);
    QCOMPARE(m_Frame->DrivePathOf(ID_DRIVE_FIRST + 1), QStringLiteral("/net/nas"));
    QVERIFY(m_Frame->DrivePathOf(ID_DRIVE_FIRST + 2).isEmpty());
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_DRIVE_FIRST + 1));
    QVERIFY(!m_Frame->Router()->IsCommandEnabled(ID_DRIVE_FIRST + 2));

    // A stick plugged in and the share gone: the watcher's report rebuilds the menu.
    WriteMountTable({MountLine(2, a, QStringLiteral("ext4"), QStringLiteral("/dev/sda2")),
                     MountLine(5, b, QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"))});
    auto* watcher = m_Frame->findChild<platform::CMountWatcher*>();
    QVERIFY(watcher);
    emit watcher->changed();
    QCOMPARE(MenuTexts(menu), (QStringList{QString(a).replace(u'&', QStringLiteral("&&")), b,
                                           QStringLiteral("-"), QStringLiteral("最新に更新")}));
    QCOMPARE(m_Frame->DrivePathOf(ID_DRIVE_FIRST + 1), b);
    // 最新に更新 reads the table again too.
    WriteMountTable({MountLine(5, b, QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"))});
    QVERIFY(m_Frame->Router()->Execute(ID_DRIVE_LIST_REFRESH));
    QCOMPARE(MenuTexts(menu), (QStringList{b, QStringLiteral("-"), QStringLiteral("最新に更新")}));
    // Nothing mounted: no drive item, nothing to analyse.
    WriteMountTable({});
    QVERIFY(m_Frame->Router()->Execute(ID_DRIVE_LIST_REFRESH));
    QCOMPARE(MenuTexts(menu), (QStringList{QStringLiteral("-"), QStringLiteral("最新に更新")}));
    QVERIFY(!m_Frame->Router()->Execute(ID_DRIVE_FIRST));
    QCOMPARE(m_Frame->m_Mode, int(MODE_NONE));

    WriteMountTable({MountLine(2, a, QStringLiteral("ext4"), QStringLiteral("/dev/sda2")),
                     MountLine(5, b, QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"))});
    m_Frame->BuildDriveMenu(true);
    m_Frame->Router()->UpdateActions();
    menu->popup(m_Frame->ToolBar()->mapToGlobal(QPoint(0, m_Frame->ToolBar()->height())));
    testshot::SaveShot(menu, QStringLiteral("main_drive_menu"), 100);
    menu->hide();
}

void TestFrameCommands::driveCommandAsksFirst() {
    const QString drive = m_Dir->path() + QStringLiteral("/mnt/usb");
    WriteFile(drive + QStringLiteral("/photo.jpg"), 4000);
    WriteMountTable({MountLine(7, drive, QStringLiteral("exfat"), QStringLiteral("/dev/sdd1"))});
    m_Frame->SetMountInfoPath(m_MountInfo);
    QCOMPARE(m_Frame->DrivePathOf(ID_DRIVE_FIRST), drive);

    // The question first ([Confirm] Drive); a cancel analyses nothing.
    m_Ini->m_Drive = 1;
    QString asked;
    dialogdriver::WhenModal<CDriveConfirmDlg>([&asked](CDriveConfirmDlg* dlg) {
        asked = dlg->m_Drive;
        dlg->reject();
    });
    QVERIFY(m_Frame->Router()->Execute(ID_DRIVE_FIRST));
    QCOMPARE(asked, drive);
    QCOMPARE(m_Frame->m_Mode, int(MODE_NONE));
    // Without the question it starts at once.
    m_Ini->m_Drive = 0;
    QVERIFY(m_Frame->Router()->Execute(ID_DRIVE_FIRST));
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    QCOMPARE(m_Frame->m_Root->m_RootFolder->GetFullPath(), drive);
}

void TestFrameCommands::droppedFolderIsAnalysedAfterAsking() {
    const QString folder = m_Dir->path() + QStringLiteral("/落とした");
    WriteFile(folder + QStringLiteral("/a.txt"), 100);
    WriteFile(folder + QStringLiteral("/sub/b.txt"), 200);
    // What is asked about: a folder (without its trailing "/"), a file's own
    // folder, nothing for what does not exist.
    const struct {
        QString dropped;
        QString asked; // empty: no question
    } cases[] = {
        {folder + QStringLiteral("/sub/"), folder + QStringLiteral("/sub")},
        {folder + QStringLiteral("/sub/b.txt"), folder + QStringLiteral("/sub")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {folder + QStringLiteral("/missing"), QString()},
    };
    for (const auto& c : cases) {
        dialogdriver::SeenBox seen;
        if (!c.asked.isEmpty())
            dialogdriver::AnswerNextBox(&seen, QMessageBox::No);
        m_Frame->AnalyzeDroppedPath(c.dropped);
        QCOMPARE(seen.found, !c.asked.isEmpty());
        if (seen.found) {
            QCOMPARE(seen.text, c.asked + QStringLiteral(" を解析しますか？"));
            QCOMPARE(seen.icon, QMessageBox::Question);
        }
        QCOMPARE(m_Frame->m_Mode, int(MODE_NONE));
    }

    // A real drop of two items: the first one, a file, names its folder; Yes analyses it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder + QStringLiteral("/a.txt")),
                  QUrl::fromLocalFile(folder + QStringLiteral("/sub"))});
    // The source proposes a move; the frame takes a copy, so that no source
    // deletes what was dropped.
    dialogdriver::SeenBox seen;
    dialogdriver::AnswerNextBox(&seen, QMessageBox::Yes);
    const dropdriver::DropAnswer answer = dropdriver::DropProposingMove(m_Frame, &data);
    QVERIFY(answer.entered && answer.dropped);
    QVERIFY(answer.AllCopies());
    QTRY_VERIFY(seen.found);
    QCOMPARE(seen.text, folder + QStringLiteral(" を解析しますか？"));
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 20000);
    QCOMPARE(m_Frame->m_Root->m_RootFolder->GetFullPath(), folder);
    QCOMPARE(m_Frame->m_Root->m_RootFolder->m_Size.load(), uint64_t(300));
}

void TestFrameCommands::trashIsShownAndEmptied() {
    const QString volume = m_Dir->path() + QStringLiteral("/vol");
    const std::string volumeTrash = (volume + QStringLiteral("/.Trash-%1").arg(getuid())).toStdString();
    QDir().mkpath(QString::fromStdString(volumeTrash) + QStringLiteral("/files"));
    QDir().mkpath(QString::fromStdString(volumeTrash) + QStringLiteral("/info"));
    m_Frame->SetTrashVolumeTops({volume.toStdString()});
    m_Frame->SetNetworkTrash({}, {});
    QVERIFY(m_Frame->Router()->IsCommandEnabled(ID_TOOL_OPEN_RECYCLE_BIN));

    // Nothing in it: said so, once the worker has counted.
    dialogdriver::SeenBox empty;
    dialogdriver::AnswerNextBox(&empty);
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_EMPTY_RECYCLE_BIN));
    QTRY_VERIFY_WITH_TIMEOUT(empty.found, 20000);
    QCOMPARE(empty.text, QStringLiteral("ごみ箱は、既に空です。"));
    QCOMPARE(empty.icon, QMessageBox::Information);

    // Two items in the home trash, one on the volume.
    const QString outside = m_Dir->path() + QStringLiteral("/outside.bin");
    WriteFile(outside, 64);
    WriteFile(m_Dir->path() + QStringLiteral("/old.txt"), 1000);
    WriteFile(m_Dir->path() + QStringLiteral("/old folder/inner.txt"), 2000);
    QCOMPARE(platform::MoveEntryToTrash((m_Dir->path() + QStringLiteral("/old.txt")).toStdString()), 0);
    QCOMPARE(platform::MoveEntryToTrash((m_Dir->path() + QStringLiteral("/old folder")).toStdString()), 0);
    QVERIFY(QFile::link(outside, QString::fromStdString(volumeTrash) + QStringLiteral("/files/link")));

    // The question tells what would go (the link counts its own size), No
    // is its default, and No keeps it all.
    const QString size = FormatSizeWithUnit(0, m_Ini->m_FigureEnd, 3000 + uint64_t(outside.toUtf8().size()));
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool asked = false;
        dialogdriver::WhenModal<QMessageBox>([&asked, answer, size](QMessageBox* box) {
            asked = true;
            QCOMPARE(box->text(),
                     QStringLiteral("ごみ箱にある 3 個の項目（%1）を完全に削除しますか？").arg(size));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            testshot::SaveShot(box, QStringLiteral("main_empty_trash_question"));
            box->button(answer)->click();
        });
        QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->IsEmptyingTrash(), 20000);
        QVERIFY(m_Frame->Router()->Execute(ID_TOOL_EMPTY_RECYCLE_BIN));
        QTRY_VERIFY_WITH_TIMEOUT(asked, 20000);
        if (answer == QMessageBox::No) {
            QTRY_VERIFY(!m_Frame->IsEmptyingTrash());
            QCOMPARE(platform::QueryTrash(platform::ListTrashFolders({volume.toStdString()})).items,
                     uint64_t(3));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_Frame->IsEmptyingTrash(), 20000);
    QTRY_VERIFY(m_Frame->Router()->IsCommandEnabled(ID_TOOL_EMPTY_RECYCLE_BIN));
    QCOMPARE(platform::QueryTrash(platform::ListTrashFolders({volume.toStdString()})).items, uint64_t(0));
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("ごみ箱を空にしました。"));
    QVERIFY(QFile::exists(outside)); // the link went, not what it led to
    QVERIFY(QDir(QString::fromStdString(platform::HomeTrashFolder()) + QStringLiteral("/files")).exists());
}

// Network volumes' trash is counted and emptied too, each volume with the
// drive listing's time-out: one that does not answer (a FIFO nobody writes
// to stands in for its server) is named in the question and left alone; one
// that answers the count but not the emptying is named afterwards.
void TestFrameCommands::networkTrashIsCountedAndEmptied() {
    const std::string uid = std::to_string(getuid());
    const std::string share = (m_Dir->path() + QStringLiteral("/share")).toStdString();
    const std::string dead = (m_Dir->path() + QStringLiteral("/dead")).toStdString();
    const std::string flaky = (m_Dir->path() + QStringLiteral("/flaky")).toStdString();
    WriteFile(QString::fromStdString(share + "/.Trash-" + uid + "/files/report.pdf"), 700);
    QDir().mkpath(QString::fromStdString(share + "/.Trash-" + uid + "/info"));
    WriteFile(QString::fromStdString(dead + "/.Trash-" + uid + "/files/kept.bin"), 50);
    WriteFile(QString::fromStdString(flaky + "/.Trash-" + uid + "/files/later.bin"), 20);
    BlockingFifo server(m_Dir->filePath(QStringLiteral("server")).toStdString());
    QVERIFY(server.Ok());
    auto flakyCalls = std::make_shared<std::atomic<int>>(0);
    m_Frame->SetTrashVolumeTops({});
    m_Frame->SetNetworkTrash({share, dead, flaky},
                             [&server, dead, flaky, flakyCalls](const std::string& top) {
                                 if (top == dead || (top == flaky && (*flakyCalls)++ > 0))
                                     server.Wait();
                                 return platform::ListVolumeTrashFolders(top);
                             });

    QString question, afterwards;
    dialogdriver::AnswerBoxesInTurn({QMessageBox::Yes, QMessageBox::Ok}, [&](QMessageBox* box) {
        if (question.isEmpty()) {
            question = box->text();
            testshot::SaveShot(box, QStringLiteral("main_empty_trash_silent_volume"));
        } else {
            afterwards = box->text();
        }
    });
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_EMPTY_RECYCLE_BIN));
    QVERIFY(!m_Frame->Router()->IsCommandEnabled(ID_TOOL_EMPTY_RECYCLE_BIN)); // counting
    QTRY_VERIFY_WITH_TIMEOUT(!afterwards.isEmpty(), 20000);
    const QString size = FormatSizeWithUnit(0, m_Ini->m_FigureEnd, 720);
    QCOMPARE(question, QStringLiteral("ごみ箱にある 2 個の項目（%1）を完全に削除しますか？\n\n"
                                      "次のボリュームは応答がないため、ごみ箱を調べていません。\n%2")
                           .arg(size, QString::fromStdString(dead)));
    QCOMPARE(afterwards, QStringLiteral("次のボリュームは応答がないため、ごみ箱を空にしていません。\n%1")
                             .arg(QString::fromStdString(flaky)));
    QTRY_VERIFY(!m_Frame->IsEmptyingTrash());
    QCOMPARE(m_Frame->GetMessageText(), QStringLiteral("ごみ箱を空にしました。"));
    QVERIFY(!QFile::exists(QString::fromStdString(share + "/.Trash-" + uid + "/files/report.pdf")));
    // The late answers come back, too late to do anything.
    ReleaseAndWait(server, {QString::fromStdString(dead), QString::fromStdString(flaky)});
    QVERIFY(QFile::exists(QString::fromStdString(dead + "/.Trash-" + uid + "/files/kept.bin")));
    QVERIFY(QFile::exists(QString::fromStdString(flaky + "/.Trash-" + uid + "/files/later.bin")));
}

void TestFrameCommands::toolbarCustomisationIsKept() {
    CToolBarBase* bar = m_Frame->ToolBar();
    const CToolBarRes& main = ToolBarRes(ToolBarKind::Main);
    bool opened = false;
    dialogdriver::WhenModal<CCustomizeToolBarDlg>(
        [main](CCustomizeToolBarDlg* dlg) {
            // 20 buttons on it, of 16 commands: the separator and the other 28 on the left.
            QCOMPARE(dlg->CurrentList()->count(), int(main.defaults.size()));
            QCOMPARE(dlg->AvailableList()->count(), 1 + 44 - 16);
            testshot::SaveShot(dlg, QStringLiteral("main_customize_dialog"));
            dlg->CurrentList()->setCurrentRow(dlg->CurrentList()->count() - 1);
            dlg->OnRemove(); // バージョン情報 goes
            dlg->reject();
        },
        &opened);
    QVERIFY(m_Frame->Router()->Execute(ID_TOOL_CUSTOMIZE_TOOLBAR));
    QVERIFY(opened);
    QCOMPARE(int(bar->Buttons().size()), int(main.defaults.size()) - 1);
    QVERIFY(!bar->ButtonFor(ID_APP_ABOUT));
    // The close stores the arrangement for the next start.
    m_Frame->close();
    QCOMPARE(m_Ini->m_MainCount, int(main.defaults.size()) - 1);
    QVERIFY(m_Ini->m_MainData && m_Ini->m_MainData->size() == m_Ini->m_MainCount * kToolBarRecordBytes);
}

void TestFrameCommands::wizardOpensWithoutParent() {
    bool opened = false;
    dialogdriver::WhenModal<CCommandLineDlg>(
        [](CCommandLineDlg* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("コマンドライン作成ウィザード"));
            QVERIFY(!dlg->parentWidget());
            dlg->reject();
        },
        &opened);
    QVERIFY(m_Frame->Router()->Execute(ID_FILE_COMMAND_LINE));
    QVERIFY(opened);
}

void TestFrameCommands::restoreBringsTheRunningDialogBack() {
    // A job's window of the frame (as a comparison's is) that was behind the
    // minimised frame comes to the front, the frame stays blocked.
    auto* job = new QDialog(m_Frame);
    job->setModal(false);
    job->show();
    QVERIFY(QTest::qWaitForWindowExposed(job));
    m_Frame->setWindowState(Qt::WindowMinimized);
    m_Frame->setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!m_Frame->isEnabled());
    QVERIFY(job->isEnabled());
    job->close();
    delete job;
    m_Frame->setEnabled(true);
}

QTEST_MAIN(TestFrameCommands)
#include "tst_FrameCommands.moc"
