// The main window's export commands over a real analysed folder: when each
// is enabled, the spreadsheet export through its save dialog to the workbook
// and the question whether to open it (with the desktop's application), the
// text export through its options dialog and save dialog in both file types,
// the refusal without columns, a cancelled dialog and a failed write.
#include "app/MainFrame.h"
#include "export/ui/FolderFileDlg.h"
#include "framework/CommandRouter.h"
#include "framework/DesktopOpen.h"
#include "model/IniData.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "support/DialogDriver.h"
#include "support/FileSizeLimit.h"
#include "support/MainFrameHarness.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/XlsxReader.h"
#include "views/DirTreeView.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

using namespace dialogdriver;

namespace {

// Where QDesktopServices::openUrl would have gone.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void record(const QUrl& url) { urls.append(url); }
};

void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// Answers the next message box with the button of role `answer` after
// recording what it shows (a picture of it under name, when asked).
void AnswerNextBoxWith(SeenBox* seen, QMessageBox::StandardButton answer, const QString& shot = {}) {
    WhenModal<QMessageBox>(
        [seen, answer, shot](QMessageBox* box) {
            seen->text = box->text();
            seen->icon = box->icon();
            if (!shot.isEmpty())
                testshot::SaveShot(box, shot);
            if (QAbstractButton* b = box->button(answer))
                b->click();
            else
                box->buttons().first()->click();
        },
        &seen->found);
}

// Answers the save dialog with the file type at filter and the name name in
// folder (a picture of it under shot, when asked).
void AnswerSaveDialog(SeenPicker* seen, const QString& folder, const QString& name, int filter = 0,
                      QStringList* filters = nullptr, const QString& shot = {}) {
    WhenModal<QFileDialog>(
        [=](QFileDialog* dialog) {
            if (!shot.isEmpty())
                testshot::SaveShot(dialog, shot);
            seen->startFolder = dialog->directory().absolutePath();
            seen->title = dialog->windowTitle();
            if (filters)
                *filters = dialog->nameFilters();
            dialog->selectNameFilter(dialog->nameFilters().value(filter));
            emit dialog->filterSelected(dialog->nameFilters().value(filter));
            ChooseFile(dialog, folder, name);
            static_cast<QDialog*>(dialog)->accept();
        },
        &seen->found);
}

} // namespace

class TestMainFrameExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void commandsAreEnabledOnTheAnalysisSideWithATreeSelection();
    void excelExportWritesTheWorkbookAndOffersToOpenIt();
    void excelExportWithoutColumnsOrCancelledWritesNothing();
    void failedExcelExportSaysWhyAndAsksNothing();
    void aWorkbookNothingOpensIsSaidSo();
    void textExportWritesCommaOrTabSeparatedFiles();

private:
    void Analyze();
    bool Execute(unsigned id) { return m_Frame->Router()->Execute(id); }
    QString Out(const QString& name) const { return m_Dir->filePath(QStringLiteral("out/") + name); }

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CVelmorakApp> m_App;
    CMainFrame* m_Frame = nullptr;
    QString m_Path;
    UrlRecorder m_Opened;
};

void TestMainFrameExport::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "record");
}

void TestMainFrameExport::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestMainFrameExport::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    testenv::UseHome(m_Dir->path());
    m_Path = m_Dir->path() + QStringLiteral("/解析対象");
    WriteFile(m_Path + QStringLiteral("/a.txt"), 1000);
    WriteFile(m_Path + QStringLiteral("/b.txt"), 400);
    WriteFile(m_Path + QStringLiteral("/写真/b.jpg"), 3000);
    WriteFile(m_Path + QStringLiteral("/docs/d.log"), 700);
    QVERIFY(QDir().mkpath(Out(QString())));
    m_Opened.urls.clear();
    g_TextExportFolderMode = 1;
    g_TextExportLevels = 0;
    m_Ini = mainframe::MakeSettings();
    QVERIFY(mainframe::ShowMainFrame(m_Ini.get(), m_Dir->path() + QStringLiteral("/run"), QSize(1000, 650),
                                     m_App, m_Frame, true));
}

void TestMainFrameExport::cleanup() {
    mainframe::CloseMainFrame(m_Frame, m_App, m_Ini);
    m_Dir.reset();
}

void TestMainFrameExport::Analyze() {
    m_Frame->StartAnalysis(m_Path, -1, -1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_Frame->m_Mode, int(MODE_ANALYZED), 60000);
    QVERIFY(m_Frame->TreeView()->GetSelectedFolder());
}

