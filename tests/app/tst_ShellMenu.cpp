// The file managers' entry "Velmorakで解析": the three files are written,
// found and removed together in a temporary home, with the messages of the
// two commands; a failed write takes back what was written; the Exec line
// survives a path with blanks, quotes and a backslash; the script runs the
// program with the chosen folder.
#include "app/ContextMenuRegistration.h"
#include "framework/MessageBox.h"
#include "platform/DesktopEntries.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Runs the shell menu code against real files in a fresh temporary home. Most tests go through
// AddShellMenu and RemoveShellMenu and compare the message text and icon they return, then use the
// platform functions to look up paths or see what is on disk. Where a test needs a particular
// starting state, it calls platform::AddShellEntries directly or alters files and folder
// permissions first. The quoting test is a pure string comparison, and the last test executes the
// installed script. Qt Test calls init() before each test function and data row, so no test
// depends on what another left behind.
class TestShellMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void addedFoundAndRemoved();
    void removeWhenNeverAdded();
    void removeWhenOnlyOneIsThere();
    void failedAddTakesBackWhatItWrote();
    void failedRemovalIsReported();
    // Qt Test pairs this with execLineQuoting() by the _data suffix, so the two names must change
    // together.
    void execLineQuoting_data();
    void execLineQuoting();
    void scriptStartsTheProgramWithTheFolder();

private:
    // Owns the temporary home; replacing or destroying it deletes the folder with its contents.
    std::unique_ptr<QTemporaryDir> m_Root;
    QString m_Exe;
};

void TestShellMenu::init() {
    // The new folder exists before the assignment destroys the previous one, so two tests cannot
    // share a path.
    m_Root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Root->isValid());
    // Must come before any path lookup, since the expected entry paths lie in the data folder
    // below this root.
    testenv::UseHome(m_Root->path());
    // The blank makes the Exec check depend on quoting. No program is created at this path, so
    // adding the entries has to work without one.
    m_Exe = QStringLiteral("/opt/Velmorak 2/velmorak");
}

void TestShellMenu::addedFoundAndRemoved() {
    // The title serves twice: as the Name shown in the desktop entry and as the file name of the
    // Nautilus script.
    const QString title = ShellMenuTitle();
    QCOMPARE(title, QStringLiteral("Velmorakで解析"));
    const auto paths = platform::ShellEntryPaths(title);
    const QString data = m_Root->path() + QStringLiteral("/data");
    QCOMPARE(paths[platform::SHELL_ENTRY_DESKTOP],
             data + QStringLiteral("/applications/velmorak-analyze.desktop"));
    QCOMPARE(paths[platform::SHELL_ENTRY_KDE],
             data + QStringLiteral("/kio/servicemenus/velmorak-analyze.desktop"));
    QCOMPARE(paths[platform::SHELL_ENTRY_NAUTILUS],
             data + QStringLiteral("/nautilus/scripts/Velmorakで解析"));

    const CShellMenuOutcome added = AddShellMenu(m_Exe);
    QCOMPARE(added.m_Text, QStringLiteral("ファイルマネージャの右クリックメニューに追加しました"));
    QCOMPARE(added.m_Type, unsigned(MB_ICONINFORMATION));
    const auto found = platform::FindShellEntries(title);
    QVERIFY(found[0] && found[1] && found[2]);

    QFile desktop(paths[platform::SHELL_ENTRY_DESKTOP]);
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(desktop.readAll());
    // Each pattern includes the newline, so extra text after the value would fail the check.
    QVERIFY(text.contains(QStringLiteral("Name=Velmorakで解析\n")));
    QVERIFY(text.contains(QStringLiteral("MimeType=inode/directory;\n")));
    QVERIFY(text.contains(QStringLiteral("Exec=\"/opt/Velmorak 2/velmorak\" %f\n")));
    // Plasma and Nautilus run only executable entries.
    QVERIFY(QFileInfo(paths[platform::SHELL_ENTRY_KDE]).isExecutable());
    QVERIFY(QFileInfo(paths[platform::SHELL_ENTRY_NAUTILUS]).isExecutable());
    QVERIFY(!QFileInfo(paths[platform::SHELL_ENTRY_DESKTOP]).isExecutable());

    // Adding again rewrites them.
    QCOMPARE(AddShellMenu(m_Exe).m_Type, unsigned(MB_ICONINFORMATION));

    const CShellMenuOutcome removed = RemoveShellMenu();
    QCOMPARE(removed.m_Text, QStringLiteral("ファイルマネージャの右クリックメニューから削除しました"));
    QCOMPARE(removed.m_Type, unsigned(MB_ICONINFORMATION));
    const auto gone = platform::FindShellEntries(title);
    QVERIFY(!gone[0] && !gone[1] && !gone[2]);
}

void TestShellMenu::removeWhenNeverAdded() {
    const CShellMenuOutcome r = RemoveShellMenu();
    QCOMPARE(r.m_Text, QStringLiteral("ファイルマネージャの右クリックメニューに登録されていません"));
    QCOMPARE(r.m_Type, unsigned(MB_ICONINFORMATION));
}

