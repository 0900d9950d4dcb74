// The list pages of the options sheet on real temporary files: the exclusion
// page (one row per folder, the stored form, adding, editing and deleting
// with the exclusion editor, drops, reset) and the two external-tools pages
// with the tool editor (the 20-tool limit, drops, the buttons' states,
// moving rows, reset of one list only, the editor's checks). Pictures of the
// filled pages when VELMORAK_SHOTS is set.
#include "support/DialogDriver.h"
#include "support/DropDriver.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include "framework/DialogControls.h"
#include "framework/EditBrowse.h"
#include "model/IniData.h"
#include "options/DroppedPaths.h"
#include "options/OptionsSheet.h"
#include "options/ProExcludePage.h"
#include "options/ProToolPage.h"
#include "options/PropertySheetEx2.h"
#include "options/ToolEditDlg.h"
#include "scan/ui/ExcludeEditDlg.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using namespace dialogdriver;

namespace {

QStringList Rows(const QTreeWidget* list, int column = 0) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(column);
    return rows;
}

bool Enabled(QWidget* page, int id) {
    return FindControl<QPushButton>(page, id)->isEnabled();
}

// Answers the next exclusion editor with text (Cancel for a null text).
void AnswerExcludeEditor(const QString& text, QString* shown = nullptr) {
    DriveNextDialog<CExcludeEditDlg>([text, shown](CExcludeEditDlg* dlg) {
        auto* edit = FindControl<CEditBrowse>(dlg, CExcludeEditDlg::IDC_FOLDER);
        if (shown)
            *shown = edit->text();
        if (text.isNull()) {
            dlg->reject();
            return;
        }
        edit->setText(text);
        dlg->accept();
    });
}

} // namespace

class TestListPages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exclusionRowsAndStoredForm();
    void exclusionAddEditDelete();
    void exclusionDrops();
    void exclusionResetThenOk();
    void toolLimitOfTwenty();
    void toolButtonsAndMoves();
    void toolResetEmptiesOneList();
    void toolEditorChecks();
    void toolDropsAreCopies();
    void droppedUrlsKeepTheirBytes();

private:
    QString MakeFile(const QString& rel);
    std::unique_ptr<CPropertySheetEx2> Sheet(OptionsSinglePage page);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
};

void TestListPages::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
}

void TestListPages::cleanup() {
    m_Ini.reset();
    m_Dir.reset();
}

QString TestListPages::MakeFile(const QString& rel) {
    const QString path = m_Dir->filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
    return path;
}

std::unique_ptr<CPropertySheetEx2> TestListPages::Sheet(OptionsSinglePage page) {
    auto sheet = CreateSinglePageSheet(page, nullptr, m_Ini.get());
    sheet->show();
    return sheet;
}

void TestListPages::exclusionRowsAndStoredForm() {
    // The same folder twice (a trailing "/"), a switched-off entry, and a
    // folder differing only in case, which is another folder here.
    m_Ini->m_ExcludeFolder = {"1/srv/Temp", "0/srv/Temp/", "0/home/user/.cache", "1/srv/temp", "", "1"};
    auto sheet = Sheet(OptionsSinglePage::Exclude);
    auto* page = static_cast<CProExcludePage*>(sheet->ActivePage());
    QCOMPARE(page->List()->headerItem()->text(0), QStringLiteral("除外フォルダ"));
    // (Which of the two cases comes first is the locale's business.)
    QStringList rows = Rows(page->List());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("/home/user/.cache"));
    QCOMPARE(QSet<QString>(rows.begin() + 1, rows.end()), (QSet<QString>{"/srv/temp", "/srv/Temp"}));
    QCOMPARE(page->List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(page->List()->topLevelItem(1)->checkState(0), Qt::Checked);
    QCOMPARE(page->List()->topLevelItem(2)->checkState(0), Qt::Checked);
    QVERIFY(!sheet->ApplyButton()->isEnabled());
    // Switching a check box is a change.
    page->List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QVERIFY(sheet->ApplyButton()->isEnabled());
    testshot::SaveShot(sheet.get(), QStringLiteral("options_exclude_rows"));
    sheet->accept();
    QStringList stored;
    for (const QString& row : rows)
        stored << QStringLiteral("1") + row; // in the list's order
    QCOMPARE(m_Ini->m_ExcludeFolder, stored);
}