void TestMainFrameExport::commandsAreEnabledOnTheAnalysisSideWithATreeSelection() {
    CCommandRouter* router = m_Frame->Router();
    QVERIFY(!router->IsCommandEnabled(ID_FILE_EXPORT_EXCEL));
    QVERIFY(!router->IsCommandEnabled(ID_FILE_EXPORT_TEXT));
    Analyze();
    struct Row {
        int mode;
        bool excel, text;
    };
    // Without a comparison the compare tree selects no pair: the compare
    // side has neither export (and never the text export).
    const Row rows[] = {{MODE_ANALYZED, true, true},           {MODE_OPENED, true, true},
                        {MODE_COMPARE_ANALYZED, false, false}, {MODE_COMPARE_OPENED, false, false},
                        {MODE_COMPARE_RESULT, false, false},   {MODE_OPENED, true, true}};
    for (const Row& r : rows) {
        m_Frame->SetMode(r.mode);
        const QByteArray where = QByteArray::number(r.mode);
        QVERIFY2(router->IsCommandEnabled(ID_FILE_EXPORT_EXCEL) == r.excel, where);
        QVERIFY2(router->IsCommandEnabled(ID_FILE_EXPORT_TEXT) == r.text, where);
    }
    // A disabled command does nothing, also from its key or button.
    m_Frame->SetMode(MODE_COMPARE_ANALYZED);
    QVERIFY(!Execute(ID_FILE_EXPORT_EXCEL));
    m_Frame->SetMode(MODE_ANALYZED);
    m_Frame->ClearAnalysis();
    QCOMPARE(m_Frame->m_Mode, int(MODE_NONE));
    QVERIFY(!router->IsCommandEnabled(ID_FILE_EXPORT_EXCEL));
    QVERIFY(!router->IsCommandEnabled(ID_FILE_EXPORT_TEXT));
}

