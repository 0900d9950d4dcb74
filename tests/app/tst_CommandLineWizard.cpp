// The command-line wizard driven as a user does: the steps and their
// buttons, the folder pickers (a cancelled one unticks its box), the
// exclusion list (duplicates refused, an edit of the trailing "/" alone not
// taken, drops), a normal run that skips the background pages and leaves
// their switches out, and the text on the last page copied as shown.
// Pictures of every page when VELMORAK_SHOTS is set.
#include "app/CommandLineDlg.h"
#include "app/CommandLinePage.h"
#include "app/CommandLineWizardText.h"
#include "app/UnattendedStart.h"
#include "framework/DialogControls.h"
#include "scan/ui/ExcludeEditDlg.h"
#include "support/DialogDriver.h"
#include "support/DropDriver.h"
#include "support/Screenshot.h"
#include "support/WindowTexts.h"
#include "support/WindowsWords.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

template <class W> W* Control(const QWidget* page, int id) {
    W* w = FindControl<W>(page, id);
    if (!w)
        qFatal("no control %d", id);
    return w;
}

QPushButton* Button(const CCommandLineDlg& dlg, int id) {
    return Control<QPushButton>(&dlg, id);
}

QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    return rows;
}

// Answers the exclusion editor with text.
void AnswerEditor(const QString& text, QString* shown = nullptr) {
    dialogdriver::WhenModal<CExcludeEditDlg>([text, shown](CExcludeEditDlg* dlg) {
        QLineEdit* edit = dlg->findChild<QLineEdit*>();
        if (shown)
            *shown = edit->text();
        edit->setText(text);
        dlg->accept();
    });
}

} // namespace

class TestCommandLineWizard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void backgroundRunStepByStep();
    void exclusionList();
    void exclusionThatTheCommandLineCannotCarry();
    void normalRunSkipsTheBackgroundPages();
    void lineNamesTheUnattendedProgram();
    void pagesNameLinuxThings();