void TestListPages::exclusionAddEditDelete() {
    m_Ini->m_ExcludeFolder = {"1/b", "0/d"};
    auto sheet = Sheet(OptionsSinglePage::Exclude);
    auto* page = static_cast<CProExcludePage*>(sheet->ActivePage());
    QVERIFY(!Enabled(page, CProExcludePage::IDC_EDIT));
    QVERIFY(!Enabled(page, CProExcludePage::IDC_DELETE));

    AnswerExcludeEditor(QStringLiteral("/c"));
    page->OnAdd();
    QCOMPARE(Rows(page->List()), (QStringList{"/b", "/c", "/d"}));
    QCOMPARE(page->List()->topLevelItem(1)->checkState(0), Qt::Checked);
    QVERIFY(sheet->ApplyButton()->isEnabled());

    SeenBox box;
    AnswerExcludeEditor(QStringLiteral("/d/"));
    AnswerNextBox(&box);
    page->OnAdd();
    QVERIFY(box.found);
    QCOMPARE(box.text, QStringLiteral("同じフォルダが登録されています"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(Rows(page->List()).size(), 3);

    // Editing into the same folder written otherwise changes nothing at all.
    page->List()->setCurrentItem(page->List()->topLevelItem(0));
    QVERIFY(Enabled(page, CProExcludePage::IDC_EDIT));
    QString shown;
    AnswerExcludeEditor(QStringLiteral("/b/"), &shown);
    page->OnEdit();
    QCOMPARE(shown, QStringLiteral("/b"));
    QCOMPARE(Rows(page->List()), (QStringList{"/b", "/c", "/d"}));
    // Into another row's folder: refused.
    SeenBox again;
    AnswerExcludeEditor(QStringLiteral("/c"));
    AnswerNextBox(&again);
    page->OnEdit();
    QVERIFY(again.found);
    // Into a new one: the row moves to its place, its check box kept.
    page->List()->setCurrentItem(page->List()->topLevelItem(2)); // "/d", off
    AnswerExcludeEditor(QStringLiteral("/a"));
    page->OnEdit();
    QCOMPARE(Rows(page->List()), (QStringList{"/a", "/b", "/c"}));
    QCOMPARE(page->List()->topLevelItem(0)->checkState(0), Qt::Unchecked);

    // Deleting the last row selects the new last; the only row leaves nothing.
    page->List()->setCurrentItem(page->List()->topLevelItem(2));
    page->OnDelete();
    QCOMPARE(SelectedTopLevelRow(page->List()), 1);
    page->OnDelete();
    page->OnDelete();
    QCOMPARE(page->List()->topLevelItemCount(), 0);
    QVERIFY(!Enabled(page, CProExcludePage::IDC_EDIT));
    QVERIFY(!Enabled(page, CProExcludePage::IDC_DELETE));
}

void TestListPages::exclusionDrops() {
    const QString work = m_Dir->filePath("Work");
    const QString file = MakeFile("Work/a.txt");
    const QString other = MakeFile("写真/2024/b.jpg");
    auto sheet = Sheet(OptionsSinglePage::Exclude);
    auto* page = static_cast<CProExcludePage*>(sheet->ActivePage());
    // A file stands for its folder; its folder dropped too comes once; the
    // root, a name that is gone and a folder listed already add nothing.
    page->OnDropFiles({file, work + QStringLiteral("/"), QStringLiteral("/"), m_Dir->filePath("gone")});
    QCOMPARE(Rows(page->List()), QStringList{work});
    QCOMPARE(page->List()->topLevelItem(0)->checkState(0), Qt::Checked);
    QVERIFY(sheet->ApplyButton()->isEnabled());
    QVERIFY(sheet->Apply());
    QVERIFY(!sheet->ApplyButton()->isEnabled());
    page->OnDropFiles({work});
    QVERIFY(!sheet->ApplyButton()->isEnabled());

    // A real drop, as the file manager sends it: taken as a copy although
    // the source proposed a move.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    const dropdriver::DropAnswer answer = dropdriver::DropProposingMove(page, &data);
    QVERIFY(answer.entered && answer.dropped);
    QVERIFY(answer.AllCopies());
    QCOMPARE(Rows(page->List()), (QStringList{work, QFileInfo(other).absolutePath()}));
}

void TestListPages::exclusionResetThenOk() {
    m_Ini->m_ExcludeFolder = {"1/srv", "0/opt"};
    auto sheet = Sheet(OptionsSinglePage::Exclude);
    sheet->ResetButton()->click();
    QCOMPARE(static_cast<CProExcludePage*>(sheet->ActivePage())->List()->topLevelItemCount(), 0);
    sheet->accept();
    QVERIFY(m_Ini->m_ExcludeFolder.isEmpty());
}

void TestListPages::toolLimitOfTwenty() {
    for (int i = 0; i < 18; ++i) {
        m_Ini->m_ToolTitle << QStringLiteral("tool %1").arg(i);
        m_Ini->m_ToolCommand << QStringLiteral("/usr/bin/true");
        m_Ini->m_ToolOption << QString();
    }
    const QString hex = MakeFile("Tools/hex.editor.exe");
    const QString readme = MakeFile("Tools/README");
    const QString third = MakeFile("Tools/third.sh");
    auto sheet = Sheet(OptionsSinglePage::FileTools);
    auto* page = static_cast<CProToolPage*>(sheet->ActivePage());
    QCOMPARE(sheet->Tabs()->tabText(0), QStringLiteral("ファイル外部ツール"));
    QCOMPARE(page->List()->topLevelItemCount(), 18);
    QVERIFY(Enabled(page, CProToolPage::IDC_NEW));
    // A folder and a name that is gone do not qualify; only two rows are left.
    page->OnDropFiles({m_Dir->filePath("Tools"), m_Dir->filePath("gone"), hex, readme, third});
    QCOMPARE(page->List()->topLevelItemCount(), 20);
    QCOMPARE(page->List()->topLevelItem(18)->text(0), QStringLiteral("hex.editor"));
    QCOMPARE(page->List()->topLevelItem(18)->text(1), hex);
    QCOMPARE(page->List()->topLevelItem(18)->text(2), QString());
    QCOMPARE(page->List()->topLevelItem(19)->text(0), QStringLiteral("README"));
    QVERIFY(!Enabled(page, CProToolPage::IDC_NEW));
    page->OnNew(); // refused at twenty without a dialog
    QCOMPARE(page->List()->topLevelItemCount(), 20);
    testshot::SaveShot(sheet.get(), QStringLiteral("options_tools_rows"));
    sheet->accept();
    QCOMPARE(m_Ini->m_ToolTitle.size(), 20);
    QCOMPARE(m_Ini->m_ToolCommand.size(), 20);
    QCOMPARE(m_Ini->m_ToolOption.size(), 20);
    QCOMPARE(m_Ini->m_ToolCommand.last(), readme);
}

void TestListPages::toolButtonsAndMoves() {
    m_Ini->m_ToolFolderTitle = {QStringLiteral("一つ目")};
    m_Ini->m_ToolFolderCommand = {QStringLiteral("/usr/bin/true")};
    m_Ini->m_ToolFolderOption = {QStringLiteral("-a")};
    auto sheet = Sheet(OptionsSinglePage::FolderTools);
    auto* page = static_cast<CProToolPage*>(sheet->ActivePage());
    QCOMPARE(sheet->Tabs()->tabText(0), QStringLiteral("フォルダ外部ツール"));
    QCOMPARE(page->List()->headerItem()->text(1), QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝﾊﾟｽ"));
    auto states = [&] {
        QString s;
        for (int id : {CProToolPage::IDC_NEW, CProToolPage::IDC_EDIT, CProToolPage::IDC_DELETE,
                       CProToolPage::IDC_UP, CProToolPage::IDC_DOWN})
            s += Enabled(page, id) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    QCOMPARE(states(), QStringLiteral("10000"));
    page->List()->setCurrentItem(page->List()->topLevelItem(0));
    QCOMPARE(states(), QStringLiteral("11100")); // one row: no moves

    // A new tool through the editor; an option with leading blanks stays so.
    DriveNextDialog<CToolEditDlg>([](CToolEditDlg* dlg) {
        FindControl<QLineEdit>(dlg, CToolEditDlg::IDC_TITLE)->setText(QStringLiteral("  二つ目 "));
        FindControl<CEditBrowse>(dlg, CToolEditDlg::IDC_COMMAND)->setText(QStringLiteral(" /usr/bin/env "));
        FindControl<QLineEdit>(dlg, CToolEditDlg::IDC_OPTION)->setText(QStringLiteral("  --x"));
        dlg->accept();
    });
    FindControl<QPushButton>(page, CProToolPage::IDC_NEW)->click();
    QCOMPARE(Rows(page->List()), (QStringList{"一つ目", "二つ目"}));
    QCOMPARE(page->List()->topLevelItem(1)->text(2), QStringLiteral("  --x"));

    page->List()->setCurrentItem(page->List()->topLevelItem(1));
    QCOMPARE(states(), QStringLiteral("11110"));
    page->OnUp();
    QCOMPARE(Rows(page->List()), (QStringList{"二つ目", "一つ目"}));
    QCOMPARE(SelectedTopLevelRow(page->List()), 0);
    QCOMPARE(states(), QStringLiteral("11101"));
    sheet->accept();
    QCOMPARE(m_Ini->m_ToolFolderTitle, (QStringList{"二つ目", "一つ目"}));
    QCOMPARE(m_Ini->m_ToolFolderCommand, (QStringList{"/usr/bin/env", "/usr/bin/true"}));
    QCOMPARE(m_Ini->m_ToolFolderOption, (QStringList{"  --x", "-a"}));
}

void TestListPages::toolResetEmptiesOneList() {
    m_Ini->m_ToolTitle = m_Ini->m_ToolCommand = m_Ini->m_ToolOption = {QStringLiteral("file")};
    m_Ini->m_ToolFolderTitle = m_Ini->m_ToolFolderCommand =
        m_Ini->m_ToolFolderOption = {QStringLiteral("folder")};
    auto sheet = CreateOptionsSheet(nullptr, m_Ini.get(), OPTIONS_PAGE_FOLDER_TOOLS);
    sheet->show();
    sheet->SetActivePage(OPTIONS_PAGE_FILE_TOOLS);
    sheet->SetActivePage(OPTIONS_PAGE_FOLDER_TOOLS);
    sheet->ResetButton()->click();
    QVERIFY(sheet->Apply());
    QVERIFY(m_Ini->m_ToolFolderTitle.isEmpty());
    QVERIFY(m_Ini->m_ToolFolderCommand.isEmpty());
    QVERIFY(m_Ini->m_ToolFolderOption.isEmpty());
    QCOMPARE(m_Ini->m_ToolTitle, QStringList{"file"});
}

void TestListPages::toolEditorChecks() {
    CToolEditDlg dlg;
    dlg.m_Title = QStringLiteral("   ");
    dlg.m_Command = QStringLiteral("/usr/bin/true");
    dlg.show();
    auto* title = FindControl<QLineEdit>(&dlg, CToolEditDlg::IDC_TITLE);
    auto* command = FindControl<CEditBrowse>(&dlg, CToolEditDlg::IDC_COMMAND);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("外部ツール"));
    SeenBox box;
    AnswerNextBox(&box);
    dlg.accept();
    QVERIFY(box.found);
    QCOMPARE(box.text, QStringLiteral("タイトルを設定してください。"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(title->text(), QString());
    QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(title));
    QVERIFY(dlg.isVisible());

    title->setText(QStringLiteral("t"));
    command->setText(QStringLiteral("  "));
    SeenBox second;
    AnswerNextBox(&second);
    dlg.accept();
    QCOMPARE(second.text, QStringLiteral("アプリケーションパスを設定してください。"));
    QCOMPARE(command->text(), QString());
    QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(command->lineEdit()));

    // A dropped folder is passed over; the file after it gives the path; a
    // title already typed stays, an empty one takes the file's name.
    const QString program = MakeFile("bin/my.tool.sh");
    dlg.OnDropFiles({m_Dir->filePath("bin"), program});
    QCOMPARE(command->text(), program);
    QCOMPARE(title->text(), QStringLiteral("t"));
    title->clear();
    dlg.OnDropFiles({program});
    QCOMPARE(title->text(), QStringLiteral("my.tool"));
    QCOMPARE(ToolTitleFromPath(QStringLiteral("/home/u/.profile")), QStringLiteral(".profile"));
    testshot::SaveShot(&dlg, QStringLiteral("options_tool_editor"));
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_Command, program);
}

// A program dropped on the tool page or on the tool editor is taken as a
// copy although the source proposed a move.
void TestListPages::toolDropsAreCopies() {
    const QString program = MakeFile("Tools/dropped.sh");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(program)});

    auto sheet = Sheet(OptionsSinglePage::FileTools);
    auto* page = static_cast<CProToolPage*>(sheet->ActivePage());
    dropdriver::DropAnswer answer = dropdriver::DropProposingMove(page, &data);
    QVERIFY(answer.entered && answer.dropped);
    QVERIFY(answer.AllCopies());
    QCOMPARE(Rows(page->List(), 1), QStringList{program});
    sheet->reject();

    CToolEditDlg dlg;
    dlg.show();
    answer = dropdriver::DropProposingMove(&dlg, &data);
    QVERIFY(answer.entered && answer.dropped);
    QVERIFY(answer.AllCopies());
    QCOMPARE(FindControl<CEditBrowse>(&dlg, CToolEditDlg::IDC_COMMAND)->text(), program);
    dlg.reject();
}

void TestListPages::droppedUrlsKeepTheirBytes() {
    // A name that is not valid UTF-8 comes back in the lossless form.
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file:///tmp/a%FFb"), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/日本 語"))});
    const QStringList paths = DroppedLocalPaths(&data);
    QCOMPARE(paths.size(), 2);
    QCOMPARE(paths[0], QStringLiteral("/tmp/a") + QChar(0xDCFF) + QStringLiteral("b"));
    QCOMPARE(paths[1], QStringLiteral("/tmp/日本 語"));
}

QTEST_MAIN(TestListPages)
#include "tst_ListPages.moc"
