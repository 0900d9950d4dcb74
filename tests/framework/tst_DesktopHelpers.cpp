// Clipboard, desktop, icon, pump and header helpers, offscreen.
// Nothing here may start a real program: file URLs go to a handler of the test,
// the terminal is a script of the test, and the session bus is a private one
// (or none), on which the test itself plays the file manager.
#include "framework/Clipboard.h"
#include "framework/DesktopOpen.h"
#include "framework/EventPump.h"
#include "framework/FileIcons.h"
#include "framework/HeaderSortArrow.h"
#include "framework/IconCache.h"
#include "platform/NameBytes.h"
#include "platform/Volumes.h"
#include "support/ArgvDump.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testenv::ScopedEnv;

// Where QDesktopServices::openUrl would have gone.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void record(const QUrl& url) { urls.append(url); }
};

// Stands in for the desktop's file manager on the private bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
    QStringList startupIds;
public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId) {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// The private session bus: its folder, and the daemon when one could be started.
QString g_BusFolder;
QProcess* g_BusDaemon = nullptr;

bool WriteFile(const QString& path, const QByteArray& content, bool executable = false) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return !executable || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestDesktopHelpers : public QObject {
    Q_OBJECT

private:
    UrlRecorder m_Opened;

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "record"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init() { m_Opened.urls.clear(); }

    void copyLinesToClipboard_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("clipboard"); // "keep": what was there stays

        QTest::newRow("one line goes alone") << QStringList{"a"} << 1 << "a";
        QTest::newRow("two lines each end with CR LF") << QStringList{"a", "b"} << 1 << "a\r\nb\r\n";
        QTest::newRow("empty line inside is kept") << QStringList{"a", "", "c"} << 1 << "a\r\n\r\nc\r\n";
        QTest::newRow("Japanese text") << QStringList{"解析", "フォルダ"} << 1 << "解析\r\nフォルダ\r\n";
        // A byte of a name that is not UTF-8 is copied as the lists show it.
        QTest::newRow("a name that is not UTF-8")
            << QStringList{platform::NameToQString("/d/inv\xC3")} << 1 << QStringLiteral("/d/inv\uFFFD");
        QTest::newRow("no lines change nothing") << QStringList{} << 0 << "keep";
        QTest::newRow("one empty line changes nothing") << QStringList{""} << 0 << "keep";
    }
    void copyLinesToClipboard() {
        QFETCH(QStringList, lines);
        QFETCH(int, result);
        QFETCH(QString, clipboard);
        QClipboard* board = QGuiApplication::clipboard();
        board->setText(QStringLiteral("keep"));
        if (board->text() != QLatin1String("keep"))
            QSKIP("this platform plugin has no clipboard that reads back in-process");

        QCOMPARE(CopyLinesToClipboard(lines), result);
        QCOMPARE(board->text(), clipboard);
    }

    void copyTextToClipboard() {
        QClipboard* board = QGuiApplication::clipboard();
        board->setText(QStringLiteral("keep"));
        if (board->text() != QLatin1String("keep"))
            QSKIP("this platform plugin has no clipboard that reads back in-process");
        QCOMPARE(CopyTextToClipboard(QString()), 0);
        QCOMPARE(board->text(), QStringLiteral("keep"));
        QCOMPARE(CopyTextToClipboard(QStringLiteral("x\ty")), 1);
        QCOMPARE(board->text(), QStringLiteral("x\ty"));
    }

    void toggleHeaderSortArrow_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("called directly") << false;
        QTest::newRow("from a click on the header") << true;
    }
    void toggleHeaderSortArrow() {
        QFETCH(bool, byClick);
        QStandardItemModel model(2, 3);
        QTableView view;
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* header = view.horizontalHeader();
        // Qt's own indicator, set but not shown: not an arrow the user saw.
        header->setSortIndicator(0, Qt::AscendingOrder);

        int downFirst = 0, returned = 0;
        QObject::connect(header, &QHeaderView::sectionClicked, header,
                         [&](int section) { returned = ToggleHeaderSortArrow(header, section, downFirst); });
        struct Step {
            int section, downFirst, flags; // flags: the return value expected
        };
        const Step steps[] = {
            {0, 1, HDF_SORTDOWN},                       // first arrow, down first
            {0, 1, HDF_SORTUP},                         // same column flips, whatever downFirst says
            {0, 0, HDF_SORTDOWN},                       // and flips back
            {2, 0, HDF_SORTUP},                         // another column: up when not downFirst
            {1, 1, HDF_SORTDOWN},                       // another column: down when downFirst
            {1, 0, HDF_SORTUP},   {2, 1, HDF_SORTDOWN}, // a column that had the arrow before starts afresh
        };
        for (const Step& step : steps) {
            const QByteArray where =
                QByteArray::number(step.section) + "/" + QByteArray::number(step.downFirst);
            if (byClick) {
                downFirst = step.downFirst;
                returned = 0;
                const QPoint inside(header->sectionViewportPosition(step.section) + 5, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
            } else {
                returned = ToggleHeaderSortArrow(header, step.section, step.downFirst);
            }
            QVERIFY2(returned == step.flags, where);
            QVERIFY2(header->isSortIndicatorShown(), where);
            QVERIFY2(header->sortIndicatorSection() == step.section, where);
            // Qt draws its descending order as ▲: that is the ascending sort's arrow.
            const Qt::SortOrder order = step.flags == HDF_SORTUP ? Qt::DescendingOrder : Qt::AscendingOrder;
            QVERIFY2(header->sortIndicatorOrder() == order, where);
            for (int section = 0; section < 3; ++section)
                QVERIFY2(GetHeaderSortArrow(header, section) == (section == step.section ? step.flags : 0),
                         where);
        }
    }

    void restoredHeaderSortArrowFlipsOnClick() {
        QStandardItemModel model(2, 3);
        QTableView view;
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* header = view.horizontalHeader();
        int returned = 0;
        QObject::connect(header, &QHeaderView::sectionClicked, header,
                         [&](int section) { returned = ToggleHeaderSortArrow(header, section, 1); });
        const auto click = [&](int section) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
            return returned;
        };

        SetHeaderSortArrow(header, 2, HDF_SORTDOWN); // as a sort restored from the settings
        QCOMPARE(header->sortIndicatorSection(), 2);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder); // drawn ▼
        QCOMPARE(click(2), HDF_SORTUP);
        QCOMPARE(click(2), HDF_SORTDOWN);

        SetHeaderSortArrow(header, -1, 0); // no arrow anywhere
        for (int section = 0; section < 3; ++section)
            QCOMPARE(GetHeaderSortArrow(header, section), 0);
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(click(2), HDF_SORTDOWN); // downFirst, as on a first click
    }

    // The arrow as drawn: ▲ for an ascending sort (HDF_SORTUP), ▼ for a
    // descending one: the widest run of the arrow's dark pixels is its base.
    void sortArrowsPointUpForAscending() {
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({QString(), QString()});
        QTableView view;
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* header = view.horizontalHeader();
        header->resizeSection(0, 120);
        // +1: the base at the bottom (▲); -1: at the top (▼); 0: no arrow.
        auto pointing = [&](int flags) {
            SetHeaderSortArrow(header, 0, flags);
            const QImage shot = header->grab(QRect(0, 0, header->sectionSize(0), header->height())).toImage();
            testshot::SaveShot(shot.scaled(shot.size() * 4),
                               QStringLiteral("sort_arrow_%1").arg(flags == HDF_SORTUP ? "up" : "down"));
            int first = -1, last = -1, firstWidth = 0, lastWidth = 0;
            for (int y = 0; y < shot.height(); ++y) {
                int dark = 0;
                for (int x = 2; x < shot.width() - 2; ++x)
                    dark += shot.pixelColor(x, y).lightness() < 140 ? 1 : 0;
                if (dark == 0)
                    continue;
                if (first < 0) {
                    first = y;
                    firstWidth = dark;
                }
                last = y;
                lastWidth = dark;
            }
            if (first < 0 || first == last)
                return 0;
            return lastWidth > firstWidth ? 1 : lastWidth < firstWidth ? -1 : 0;
        };
        QCOMPARE(pointing(HDF_SORTUP), 1);
        QCOMPARE(pointing(HDF_SORTDOWN), -1);
    }

    void extIconIndexesAreCachedPerExtension() {
        CIconCache& cache = CIconCache::Instance();
        const int txt = GetExtIconIndex(QStringLiteral("notes.txt"));
        QVERIFY(txt >= 0);
        QVERIFY(!cache.Icon(txt).isNull());
        const int count = cache.Count();

        QCOMPARE(GetExtIconIndex(QStringLiteral("other.txt")), txt);
        QCOMPARE(GetExtIconIndex(QStringLiteral("LOUD.TXT")), txt);
        QCOMPARE(GetExtIconIndex(QStringLiteral("archive.tar.Txt")), txt); // the last "." decides
        const int none = GetExtIconIndex(QStringLiteral("Makefile"));
        QVERIFY(none >= 0);
        QCOMPARE(GetExtIconIndex(QStringLiteral("README")), none);
        QVERIFY(GetExtIconIndex(QStringLiteral("name.")) >= 0);
        QVERIFY(GetExtIconIndex(QStringLiteral(".bashrc")) >= 0);
        // Asking again never grows the list.
        const int grown = cache.Count();
        for (const char* name : {"notes.txt", "Makefile", "name.", ".bashrc", "x.TXT"})
            GetExtIconIndex(QString::fromLatin1(name));
        QCOMPARE(cache.Count(), grown);
        QVERIFY(grown - count <= 3); // "", "." and "bashrc" at most
    }

    void folderIconIndexes() {
        CIconCache& cache = CIconCache::Instance();
        int closed = 7, open = 7;
        QCOMPARE(GetFolderIconIndexes(QStringLiteral("photos"), &closed, &open), 1);
        QVERIFY(closed >= 0 && open >= 0);
        QVERIFY(!cache.Icon(closed).isNull() && !cache.Icon(open).isNull());
        const int count = cache.Count();
        int closed2 = -1, open2 = -1;
        QCOMPARE(GetFolderIconIndexes(QStringLiteral("music"), &closed2, &open2), 1);
        QCOMPARE(closed2, closed);
        QCOMPARE(open2, open);
        QCOMPARE(GetFolderIconIndexes(QStringLiteral("music"), nullptr, nullptr), 1);
        QCOMPARE(cache.Count(), count);

        // A mount point shows a drive, the same open and closed. Which mount
        // points exist depends on the machine; "/" is listed almost everywhere.
        const std::vector<platform::CVolume> volumes = platform::ListVolumes();
        if (volumes.empty())
            QSKIP("no mount point listed on this machine");
        const platform::CVolume& volume = volumes.front();
        int driveClosed = -1, driveOpen = -1;
        QCOMPARE(GetFolderIconIndexes(volume.mountPoint, &driveClosed, &driveOpen), 1);
        QVERIFY(driveClosed >= 0);
        QCOMPARE(driveOpen, driveClosed);
        QVERIFY(driveClosed != closed);
        if (volume.mountPoint != QLatin1String("/")) // a trailing "/" names the same mount point
            QCOMPARE(GetFolderIconIndexes(volume.mountPoint + "/", &driveClosed, nullptr), 1);
        QCOMPARE(driveClosed, driveOpen);
        // A folder below a mount point is an ordinary folder.
        QCOMPARE(GetFolderIconIndexes(QStringLiteral("/no-such-mount-point-here"), &closed2, nullptr), 1);
        QCOMPARE(closed2, closed);
    }

    void commandIconIndex_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("found");
        QTest::newRow("absolute program with arguments") << "/bin/sh -c 'echo a b'" << true;
        QTest::newRow("program on PATH") << "sh -c true" << true;
        QTest::newRow("missing absolute program") << "/no/such/program --flag" << false;
        QTest::newRow("missing program on PATH") << "velmorak-no-such-program-42 x" << false;
        QTest::newRow("empty command line") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
    }
    void commandIconIndex() {
        QFETCH(QString, commandLine);
        QFETCH(bool, found);
        const int index = GetCommandIconIndex(commandLine);
        QCOMPARE(index >= 0, found);
        if (found) {
            QVERIFY(!CIconCache::Instance().Icon(index).isNull());
            const int count = CIconCache::Instance().Count();
            QCOMPARE(GetCommandIconIndex(commandLine), index);
            QCOMPARE(CIconCache::Instance().Count(), count);
        }
    }

    void commandIconIndexOfQuotedPathWithBlank() {
        TempDir dir;
        const QString program = QString::fromStdString(dir / "my tool");
        QVERIFY(WriteFile(program, "#!/bin/sh\n", true));
        QVERIFY(GetCommandIconIndex('"' + program + "\" --flag") >= 0);
        // Unquoted, the program would be ".../my", which does not exist.
        QCOMPARE(GetCommandIconIndex(program + " --flag"), -1);
    }

    void iconCacheRejectsBadIndexes() {
        CIconCache& cache = CIconCache::Instance();
        QVERIFY(cache.Icon(-1).isNull());
        QVERIFY(cache.Icon(cache.Count()).isNull());
        const int count = cache.Count();
        QCOMPARE(cache.Add(QIcon()), -1);
        QCOMPARE(cache.AddKeyed(QStringLiteral("test:null"), QIcon()), -1);
        QCOMPARE(cache.Find(QStringLiteral("test:null")), -1);
        QCOMPARE(cache.Count(), count);
    }

    void localFileUrl() {
        for (const QString& path :
             {QStringLiteral("/tmp/a b/c#d%e?f"), QStringLiteral("/home/ユーザー/解析"), QStringLiteral("/")})
            QCOMPARE(LocalFileUrl(path), QUrl::fromLocalFile(path));
        // A name that is not UTF-8 keeps its byte.
        const QString odd = QStringLiteral("/tmp/") + platform::NameToQString("x\xff");
        QCOMPARE(LocalFileUrl(odd).toEncoded(), QByteArray("file:///tmp/x%FF"));
    }

    void desktopHelpersRefuseMissingPaths() {
        TempDir dir;
        const QString missing = QString::fromStdString(dir / "gone");
        {
            ScopedEnv terminal("TERMINAL", "/bin/true");
            QCOMPARE(OpenExplorer(missing, 1), 0);
            QCOMPARE(OpenExplorer(QString(), 0), 0);
            QCOMPARE(OpenExplorerSelect(missing, 1), 0);
            QCOMPARE(OpenExplorerSelect(QString(), 0), 0);
            // The command prompt has no failure: it starts in no particular folder.
            QCOMPARE(OpenCommandPrompt(missing), 1);
        }
        QTest::qWait(50); // a wrongly started async fallback would arrive here
        QVERIFY(m_Opened.urls.isEmpty());
    }

    void openExplorerOpensTheFolder() {
        TempDir dir;
        const QString folder = QString::fromStdString(dir / "a folder");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteFile(folder + "/file.txt", "x"));
        const QString odd = QString::fromStdString(dir.path()) + '/' + platform::NameToQString("bad\xfe");
        QVERIFY(::mkdir(platform::QStringToName(odd).c_str(), 0700) == 0);

        QCOMPARE(OpenExplorer(folder, 1), 1);
        QCOMPARE(OpenExplorer(folder + "/file.txt", 0), 1); // a file: its folder, never the file itself
        QCOMPARE(OpenExplorer(odd, 0), 1);                  // exists by its bytes
        QCOMPARE(m_Opened.urls,
                 (QList<QUrl>{QUrl::fromLocalFile(folder), QUrl::fromLocalFile(folder), LocalFileUrl(odd)}));
        // Opening a file hands the file itself to the desktop, by its bytes.
        m_Opened.urls.clear();
        const QString oddFile = odd + '/' + platform::NameToQString("f\xfe.txt");
        const int fd = ::open(platform::QStringToName(oddFile).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(OpenWithDesktop(oddFile), 1);
        QCOMPARE(m_Opened.urls, QList<QUrl>{LocalFileUrl(oddFile)});
    }

    void openExplorerSelectWithoutFileManager() {
        TempDir dir;
        const QString file = QString::fromStdString(dir / "item.txt");
        QVERIFY(WriteFile(file, "x"));
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface()->isServiceRegistered(kFileManagerService))
            QSKIP("a file manager answers on this session bus; the test does not start it");
        QCOMPARE(OpenExplorerSelect(file, 0), 1);
        QTRY_COMPARE(m_Opened.urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(dir.path()))});
    }

    void openExplorerSelectAsksTheFileManager() {
        if (!g_BusDaemon)
            QSKIP("dbus-daemon is not installed: no private session bus to play the file manager on");
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "the private session bus did not answer");
        FakeFileManager manager;
        QVERIFY(bus.registerObject(kFileManagerPath, &manager, QDBusConnection::ExportScriptableSlots));
        QVERIFY(bus.registerService(kFileManagerService));
        const auto unregister = qScopeGuard([&] {
            bus.unregisterService(kFileManagerService);
            bus.unregisterObject(kFileManagerPath);
        });

        TempDir dir;
        const QString file = QString::fromStdString(dir / "名前 1.txt");
        QVERIFY(WriteFile(file, "x"));
        QCOMPARE(OpenExplorerSelect(file, 1), 1);
        QTRY_COMPARE(manager.shown.size(), 1);
        QCOMPARE(manager.shown.front(), QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
        QCOMPARE(manager.startupIds.front(), QString());
        QTest::qWait(50); // the reply came back without error: no fallback follows
        QVERIFY(m_Opened.urls.isEmpty());
    }

    // The terminal starts in the folder by the bytes of its name, also where
    // they are not valid UTF-8.
    void openCommandPromptStartsInTheFolder_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a blank") << QByteArray("work here");
        QTest::newRow("not UTF-8") << QByteArray("bad\xfe ;");
    }
    void openCommandPromptStartsInTheFolder() {
        QFETCH(QByteArray, name);
        TempDir dir;
        const std::string terminal = argvdump::WriteScript(dir.path());
        QVERIFY(!terminal.empty());
        const std::string folder = dir / name.toStdString();
        QVERIFY(::mkdir(folder.c_str(), 0700) == 0);
        const std::string dump = dir / "started";
        ScopedEnv terminalEnv("TERMINAL", terminal);
        ScopedEnv dumpEnv(argvdump::kEnv, dump);

        QCOMPARE(OpenCommandPrompt(platform::NameToQString(folder)), 1);
        QCOMPARE(argvdump::WaitFor(dump), std::vector<std::string>{folder});
    }

    // Nothing to start: a stop-icon box names what could not be started.
    void openCommandPromptWithoutTerminal_data() {
        QTest::addColumn<QByteArray>("terminal");
        QTest::addColumn<QString>("named");
        QTest::newRow("none on PATH") << QByteArray() << "x-terminal-emulator";
        QTest::newRow("$TERMINAL not there") << QByteArray("/nonexistent/term") << "/nonexistent/term";
    }
    void openCommandPromptWithoutTerminal() {
        QFETCH(QByteArray, terminal);
        QFETCH(QString, named);
        TempDir dir; // an empty PATH: no x-terminal-emulator to be found
        ScopedEnv path("PATH", QByteArray::fromStdString(dir.path()));
        ScopedEnv terminalEnv("TERMINAL", terminal);
        QVERIFY(QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator")).isEmpty());
        dialogdriver::SeenBox seen;
        dialogdriver::AnswerNextBox(&seen);
        QCOMPARE(OpenCommandPrompt(QString::fromStdString(dir.path())), 0);
        QVERIFY(seen.found);
        QCOMPARE(seen.text, QStringLiteral("ターミナル(%1)の起動に失敗しました。").arg(named));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    // Without a file manager or browser (no handler here: the offscreen
    // platform opens nothing), each helper says what could not be started;
    // a missing path stays the caller's message.
    void fileManagerAndBrowserThatCannotStart() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const auto restore = qScopeGuard(
            [this] { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "record"); });
        TempDir dir;
        const QString file = QString::fromStdString(dir / "item.txt");
        QVERIFY(WriteFile(file, "x"));
        const QString fileManager = QStringLiteral("ファイルマネージャの起動に失敗しました。");
        dialogdriver::SeenBox folderBox;
        dialogdriver::AnswerNextBox(&folderBox);
        QCOMPARE(OpenExplorer(QString::fromStdString(dir.path()), 1), 1);
        QVERIFY(folderBox.found);
        QCOMPARE(folderBox.text, fileManager);
        QCOMPARE(folderBox.icon, QMessageBox::Critical);
        QCOMPARE(OpenExplorer(QString::fromStdString(dir / "gone"), 1), 0); // nothing to say here

        // A file that nothing opens, named.
        dialogdriver::SeenBox openBox;
        dialogdriver::AnswerNextBox(&openBox);
        QCOMPARE(OpenWithDesktop(file), 0);
        QVERIFY(openBox.found);
        QCOMPARE(openBox.text, QStringLiteral("[%1]を開くアプリケーションがありません。").arg(file));
        QCOMPARE(openBox.icon, QMessageBox::Critical);

        // Selecting: no file manager on the bus, and the folder cannot be opened either.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kFileManagerService)) {
            dialogdriver::SeenBox selectBox;
            dialogdriver::AnswerNextBox(&selectBox);
            QCOMPARE(OpenExplorerSelect(file, 0), 1);
            QTRY_VERIFY(selectBox.found); // the answer of the bus comes later
            QCOMPARE(selectBox.text, fileManager);
        }

        dialogdriver::SeenBox browserBox;
        dialogdriver::AnswerNextBox(&browserBox);
        QCOMPARE(OpenWebPage(QUrl(QStringLiteral("https://velmorak.example.org/"))), 0);
        QVERIFY(browserBox.found);
        QCOMPARE(browserBox.text, QStringLiteral("ブラウザの起動に失敗しました。"));
        QCOMPARE(browserBox.icon, QMessageBox::Critical);
        // Where a browser takes the address, nothing is said.
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "record");
        const auto noBrowser =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        QCOMPARE(OpenWebPage(QUrl(QStringLiteral("https://velmorak.example.org/"))), 1);
        QCOMPARE(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://velmorak.example.org/"))});
    }

    void pumpsRunWaitingEvents() {
        int ran = 0;
        QMetaObject::invokeMethod(
            this, [&] { ++ran; }, Qt::QueuedConnection);
        PumpMessages();
        QCOMPARE(ran, 1);
        QMetaObject::invokeMethod(
            this, [&] { ++ran; }, Qt::QueuedConnection);
        PumpPaintMessages();
        QCOMPARE(ran, 2);
    }
};