void TestShellMenu::removeWhenOnlyOneIsThere() {
    // Starts from a full set and deletes two files, leaving just the desktop entry. Removal must
    // accept the missing ones and still report success, not "not registered".
    QVERIFY(platform::AddShellEntries(m_Exe, ShellMenuTitle()));
    const auto paths = platform::ShellEntryPaths(ShellMenuTitle());
    QVERIFY(QFile::remove(paths[platform::SHELL_ENTRY_KDE]));
    QVERIFY(QFile::remove(paths[platform::SHELL_ENTRY_NAUTILUS]));
    QCOMPARE(RemoveShellMenu().m_Text,
             QStringLiteral("ファイルマネージャの右クリックメニューから削除しました"));
}

void TestShellMenu::failedAddTakesBackWhatItWrote() {
    const auto paths = platform::ShellEntryPaths(ShellMenuTitle());
    // A file where the Nautilus scripts folder should be: the third write fails.
    const QString nautilus = QFileInfo(paths[platform::SHELL_ENTRY_NAUTILUS]).absolutePath();
    // Creates the parent only, so that the name of the scripts folder stays free for the blocking
    // file.
    QVERIFY(QDir().mkpath(QFileInfo(nautilus).absolutePath()));
    QFile blocker(nautilus);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const CShellMenuOutcome r = AddShellMenu(m_Exe);
    QCOMPARE(r.m_Text, QStringLiteral("追加に失敗しました"));
    QCOMPARE(r.m_Type, unsigned(MB_ICONSTOP));
    const auto found = platform::FindShellEntries(ShellMenuTitle());
    // The Nautilus entry cannot exist below a plain file, so it is the other two that show the
    // rollback.
    QVERIFY(!found[0] && !found[1] && !found[2]);
}

void TestShellMenu::failedRemovalIsReported() {
    const auto paths = platform::ShellEntryPaths(ShellMenuTitle());
    QVERIFY(platform::AddShellEntries(m_Exe, ShellMenuTitle()));
    const QString kdeFolder = QFileInfo(paths[platform::SHELL_ENTRY_KDE]).absolutePath();
    // Deleting a file needs write permission on its folder, not on the file. The entries are
    // therefore written first, and then the folder loses its write bit.
    QVERIFY(QFile::setPermissions(kdeFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(kdeFolder).isWritable() || geteuid() == 0)
        QSKIP("running as a user whom folder permissions do not stop (root)");
    QCOMPARE(RemoveShellMenu().m_Text, QStringLiteral("削除に失敗しました"));
    // Gives write permission back so that the temporary folder can delete the entry inside it
    // during cleanup.
    QFile::setPermissions(kdeFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestShellMenu::execLineQuoting_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/velmorak")
                           << QStringLiteral("\"/usr/bin/velmorak\" %f");
    QTest::newRow("blank") << QStringLiteral("/a b/v") << QStringLiteral("\"/a b/v\" %f");
    // Inside quotes: \" \` \$ \\; then the file format doubles every backslash.
    QTest::newRow("quote") << QStringLiteral("/a\"b/v") << QStringLiteral("\"/a\\\\\"b/v\" %f");
    QTest::newRow("dollar") << QStringLiteral("/a$b/v") << QStringLiteral("\"/a\\\\$b/v\" %f");
    // One backslash in the path becomes two by quoting and four by the file format, hence eight in
    // the literal.
    QTest::newRow("backslash") << QStringLiteral("/a\\b/v") << QStringLiteral("\"/a\\\\\\\\b/v\" %f");
    // A percent sign starts a field code such as %f in an Exec line, so a literal one is doubled.
    QTest::newRow("percent") << QStringLiteral("/100%/v") << QStringLiteral("\"/100%%/v\" %f");
    QTest::newRow("japanese") << QStringLiteral("/ツール/v") << QStringLiteral("\"/ツール/v\" %f");
}

void TestShellMenu::execLineQuoting() {
    QFETCH(QString, exe);
    QFETCH(QString, exec);
    QCOMPARE(platform::DesktopExecValue(exe), exec);
}

void TestShellMenu::scriptStartsTheProgramWithTheFolder() {
    // A stand-in program that records its argument; a path with a quote.
    const QString bin = m_Root->path() + QStringLiteral("/it's bin");
    QVERIFY(QDir().mkpath(bin));
    const QString fake = bin + QStringLiteral("/velmorak");
    const QString out = m_Root->path() + QStringLiteral("/out.txt");
    {
        // The inner scope closes the file, so the script is completely written before it is run.
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // arg() replaces %1 with the output path and leaves %s and $1 for the shell. printf adds
        // no newline, so the result can be compared exactly with the folder.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(out).toUtf8());
    }
    // A newly written file has no execute bit, and the script could not start the program without
    // it.
    QVERIFY(QFile::setPermissions(fake,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(platform::AddShellEntries(fake, ShellMenuTitle()));
    const QString script = platform::ShellEntryPaths(ShellMenuTitle())[platform::SHELL_ENTRY_NAUTILUS];
    const QString folder = m_Root->path() + QStringLiteral("/選んだ フォルダ");
    QVERIFY(QDir().mkpath(folder));

    QProcess run;
    // The first argument names nothing that exists. The script has to pass over it and hand the
    // folder to the program as $1; the blank in the folder name also shows that the argument is
    // not split.
    run.start(script, {m_Root->path() + QStringLiteral("/not-a-folder.txt"), folder});
    // The output is read right after this, so the program must have finished writing by the time
    // the script ends.
    QVERIFY(run.waitForFinished(10000));
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), folder);
}

// Supplies main() and runs the private slots. The class with Q_OBJECT is declared in a .cpp file,
// so the generated .moc file has to be included after it.
QTEST_MAIN(TestShellMenu)
#include "tst_ShellMenu.moc"