private:
    void Shot(CCommandLineDlg& dlg, const char* name) {
        testshot::SaveShot(&dlg, QStringLiteral("wizard_%1").arg(QLatin1String(name)), 30);
    }
    // Step 0 done: the target chosen with the picker.
    void ChooseTarget(CCommandLineDlg& dlg, const QString& folder);

    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TestCommandLineWizard::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    for (const char* sub : {"target dir", "out", "saved", "src/a", "src/b"})
        QVERIFY(QDir().mkpath(m_Dir->filePath(QString::fromLatin1(sub))));
    QFile file(m_Dir->filePath(QStringLiteral("src/b/file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestCommandLineWizard::ChooseTarget(CCommandLineDlg& dlg, const QString& folder) {
    dialogdriver::SeenPicker seen;
    dialogdriver::AnswerNextFileDialog(&seen, folder);
    Control<QPushButton>(dlg.TargetPage(), CCommandLine1Dlg::IDC_BROWSE)->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("解析フォルダ"));
    QCOMPARE(dlg.TargetPage()->m_Target, folder);
    QCOMPARE(Control<CPathLabel>(dlg.TargetPage(), CCommandLine1Dlg::IDC_TARGET)->Path(), folder);
}

void TestCommandLineWizard::backgroundRunStepByStep() {
    CCommandLineDlg dlg;
    QVERIFY(!dlg.parentWidget());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("コマンドライン作成ウィザード"));
    // Step 0: nothing to go on with yet.
    QCOMPARE(dlg.m_Step, 0);
    QVERIFY(dlg.StepButton(0)->m_Active && !dlg.StepButton(1)->m_Active);
    QVERIFY(!Button(dlg, CCommandLineDlg::IDC_NEXT)->isEnabled());
    QVERIFY(!Button(dlg, CCommandLineDlg::IDC_BACK)->isEnabled());
    QVERIFY(!Button(dlg, CCommandLineDlg::IDC_COPY)->isEnabled());
    Shot(dlg, "1_target_empty");
    const QString target = m_Dir->filePath(QStringLiteral("target dir"));
    ChooseTarget(dlg, target);
    QVERIFY(Button(dlg, CCommandLineDlg::IDC_NEXT)->isEnabled());
    Shot(dlg, "1_target");
    // Enter on the browse button opens the picker; on Next it goes on.
    dialogdriver::SeenPicker again;
    dialogdriver::AnswerNextFileDialog(&again, QString());
    auto* browse = Control<QPushButton>(dlg.TargetPage(), CCommandLine1Dlg::IDC_BROWSE);
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key_Return);
    QVERIFY(again.found);
    QCOMPARE(dlg.TargetPage()->m_Target, target); // a cancel changes nothing
    QCOMPARE(dlg.m_Step, 0);

    // Step 1: the background run is chosen from the start.
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 1);
    QVERIFY(dlg.RunPage()->IsBackground());
    QVERIFY(dlg.Page(1)->isVisible() && !dlg.Page(0)->isVisible());
    Shot(dlg, "2_run");

    // Step 2: saving or export is needed to go on.
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 2);
    CCommandLine3Dlg* out = dlg.OutputPage();
    QVERIFY(!Button(dlg, CCommandLineDlg::IDC_NEXT)->isEnabled());
    auto* save = Control<QCheckBox>(out, CCommandLine3Dlg::IDC_SAVE);
    auto* commentCheck = Control<QCheckBox>(out, CCommandLine3Dlg::IDC_COMMENT_CHECK);
    auto* comment = Control<QLineEdit>(out, CCommandLine3Dlg::IDC_COMMENT);
    auto* saveFolderCheck = Control<QCheckBox>(out, CCommandLine3Dlg::IDC_SAVE_FOLDER_CHECK);
    QVERIFY(!commentCheck->isEnabled() && !comment->isEnabled() && !saveFolderCheck->isEnabled());
    save->click();
    QVERIFY(Button(dlg, CCommandLineDlg::IDC_NEXT)->isEnabled());
    QVERIFY(commentCheck->isEnabled() && !comment->isEnabled() && saveFolderCheck->isEnabled());
    commentCheck->click();
    QVERIFY(comment->isEnabled());
    comment->setText(QStringLiteral("週次 'A'"));
    // A save-folder picker cancelled without a folder unticks its box.
    dialogdriver::SeenPicker cancelled;
    dialogdriver::AnswerNextFileDialog(&cancelled, QString());
    saveFolderCheck->click();
    QVERIFY(cancelled.found);
    QCOMPARE(cancelled.title, QStringLiteral("保存先"));
    QVERIFY(!saveFolderCheck->isChecked());
    dialogdriver::SeenPicker saved;
    dialogdriver::AnswerNextFileDialog(&saved, m_Dir->filePath(QStringLiteral("saved")));
    saveFolderCheck->click();
    QVERIFY(saveFolderCheck->isChecked());
    dialogdriver::SeenPicker exported;
    dialogdriver::AnswerNextFileDialog(&exported, m_Dir->filePath(QStringLiteral("out")));
    Control<QCheckBox>(out, CCommandLine3Dlg::IDC_EXPORT)->click();
    QCOMPARE(exported.title, QStringLiteral("エクスポート先"));
    QVERIFY(Control<CPathLabel>(out, CCommandLine3Dlg::IDC_EXPORT_FOLDER)->isEnabled());
    // Without saving the export alone still lets the wizard go on.
    save->click();
    QVERIFY(!commentCheck->isEnabled() && !comment->isEnabled());
    QVERIFY(Button(dlg, CCommandLineDlg::IDC_NEXT)->isEnabled());
    save->click();
    Shot(dlg, "3_output");

    // Step 3: the program's own exclusions.
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 3);
    Control<QCheckBox>(dlg.ExclusionPage(), CCommandLine4Dlg::IDC_EXCLUDE)->click();
    QVERIFY(Control<QRadioButton>(dlg.ExclusionPage(), CCommandLine4Dlg::IDC_FROM_SETTINGS)->isChecked());
    QVERIFY(!Control<QTreeWidget>(dlg.ExclusionPage(), CCommandLine4Dlg::IDC_LIST)->isEnabled());
    Shot(dlg, "4_exclusions");

    // Step 4: level 3 with the summary below it, parallel.
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 4);
    auto* summary = Control<QCheckBox>(dlg.OptionPage(), CCommandLine5Dlg::IDC_SUMMARY);
    QVERIFY(!summary->isEnabled());
    Control<QSpinBox>(dlg.OptionPage(), CCommandLine5Dlg::IDC_LEVELS)->setValue(3);
    QVERIFY(summary->isEnabled());
    summary->click();
    Control<QCheckBox>(dlg.OptionPage(), CCommandLine5Dlg::IDC_PARALLEL)->click();
    Shot(dlg, "5_options");

    // Step 5: the line, and nothing after it.
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 5);
    for (int i = 0; i < 5; ++i)
        QVERIFY(!dlg.StepButton(i)->m_Active);
    QVERIFY(!Button(dlg, CCommandLineDlg::IDC_NEXT)->isEnabled());
    QVERIFY(Button(dlg, CCommandLineDlg::IDC_COPY)->isEnabled());
    const QString expected = QuoteShellWord(UnattendedProgramFor(QCoreApplication::applicationFilePath())) +
                             u' ' + QuoteShellWord(target) + QStringLiteral(" /s /c '週次 '\\''A'\\' /v ") +
                             QuoteShellWord(m_Dir->filePath(QStringLiteral("saved"))) +
                             QStringLiteral(" /e ") + QuoteShellWord(m_Dir->filePath(QStringLiteral("out"))) +
                             QStringLiteral(" /a 3:1 /p /x");
    QCOMPARE(dlg.m_CommandLine, expected);
    QCOMPARE(Control<QPlainTextEdit>(dlg.ResultPage(), CCommandLine6Dlg::IDC_COMMAND_LINE)->toPlainText(),
             expected);
    Shot(dlg, "6_result");
    Button(dlg, CCommandLineDlg::IDC_COPY)->click();
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // Back through every page: what was entered is still there.
    Button(dlg, CCommandLineDlg::IDC_BACK)->click();
    QCOMPARE(dlg.m_Step, 4);
    for (int step : {3, 2, 1, 0}) {
        Button(dlg, CCommandLineDlg::IDC_BACK)->click();
        QCOMPARE(dlg.m_Step, step);
    }
    QVERIFY(!Button(dlg, CCommandLineDlg::IDC_BACK)->isEnabled());
    QCOMPARE(dlg.TargetPage()->m_Target, target);
    QVERIFY(save->isChecked());
    Button(dlg, CCommandLineDlg::IDCANCEL)->click();
    QVERIFY(!dlg.isVisible());
}