void TestMainFrameExport::excelExportWritesTheWorkbookAndOffersToOpenIt() {
    Analyze();
    m_Ini->m_EXCEL = m_Dir->path() + QStringLiteral("/"); // where the dialog starts
    SeenPicker picker;
    QStringList filters;
    SeenBox question;
    AnswerSaveDialog(&picker, Out(QString()), QStringLiteral("一覧"), 0, &filters,
                     QStringLiteral("export_save_dialog"));
    AnswerNextBoxWith(&question, QMessageBox::Yes, QStringLiteral("export_open_question"));
    QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    QVERIFY(picker.found);
    QCOMPARE(picker.startFolder, m_Dir->path());
    QCOMPARE(picker.title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(filters, QStringList{QStringLiteral("Excel(*.xlsx)")});
    QTRY_VERIFY(question.found);
    QCOMPARE(question.text, LoadResString(157));
    QCOMPARE(question.icon, QMessageBox::Question);
    // The extension was added to the name typed; the folder is remembered.
    const QString path = Out(QStringLiteral("一覧.xlsx"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(m_Ini->m_EXCEL, Out(QString()));
    QCOMPARE(m_Opened.urls, QList<QUrl>{LocalFileUrl(path)});
    // The workbook holds the lists of the top folder the tree selects.
    const xlsxtest::Book book = xlsxtest::ReadBook(platform::QStringToName(path));
    QVERIFY(book.ok);
    QCOMPARE(book.sheets.size(), size_t(2));
    QCOMPARE(book.sheets[0].name, QStringLiteral("フォルダ"));
    QCOMPARE(book.sheets[1].name, QStringLiteral("ファイル"));
    const xlsxtest::Cell* docs = xlsxtest::Book::At(book.sheets[0], QStringLiteral("A2"));
    QVERIFY(docs);
    QCOMPARE(docs->value, m_Path + QStringLiteral("/docs"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[0], QStringLiteral("A4"))->value, QStringLiteral("<Files>"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[1], QStringLiteral("A2"))->value, QStringLiteral("a.txt"));
    QCOMPARE(xlsxtest::Book::At(book.sheets[1], QStringLiteral("E2"))->value, QStringLiteral("1000"));
}

void TestMainFrameExport::excelExportWithoutColumnsOrCancelledWritesNothing() {
    Analyze();
    const QString before = m_Ini->m_EXCEL;
    // A cancelled save dialog: no file, the folder unchanged, no question.
    SeenPicker cancelled;
    AnswerNextFileDialog(&cancelled, QString());
    QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    QVERIFY(cancelled.found);
    QCOMPARE(m_Ini->m_EXCEL, before);
    QVERIFY(QDir(Out(QString())).isEmpty());

    // No column in either layout: the notice, and no dialog at all.
    for (CExportData& d : m_Ini->m_Option3Folder)
        d.m_Enable = 0;
    for (CExportData& d : m_Ini->m_Option3File)
        d.m_Enable = 0;
    SeenBox notice;
    AnswerNextBox(&notice);
    QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    QVERIFY(notice.found);
    QCOMPARE(notice.text, LoadResString(262));
    QCOMPARE(notice.icon, QMessageBox::Warning);
    // The file layout alone is enough, and only its sheet is written.
    m_Ini->m_Option3File[0].m_Enable = 1;
    SeenPicker picker;
    SeenBox question;
    AnswerSaveDialog(&picker, Out(QString()), QStringLiteral("files.xlsx"));
    AnswerNextBoxWith(&question, QMessageBox::No);
    QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(question.found);
    QVERIFY(m_Opened.urls.isEmpty());
    const xlsxtest::Book book =
        xlsxtest::ReadBook(platform::QStringToName(Out(QStringLiteral("files.xlsx"))));
    QCOMPARE(book.sheets.size(), size_t(1));
    QCOMPARE(book.sheets[0].name, QStringLiteral("ファイル"));
}

void TestMainFrameExport::failedExcelExportSaysWhyAndAsksNothing() {
    Analyze();
    SeenPicker picker;
    SeenBox failure;
    AnswerSaveDialog(&picker, Out(QString()), QStringLiteral("big.xlsx"));
    AnswerNextBoxWith(&failure, QMessageBox::Ok);
    {
        FileSizeLimit tiny(2000); // smaller than any workbook
        QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    }
    QTRY_VERIFY(failure.found);
    QCOMPARE(failure.icon, QMessageBox::Critical);
    QCOMPARE(failure.text,
             LoadResString(227) + QStringLiteral("\n") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    QVERIFY(m_Opened.urls.isEmpty());
    QVERIFY(QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The folder chosen is remembered all the same.
    QCOMPARE(m_Ini->m_EXCEL, Out(QString()));
}

// はい to the open question with nothing on this desktop to open the
// workbook (no handler, and the offscreen platform opens nothing) says so.
void TestMainFrameExport::aWorkbookNothingOpensIsSaidSo() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const auto restore =
        qScopeGuard([this] { QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "record"); });
    Analyze();
    SeenPicker picker;
    SeenBox question, nothing;
    AnswerSaveDialog(&picker, Out(QString()), QStringLiteral("一覧"));
    WhenModal<QMessageBox>(
        [&nothing](QMessageBox* box) {
            // The next box comes while this one's answer runs.
            AnswerNextBoxWith(&nothing, QMessageBox::Ok);
            box->button(QMessageBox::Yes)->click();
        },
        &question.found);
    QVERIFY(Execute(ID_FILE_EXPORT_EXCEL));
    QTRY_VERIFY(question.found);
    QTRY_VERIFY(nothing.found);
    QCOMPARE(
        nothing.text,
        QStringLiteral("[%1]を開くアプリケーションがありません。").arg(Out(QStringLiteral("一覧.xlsx"))));
    QCOMPARE(nothing.icon, QMessageBox::Critical);
}

void TestMainFrameExport::textExportWritesCommaOrTabSeparatedFiles() {
    Analyze();
    m_Ini->m_TEXTCODE = 4 | 1 << 4; // UTF-8 without a mark, LF
    struct Case {
        int folderMode;
        int filter;
        QString typed, file;
        QByteArray first, second;
    };
    const Case cases[] = {
        {1, 0, QStringLiteral("folders"), QStringLiteral("folders.csv"), "フォルダ,サイズ",
         "\"" + (m_Path + QStringLiteral("/docs")).toUtf8() + "\",700 Bytes"},
        {0, 1, QStringLiteral("files"), QStringLiteral("files.txt"), "ファイル\tサイズ",
         "\"a.txt\"\t1000 Bytes"},
    };
    for (const Case& c : cases) {
        bool optionsShown = false;
        DriveNextDialog<CFolderFile>(
            [&c](CFolderFile* dlg) {
                dlg->findChild<QRadioButton*>(c.folderMode ? QStringLiteral("id1092")
                                                           : QStringLiteral("id1093"))
                    ->setChecked(true);
                dlg->findChild<QSpinBox*>(QStringLiteral("id1111"))->setValue(1);
                dlg->accept();
            },
            &optionsShown);
        SeenPicker picker;
        QStringList filters;
        SeenBox done;
        WhenModal<QFileDialog>(
            [&](QFileDialog* dialog) {
                picker.found = true;
                filters = dialog->nameFilters();
                dialog->selectNameFilter(filters.value(c.filter));
                emit dialog->filterSelected(filters.value(c.filter));
                ChooseFile(dialog, Out(QString()), c.typed);
                AnswerNextBox(&done); // after the dialog: the notice
                static_cast<QDialog*>(dialog)->accept();
            },
            nullptr);
        QVERIFY(Execute(ID_FILE_EXPORT_TEXT));
        QVERIFY(optionsShown);
        QVERIFY(picker.found);
        QCOMPARE(filters,
                 (QStringList{QStringLiteral("カンマ区切り(*.csv)"), QStringLiteral("タブ区切り(*.txt)")}));
        QTRY_VERIFY(done.found);
        QCOMPARE(done.text, LoadResString(158));
        QCOMPARE(done.icon, QMessageBox::Information);
        QFile f(Out(c.file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.size() >= 2);
        QVERIFY2(lines[0].startsWith(c.first), lines[0].constData());
        QVERIFY2(lines[1].startsWith(c.second), lines[1].constData());
        QCOMPARE(m_Ini->m_TEXT, Out(QString()));
        // The text export never offers to open its file.
        QVERIFY(m_Opened.urls.isEmpty());
    }
    // The options dialog cancelled: no save dialog, nothing written.
    DriveNextDialog<CFolderFile>([](CFolderFile* dlg) { dlg->reject(); });
    const QString before = m_Ini->m_TEXT;
    QVERIFY(Execute(ID_FILE_EXPORT_TEXT));
    QCOMPARE(m_Ini->m_TEXT, before);
    QCOMPARE(QDir(Out(QString())).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(TestMainFrameExport)
#include "tst_MainFrameExport.moc"