// The private session bus must be in place before anything in the process
// connects to a session bus, so main sets it up around the application.
int main(int argc, char** argv) {
    TempDir busDir;
    g_BusFolder = QString::fromStdString(busDir.path());
    const QString socket = g_BusFolder + QStringLiteral("/bus");
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).toLocal8Bit());
    // No servicedir: nothing on this bus can be activated, so no real program starts.
    const QString config = g_BusFolder + QStringLiteral("/bus.conf");
    WriteFile(config, ("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:path=" +
                       socket.toUtf8() +
                       "</listen><auth>EXTERNAL</auth>"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n"));

    QApplication app(argc, argv);
    std::unique_ptr<QProcess> daemon;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (!program.isEmpty()) {
        daemon = std::make_unique<QProcess>();
        daemon->start(program, {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config});
        if (daemon->waitForStarted(5000)) {
            for (int i = 0; i < 500 && !QFile::exists(socket); ++i)
                QThread::msleep(10);
            if (QFile::exists(socket))
                g_BusDaemon = daemon.get();
        }
    }

    TestDesktopHelpers test;
    const int status = QTest::qExec(&test, argc, argv);
    QDBusConnection::disconnectFromBus(QDBusConnection::sessionBus().name());
    if (daemon && daemon->state() != QProcess::NotRunning) {
        daemon->terminate();
        if (!daemon->waitForFinished(3000))
            daemon->kill();
        daemon->waitForFinished(1000);
    }
    return status;
}

#include "tst_DesktopHelpers.moc"