void TestCommandLineWizard::exclusionList() {
    CCommandLineDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CCommandLine4Dlg* page = dlg.ExclusionPage();
    auto* list = Control<QTreeWidget>(page, CCommandLine4Dlg::IDC_LIST);
    auto* newButton = Control<QPushButton>(page, CCommandLine4Dlg::IDC_NEW);
    auto* editButton = Control<QPushButton>(page, CCommandLine4Dlg::IDC_EDIT);
    auto* deleteButton = Control<QPushButton>(page, CCommandLine4Dlg::IDC_DELETE);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("除外フォルダ"));
    QVERIFY(!newButton->isEnabled());
    Control<QCheckBox>(page, CCommandLine4Dlg::IDC_EXCLUDE)->click();
    QVERIFY(!newButton->isEnabled()); // the program's own list is chosen
    Control<QRadioButton>(page, CCommandLine4Dlg::IDC_LISTED_HERE)->click();
    QVERIFY(newButton->isEnabled() && list->isEnabled() && !editButton->isEnabled());

    AnswerEditor(QStringLiteral("/var/tmp"));
    newButton->click();
    AnswerEditor(QStringLiteral("/srv/A B"));
    newButton->click();
    QCOMPARE(Rows(list), (QStringList{"/srv/A B", "/var/tmp"}));
    // The same folder with a trailing "/" is refused.
    AnswerEditor(QStringLiteral("/var/tmp/"));
    dialogdriver::SeenBox refused;
    dialogdriver::AnswerNextBox(&refused);
    newButton->click();
    QVERIFY(refused.found);
    QCOMPARE(refused.text, QStringLiteral("同じフォルダが登録されています"));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(list->topLevelItemCount(), 2);

    // Editing: the trailing "/" alone is not taken; a new folder is, and sorted.
    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(editButton->isEnabled() && deleteButton->isEnabled());
    QString shown;
    AnswerEditor(QStringLiteral("/var/tmp/"), &shown);
    editButton->click();
    QCOMPARE(shown, QStringLiteral("/var/tmp"));
    QCOMPARE(Rows(list), (QStringList{"/srv/A B", "/var/tmp"}));
    AnswerEditor(QStringLiteral("/opt/cache"));
    editButton->click();
    QCOMPARE(Rows(list), (QStringList{"/opt/cache", "/srv/A B"}));
    QVERIFY(page->m_Folders.contains(QStringLiteral("/opt/cache")) &&
            !page->m_Folders.contains(QStringLiteral("/var/tmp")));

    // Drops: a folder, a file's folder, the same one again; "/" and what does
    // not exist add nothing. The source proposes a move; the page takes a copy.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(m_Dir->filePath(QStringLiteral("src/a"))),
                     QUrl::fromLocalFile(m_Dir->filePath(QStringLiteral("src/b/file.txt"))),
                     QUrl::fromLocalFile(m_Dir->filePath(QStringLiteral("src/b/"))),
                     QUrl::fromLocalFile(QStringLiteral("/")),
                     QUrl::fromLocalFile(m_Dir->filePath(QStringLiteral("missing")))});
    const dropdriver::DropAnswer answer = dropdriver::DropProposingMove(page, &dropped);
    QVERIFY(answer.entered && answer.dropped);
    QVERIFY(answer.AllCopies());
    QCOMPARE(list->topLevelItemCount(), 4);
    QVERIFY(Rows(list).contains(m_Dir->filePath(QStringLiteral("src/b"))));
    QCOMPARE(page->GetCommandLinePart(), QStringLiteral("/x ") + QuoteShellWord(page->Folders().join(u';')));
    dlg.m_Step = 3;
    dlg.OnNext();
    dlg.OnBack();
    Shot(dlg, "4_exclusions_listed");

    // Deleting the last row selects the one before it.
    list->setCurrentItem(list->topLevelItem(3));
    deleteButton->click();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->currentItem(), list->topLevelItem(2));
    // The program's own list chosen again: only /x.
    Control<QRadioButton>(page, CCommandLine4Dlg::IDC_FROM_SETTINGS)->click();
    QVERIFY(!list->isEnabled() && !deleteButton->isEnabled());
    QCOMPARE(page->GetCommandLinePart(), QStringLiteral("/x"));
}

// The command line splits its exclusion list at every ";": a folder whose
// path holds one is refused, typed, edited or dropped, with a message that
// says so; the list keeps what it had.
void TestCommandLineWizard::exclusionThatTheCommandLineCannotCarry() {
    CCommandLineDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CCommandLine4Dlg* page = dlg.ExclusionPage();
    auto* list = Control<QTreeWidget>(page, CCommandLine4Dlg::IDC_LIST);
    Control<QCheckBox>(page, CCommandLine4Dlg::IDC_EXCLUDE)->click();
    Control<QRadioButton>(page, CCommandLine4Dlg::IDC_LISTED_HERE)->click();
    AnswerEditor(QStringLiteral("/var/tmp"));
    Control<QPushButton>(page, CCommandLine4Dlg::IDC_NEW)->click();
    const auto expectRefused = [](const dialogdriver::SeenBox& box, const QString& folders) {
        QVERIFY(box.found);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text,
                 QStringLiteral("[%1]\nこのフォルダはパスに「;」を含むため、コマンドラインの除外フォルダには"
                                "指定できません。\n(コマンドラインでは、除外フォルダを「;」で区切ります)")
                     .arg(folders));
    };

    dialogdriver::SeenBox typed;
    AnswerEditor(QStringLiteral("/srv/a;b"));
    dialogdriver::AnswerNextBox(&typed);
    Control<QPushButton>(page, CCommandLine4Dlg::IDC_NEW)->click();
    expectRefused(typed, QStringLiteral("/srv/a;b"));
    QCOMPARE(Rows(list), QStringList{"/var/tmp"});

    dialogdriver::SeenBox edited;
    list->setCurrentItem(list->topLevelItem(0));
    AnswerEditor(QStringLiteral("/var/tmp;x"));
    dialogdriver::AnswerNextBox(&edited);
    Control<QPushButton>(page, CCommandLine4Dlg::IDC_EDIT)->click();
    expectRefused(edited, QStringLiteral("/var/tmp;x"));
    QCOMPARE(Rows(list), QStringList{"/var/tmp"});

    const QString semi = m_Dir->filePath(QStringLiteral("T;")),
                  other = m_Dir->filePath(QStringLiteral("a;b"));
    QVERIFY(QDir().mkpath(semi + QStringLiteral("/ex1")) && QDir().mkpath(other));
    dialogdriver::SeenBox dropped;
    dialogdriver::AnswerNextBox(&dropped);
    page->AddDroppedPaths({semi + QStringLiteral("/ex1"), m_Dir->filePath(QStringLiteral("src/a")), other});
    QTRY_VERIFY(dropped.found);
    expectRefused(dropped, semi + QStringLiteral("/ex1\n") + other);
    QCOMPARE(Rows(list), (QStringList{m_Dir->filePath(QStringLiteral("src/a")), "/var/tmp"}));
    QVERIFY(!page->GetCommandLinePart().contains(QStringLiteral("T;")));
}

void TestCommandLineWizard::normalRunSkipsTheBackgroundPages() {
    CCommandLineDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString target = m_Dir->filePath(QStringLiteral("target dir"));
    ChooseTarget(dlg, target);
    // Background settings made first...
    Control<QCheckBox>(dlg.OutputPage(), CCommandLine3Dlg::IDC_SAVE)->click();
    Control<QCheckBox>(dlg.ExclusionPage(), CCommandLine4Dlg::IDC_EXCLUDE)->click();
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    // ...then the normal run: 1 -> 4 -> 5, and back 4 -> 1.
    Control<QRadioButton>(dlg.RunPage(), CCommandLine2Dlg::IDC_NORMAL)->click();
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 4);
    Control<QCheckBox>(dlg.OptionPage(), CCommandLine5Dlg::IDC_OWNER)->click();
    Button(dlg, CCommandLineDlg::IDC_BACK)->click();
    QCOMPARE(dlg.m_Step, 1);
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 5);
    QCOMPARE(dlg.m_CommandLine,
             QuoteShellWord(UnattendedProgramFor(QCoreApplication::applicationFilePath())) + u' ' +
                 QuoteShellWord(target) + QStringLiteral(" /o"));
}

// Run from the full program, the wizard names the program the user starts
// beside it, which runs a scheduled line without the window libraries; where
// there is none that may be run, the full program itself.
void TestCommandLineWizard::lineNamesTheUnattendedProgram() {
    const QString unattended = QStringLiteral(VELMORAK_EXE);
    const QString full = QFileInfo(unattended).absolutePath() + QStringLiteral("/velmorak-gui");
    QVERIFY(QFileInfo(full).isExecutable());
    CCommandLineDlg dlg;
    dlg.m_FullProgram = full;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString target = m_Dir->filePath(QStringLiteral("target dir"));
    ChooseTarget(dlg, target);
    Control<QCheckBox>(dlg.OutputPage(), CCommandLine3Dlg::IDC_SAVE)->click();
    for (int step = 0; step < 5; ++step)
        Button(dlg, CCommandLineDlg::IDC_NEXT)->click();
    QCOMPARE(dlg.m_Step, 5);
    QCOMPARE(dlg.m_CommandLine,
             QuoteShellWord(unattended) + u' ' + QuoteShellWord(target) + QStringLiteral(" /s"));

    const QString bin = m_Dir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const auto make = [&bin](const char* name, bool executable) {
        QFile f(bin + u'/' + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions())));
    };
    make("velmorak-gui", true);
    const QString fullHere = bin + QStringLiteral("/velmorak-gui");
    QCOMPARE(UnattendedProgramFor(fullHere), fullHere);
    make("velmorak", false); // no execute bit: not even root runs it
    QCOMPARE(UnattendedProgramFor(fullHere), fullHere);
    make("velmorak", true);
    QCOMPARE(UnattendedProgramFor(fullHere), bin + QStringLiteral("/velmorak"));
    QCOMPARE(UnattendedProgramFor(QStringLiteral("velmorak-gui")), QStringLiteral("velmorak-gui"));
}

// No page of the wizard names Windows things, and the empty-folder option
// reads as it should.
void TestCommandLineWizard::pagesNameLinuxThings() {
    CCommandLineDlg dlg;
    const QStringList texts = windowtexts::Texts(&dlg);
    const QStringList offending = windowswords::Offending(texts);
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(u'\n')));
    QVERIFY(texts.contains(QStringLiteral("空フォルダを取得しない")));
}

QTEST_MAIN(TestCommandLineWizard)
#include "tst_CommandLineWizard.moc"
