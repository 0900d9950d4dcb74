// The options sheet and its general, display, compare and export pages: the
// sheet's pages and buttons (a picture of every page when VELMORAK_SHOTS is
// set), reset then OK giving the defaults, only shown pages applying, Cancel,
// the settings file written by every apply (and a write that fails said so),
// one settings notice per apply, the refused save folder, the general page's
// enabled states, the display page's radios, count and colours, the colour
// samples as drawn, the compare page's colours, and the export page's
// layouts and TEXTCODE packing.
#include "support/DacOverride.h"
#include "support/DialogDriver.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/WindowTexts.h"
#include "support/WindowsWords.h"

#include "export/ExportKinds.h"
#include "export/ui/ExcelEditDlg.h"
#include "framework/DialogControls.h"
#include "framework/EditBrowse.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "options/ColorSample.h"
#include "options/OptionsSheet.h"
#include "options/ProCompPage.h"
#include "options/ProDispPage.h"
#include "options/ProExcelPage.h"
#include "options/ProGeneralPage.h"
#include "options/PropertySheetEx2.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <ctime>

using namespace dialogdriver;

namespace {

// Counts the settings notices it receives.
class NoticeCounter : public QObject {
public:
    // The handler is mapped in the constructor, so the counter is ready as soon as it exists. It
    // goes up by one for each message it receives and ignores the parameters, so a test can tell
    // one notice from two.
    NoticeCounter() {
        MapMessage(this, UWM_SETTINGS_CHANGED, [this](WPARAM, LPARAM) {
            ++m_Count;
            return LRESULT(0);
        });
    }
    int m_Count = 0;
};

// Looks a child control up by its numeric id and casts it to the wanted widget type. When the
// lookup gives null, the id is logged first, so the test output tells which control was expected;
// the null is still returned.
template <class W> W* Control(QWidget* page, int id) {
    W* w = FindControl<W>(page, id);
    if (!w)
        qWarning("control %d not found", id);
    return w;
}

// Goes through click() instead of setChecked() so that the page sees the same clicked signal a
// user would cause. Because a click toggles, it is made only when the state differs from the
// wanted one. Qt ignores click() on a disabled box, so the box has to be enabled at that moment.
void Check(QWidget* page, int id, bool on) {
    QCheckBox* box = Control<QCheckBox>(page, id);
    if (box->isChecked() != on)
        box->click();
}

// The settings file as written, read back into an object of its own.
bool ReadBack(CIniData& into) {
    // Reads the file from disk instead of asking the live settings object, so a test can tell a
    // value that was really written from one that was only changed in memory. The result is false
    // when the file cannot be opened, otherwise whatever the parser returns.
    QFile file(CIniData::GetIniFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return into.LoadFromBytes(file.readAll());
}

// Every option every page edits differs from its default.
void SetNonDefaults(CIniData& ini, const QString& savePath) {
    ini.m_Startup = 2;
    ini.m_DoubleStart = 0;
    ini.m_NoJunkPoint = 0;
    ini.m_Owner = ini.m_NoEmptyFolder = ini.m_RemainTime = 1;
    ini.m_Parallel = ini.m_ParallelComp = ini.m_AnalyzeDone = ini.m_AnalyzeDoneSave = 1;
    ini.m_ExplorerTree = 0;
    ini.m_AnalyCount = 7;
    ini.m_AnalySum = ini.m_CopyHeader = ini.m_CopyFullPath = 1;
    ini.m_DeleteRecycle = 3;
    ini.m_Drive = ini.m_Comment = 0;
    ini.m_SavePath = savePath;
    ini.m_FigureEnd = 0;
    ini.m_FolderTreeInfo = 4;
    ini.m_DefIcon = 1;
    ini.m_RnkInfoCount = ini.m_DirRnkInfoCount = 42;
    ini.m_DefaultSort = 1;
    ini.m_EmptySubFolder = 1;
    ini.m_TotalLine = 0;
    ini.m_UpSelected = ini.m_Tooltip = 1;
    // Each entry gets a value of its own, so a mixed-up index shows in a comparison: m_ColGraph[6]
    // becomes 0x102030 + 6 = 0x102036, the number onlyShownPagesApply looks for later.
    for (size_t i = 0; i < 10; ++i) {
        ini.m_ColGraph[i] = int(0x102030 + i);
        ini.m_ColFrame[i] = int(0x405060 + i);
    }
    ini.m_ColCompInc = ini.m_ColCompDec = ini.m_ColComp2Back = 0x123456;
    for (int kind = 0; kind < EXPKIND_COUNT; ++kind) {
        // The struct is a local value, but its members are pointers, so the writes below go
        // through them and not into the struct. A column set or the fixed setting may be null for
        // a kind, hence the tests; m_Line is written only together with m_Fixed.
        CExportKindSettings s = GetExportKindSettings(ini, kind);
        for (std::vector<CExportData>* set : {s.m_Excel, s.m_Text})
            if (set)
                for (CExportData& column : *set) {
                    column.m_Enable = 0;
                    column.m_Title = QStringLiteral("x");
                }
        if (s.m_Fixed) {
            *s.m_Fixed = 3;
            *s.m_Line = 0;
        }
    }
    // In the packing that the textCodePacking rows show, 0x24 is encoding 4 (UTF-8N) plus newline
    // 2 (CR) times 16.
    ini.m_TEXTCODE = 0x24;
    ini.m_ToolTitle = ini.m_ToolCommand = ini.m_ToolOption = {QStringLiteral("t")};
    ini.m_ToolFolderTitle = ini.m_ToolFolderCommand = ini.m_ToolFolderOption = {QStringLiteral("f")};
    ini.m_ExcludeFolder = {QStringLiteral("1/srv")};
}

// Compares position by position, so the same columns in another order count as different. The
// sizes are compared first, which keeps b[i] in range. Id, enabled state and title are what the
// comparison covers.
bool SameColumns(const std::vector<CExportData>& a, const std::vector<CExportData>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_Id != b[i].m_Id || a[i].m_Enable != b[i].m_Enable || a[i].m_Title != b[i].m_Title)
            return false;
    return true;
}

// The pixels of a row of a sample drawn at size that have colour.
int CountInRow(CColorSample& sample, QSize size, int y, QColor colour) {
    // grab() renders the widget into a pixmap without it being on screen, so the sample needs no
    // window. The comparison is exact: a pixel blended between two colours is not counted for
    // either.
    sample.resize(size);
    const QImage image = sample.grab().toImage();
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

} // namespace

// Test fixture for the sheet working on a settings object directly, without a main window. Qt Test
// runs init and cleanup around each test function and each data row, so changes made to m_Ini or
// to the settings file by one case do not reach the next. A test typically changes m_Ini, opens a
// sheet on it through Sheet(), works the controls, and then looks at m_Ini or at the file.
class TestOptionsSheet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sheetPagesAndButtons();
    void pagesNameLinuxThings();
    void resetThenOkGivesTheDefaults();
    void onlyShownPagesApply();
    void cancelAfterApplyKeepsTheApply();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void oneNoticePerApply();
    void missingSaveFolderIsRefused();
    void generalPageStates();
    void displayPageRadiosAndCount();
    void displayPageColours();
    void colourSamplesAsDrawn();
    void comparePageColours();
    void exportLayoutsAreEditedOnCopies();
    void textCodePacking_data();
    void textCodePacking();

private:
    // Opens a sheet on m_Ini with the given page in front. The caller owns it; the tests keep it
    // in a local, so it is gone before cleanup deletes the settings object it was given.
    std::unique_ptr<CPropertySheetEx2> Sheet(int startPage = 0);

    std::unique_ptr<QTemporaryDir> m_Dir;
    std::unique_ptr<QObject> m_App;
    std::unique_ptr<CIniData> m_Ini;
};

void TestOptionsSheet::init() {
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
    // The home is moved into the temporary folder before the settings object is made, so that the
    // settings path used by the tests lies there. Tests start from the defaults and then overwrite
    // the values they care about.
    testenv::UseHome(m_Dir->path());
    // With an owner the settings object writes its file, as the program's does.
    m_App = std::make_unique<QObject>();
    m_Ini = std::make_unique<CIniData>(m_App.get());
    m_Ini->SetDefaults();
}

void TestOptionsSheet::cleanup() {
    // Taken down in the reverse of the order in init: the settings object was given m_App's
    // pointer, so it goes before m_App, and the folder that serves as home is removed last.
    m_Ini.reset();
    m_App.reset();
    m_Dir.reset();
}

std::unique_ptr<CPropertySheetEx2> TestOptionsSheet::Sheet(int startPage) {
    // The sheet has no parent and is shown with show(), not exec(), so the call returns and the
    // test can drive it step by step. After accept() or reject() it is only hidden, and its state
    // can still be read.
    auto sheet = CreateOptionsSheet(nullptr, m_Ini.get(), startPage);
    sheet->show();
    return sheet;
}

void TestOptionsSheet::sheetPagesAndButtons() {
    auto sheet = Sheet();
    QCOMPARE(sheet->windowTitle(), QStringLiteral("オプション"));
    QStringList tabs;
    for (int i = 0; i < sheet->Tabs()->count(); ++i)
        tabs << sheet->Tabs()->tabText(i);
    QCOMPARE(tabs, (QStringList{"全般", "表示", "比較", "エクスポート", "フォルダ外部ツール",
                                "ファイル外部ツール", "除外フォルダ"}));
    // The bottom row, left to right.
    QStringList buttons;
    // Starting at -1 lets the first button stand at x = 0. Each later button must lie strictly
    // further right than the one before, which fixes the order OK, Cancel, Reset, Apply without
    // fixing exact positions.
    int lastX = -1;
    for (int id : {int(IDOK), int(IDCANCEL), int(CPropertySheetEx2::IDC_RESET),
                   int(CPropertySheetEx2::ID_APPLY_NOW)}) {
        auto* b = FindControl<QPushButton>(sheet.get(), id);
        QVERIFY(b && b->isVisible());
        QVERIFY(b->x() > lastX);
        lastX = b->x();
        buttons << b->text();
    }
    QCOMPARE(buttons, (QStringList{"OK", "キャンセル", "&初期化", "適用(&A)"}));
    QCOMPARE(sheet->ResetButton()->toolTip(), QStringLiteral("表示されているタブの設定を初期化します。"));
    for (int i = 0; i < sheet->PageCount(); ++i) {
        // A page is initialised when it is first brought to the front, so each one has to be
        // activated before its controls and its size can be checked.
        sheet->SetActivePage(i);
        QVERIFY(sheet->Page(i)->IsInitialized());
        // Every page has the room its controls need: none is squeezed.
        const QSize size = sheet->Page(i)->size(), needed = sheet->Page(i)->minimumSizeHint();
        QVERIFY2(size.width() >= needed.width() && size.height() >= needed.height(),
                 qPrintable(sheet->Tabs()->tabText(i)));
        testshot::SaveShot(sheet.get(), QStringLiteral("options_page%1").arg(i));
    }
}

// No page names Windows things; the note under the save folder names the
// folder the results really go to while it is empty.
void TestOptionsSheet::pagesNameLinuxThings() {
    auto sheet = Sheet();
    QStringList texts;
    for (int i = 0; i < sheet->PageCount(); ++i) {
        // Texts are collected after each page change, so that the page's controls have been set up
        // by then. Texts of the sheet itself turn up once per round, which does no harm to the
        // searches below.
        sheet->SetActivePage(i);
        texts << windowtexts::Texts(sheet.get());
    }
    const QStringList offending = windowswords::Offending(texts);
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(u'\n')));
    // The default save path is empty here, so the note has to name the fallback folder. It is
    // built from the temporary home, which proves that the path is worked out at run time.
    const QString note = QStringLiteral("未設定の場合は、%1/velmorak/historyになります。").arg(m_Dir->path());
    QVERIFY2(texts.contains(note), qPrintable(note));
    QVERIFY(texts.contains(QStringLiteral("所有者を取得する（所有者を記録するファイルシステムのみ有効）")));
}

void TestOptionsSheet::resetThenOkGivesTheDefaults() {
    const QString savePath = m_Dir->filePath("results");
    // The folder has to exist: the general page refuses a missing save folder, and accept() would
    // then show a message box and leave the sheet open.
    QVERIFY(QDir().mkpath(savePath));
    SetNonDefaults(*m_Ini, savePath);
    auto sheet = Sheet();
    // Reset works on the visible tab alone, and a page that was never shown is not applied. Both
    // the activation and the click are therefore needed for each page.
    for (int i = 0; i < sheet->PageCount(); ++i) {
        sheet->SetActivePage(i);
        sheet->ResetButton()->click();
    }
    sheet->accept();
    QVERIFY(!sheet->isVisible());

    // Built without an owner, these two objects serve only for comparison. Comparing the
    // serialised bytes covers whatever the settings file holds, including values that no page
    // edits, so a stray change elsewhere fails as well.
    CIniData defaults(nullptr);
    defaults.SetDefaults();
    defaults.m_SavePath = savePath; // the one setting reset leaves alone
    // Written to the file at once, and read back the same.
    CIniData file(nullptr);
    QVERIFY(ReadBack(file));
    for (const CIniData* ini : {m_Ini.get(), &file}) {
        QCOMPARE(ini->SaveToBytes(), defaults.SaveToBytes());
    }
}

void TestOptionsSheet::onlyShownPagesApply() {
    SetNonDefaults(*m_Ini, QString());
    auto sheet = Sheet(OPTIONS_PAGE_DISPLAY);
    QVERIFY(!sheet->Page(OPTIONS_PAGE_GENERAL)->IsInitialized());
    QVERIFY(!sheet->ApplyButton()->isEnabled());
    sheet->ResetButton()->click();
    QVERIFY(sheet->ApplyButton()->isEnabled());
    QVERIFY(sheet->Apply());
    QVERIFY(!sheet->ApplyButton()->isEnabled());
    // The display page was shown and reset, so its values went from 4 to 1 and from 0x102030 to
    // 0x00FF00. Those of pages that were never opened still hold what SetNonDefaults put in.
    QCOMPARE(m_Ini->m_FolderTreeInfo, 1);
    QCOMPARE(m_Ini->m_ColGraph[0], 0x00FF00);
    QCOMPARE(m_Ini->m_ColGraph[6], 0x102036); // the compare page's, not shown
    QCOMPARE(m_Ini->m_Startup, 2);
    QCOMPARE(m_Ini->m_ToolTitle, QStringList{"t"});
    QCOMPARE(m_Ini->m_ExcludeFolder, QStringList{"1/srv"});
}

void TestOptionsSheet::cancelAfterApplyKeepsTheApply() {
    auto sheet = Sheet(OPTIONS_PAGE_DISPLAY);
    Check(sheet->ActivePage(), CProDispPage::IDC_DEF_ICON, true);
    QVERIFY(sheet->Apply());
    // From here on the changes are pending in the page only. The reset also puts the icon box back
    // to its default, so a Cancel that applied anything would turn m_DefIcon back to 0.
    Check(sheet->ActivePage(), CProDispPage::IDC_TOOLTIP, true);
    sheet->ResetButton()->click();
    sheet->SetActivePage(OPTIONS_PAGE_EXPORT);
    sheet->reject();
    QCOMPARE(m_Ini->m_DefIcon, 1);
    QCOMPARE(m_Ini->m_Tooltip, 0);
    // The sheet keeps the number of the page in front when it was closed, also after Cancel. The
    // main window uses this to open on the same page next time.
    QCOMPARE(sheet->m_ActivePage, int(OPTIONS_PAGE_EXPORT));
    CIniData file(nullptr);
    QVERIFY(ReadBack(file));
    QCOMPARE(file.m_DefIcon, 1);
}

void TestOptionsSheet::failedWriteIsReported_data() {
    QTest::addColumn<bool>("readOnly");
    // A folder where the file should go: the rename over it fails.
    QTest::newRow("a folder in its place") << false;
    // A file the user made read-only in a folder that is not: left as it is.
    QTest::newRow("a read-only file") << true;
}

void TestOptionsSheet::failedWriteIsReported() {
    QFETCH(bool, readOnly);
    const QString path = CIniData::GetIniFilePath();
    QByteArray before;
    if (readOnly) {
        // The file has to exist before it can be made read-only. Its bytes are kept so that the
        // end of the test can show that the failed write left them untouched.
        QVERIFY(m_Ini->Save());
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        before = file.readAll();
    } else {
        // mkpath makes a directory at the very path of the settings file, so no file can be put
        // there.
        QVERIFY(QDir().mkpath(path));
    }
    const dac::ScopedWithout without; // root may write a read-only file: this thread may not
    if (!without.Dropped())
        QSKIP("this thread could not give up CAP_DAC_OVERRIDE, so no file is read-only to it");
    auto sheet = Sheet(OPTIONS_PAGE_DISPLAY);
    Check(sheet->ActivePage(), CProDispPage::IDC_DEF_ICON, true);
    // The answer is set up before Apply because the message box is modal: Apply does not return
    // until the box has been closed.
    SeenBox box;
    AnswerNextBox(&box);
    // Apply succeeds although the write fails. A false result is kept for a page that refuses its
    // input; here the new value is in effect in memory and the box tells the user that it was not
    // saved.
    QVERIFY(sheet->Apply());
    QVERIFY(box.found);
    QCOMPARE(box.icon, QMessageBox::Critical);
    // Only the beginning is compared, so the message may go on after these two sentences.
    QVERIFY2(box.text.startsWith(
                 QStringLiteral(
                     "設定ファイル[%1]に書き込めませんでした。\n設定の変更はファイルに保存されていません。")
                     .arg(path)),
             qPrintable(box.text));
    QCOMPARE(m_Ini->m_DefIcon, 1); // the change stays in effect
    if (readOnly) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!(QFileInfo(path).permissions() & QFileDevice::WriteOwner));
    }
}

void TestOptionsSheet::oneNoticePerApply() {
    // Declared before the sheet and so destroyed after it, which keeps m_NotifyWindow valid for as
    // long as the sheet lives.
    NoticeCounter counter;
    auto sheet = Sheet(OPTIONS_PAGE_GENERAL);
    sheet->m_NotifyWindow = &counter;
    QVERIFY(sheet->Apply());
    QCOMPARE(counter.m_Count, 0); // the general page's settings are read where used
    // By the next Apply three pages have been shown, general, display and compare, and all three
    // are applied. The count still rises from 0 to 1 only, so the sheet gathers the requests and
    // sends the notice once.
    sheet->SetActivePage(OPTIONS_PAGE_DISPLAY);
    sheet->SetActivePage(OPTIONS_PAGE_COMPARE);
    QVERIFY(sheet->Apply());
    QCOMPARE(counter.m_Count, 1); // two pages asked, one notice
    sheet->accept();
    QCOMPARE(counter.m_Count, 2); // OK applies again, unchanged or not
}

void TestOptionsSheet::missingSaveFolderIsRefused() {
    // Opening on the display page and going back to it before the attempts leaves the faulty page
    // in the background. The refusal then has to bring the general page forward again, which the
    // ActivePage check below proves.
    auto sheet = Sheet(OPTIONS_PAGE_DISPLAY);
    sheet->SetActivePage(OPTIONS_PAGE_GENERAL);
    QWidget* page = sheet->ActivePage();
    auto* edit = Control<CEditBrowse>(page, CProGeneralPage::IDC_SAVE_PATH);
    const QString missing = m_Dir->filePath("nowhere");
    // The blanks around the path are deliberate: the message must name the trimmed path.
    edit->setText(QStringLiteral("  ") + missing + QStringLiteral(" "));
    Check(page, CProGeneralPage::IDC_OWNER, true);
    sheet->SetActivePage(OPTIONS_PAGE_DISPLAY);
    Check(sheet->ActivePage(), CProDispPage::IDC_DEF_ICON, true);

    // The first round uses OK and the second Apply. Both must be refused alike, with the sheet
    // open, the focus in the path field and its whole text selected. m_Owner staying 0 shows that
    // the folder is checked before any value of its own page is stored.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SeenBox box;
        AnswerNextBox(&box);
        if (attempt == 0)
            sheet->accept();
        else
            QVERIFY(!sheet->Apply());
        QVERIFY(box.found);
        QCOMPARE(box.text, QStringLiteral("指定されたフォルダ(%1)が存在しません。").arg(missing));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->ActivePage(), page);
        QCOMPARE(sheet->focusWidget(), static_cast<QWidget*>(edit->lineEdit()));
        QCOMPARE(edit->lineEdit()->selectedText(), edit->text());
        QCOMPARE(m_Ini->m_Owner, 0);
        QCOMPARE(m_Ini->m_DefIcon, 0); // nothing after it was applied either
    }
    // Blanks alone stand for the default history folder.
    edit->setText(QStringLiteral("   "));
    QVERIFY(sheet->Apply());
    QCOMPARE(m_Ini->m_SavePath, QString());
    QCOMPARE(m_Ini->m_Owner, 1);
}

void TestOptionsSheet::generalPageStates() {
    // The value carries two flags: 1 for the recycle box and 2 for the no-delete box, so 3 ticks
    // both. No-delete greys the recycle box but leaves its tick, and once no-delete is cleared, 3
    // - 2 = 1 is stored.
    m_Ini->m_DeleteRecycle = 3;
    m_Ini->m_AnalyCount = 0;
    auto sheet = Sheet(OPTIONS_PAGE_GENERAL);
    QWidget* page = sheet->ActivePage();
    // Shown once, the page counts as changed (its save folder was put in).
    QVERIFY(sheet->ApplyButton()->isEnabled());
    QVERIFY(Control<QCheckBox>(page, CProGeneralPage::IDC_NO_DELETE)->isChecked());
    auto* recycle = Control<QCheckBox>(page, CProGeneralPage::IDC_RECYCLE);
    QVERIFY(recycle->isChecked());
    QVERIFY(!recycle->isEnabled());
    auto* summary = Control<QCheckBox>(page, CProGeneralPage::IDC_SUMMARY);
    // The summary box depends on the level: at 0 it is disabled, and raising the level to 1
    // enables it at once, without an Apply.
    QVERIFY(!summary->isEnabled());
    auto* level = Control<QSpinBox>(page, CProGeneralPage::IDC_LEVEL);
    level->setValue(1);
    QVERIFY(summary->isEnabled());
    Check(page, CProGeneralPage::IDC_NO_DELETE, false);
    QVERIFY(recycle->isEnabled());
    Control<QRadioButton>(page, CProGeneralPage::IDC_STARTUP_DRIVE)->click();
    QVERIFY(sheet->Apply());
    QCOMPARE(m_Ini->m_DeleteRecycle, 1);
    QCOMPARE(m_Ini->m_AnalyCount, 1);
    QCOMPARE(m_Ini->m_Startup, 1);
}

void TestOptionsSheet::displayPageRadiosAndCount() {
    m_Ini->m_FolderTreeInfo = 2;
    auto sheet = Sheet(OPTIONS_PAGE_DISPLAY);
    QWidget* page = sheet->ActivePage();
    // The radio ids are consecutive, so the stored value is the offset from the first id: value 2
    // is IDC_TREE_INFO_FIRST + 2.
    auto radio = [&](int value) {
        return Control<QRadioButton>(page, CProDispPage::IDC_TREE_INFO_FIRST + value);
    };
    QVERIFY(radio(2)->isChecked());
    radio(2)->click();
    QVERIFY(!sheet->ApplyButton()->isEnabled()); // the stored choice again
    radio(3)->click();
    QVERIFY(sheet->ApplyButton()->isEnabled());
    // Going back to the stored choice after a real change does not take the change mark off again:
    // Apply stays enabled, unlike after the first click on the same button.
    radio(2)->click();
    QVERIFY(sheet->ApplyButton()->isEnabled());

    auto* count = Control<QSpinBox>(page, CProDispPage::IDC_RANK_COUNT);
    QCOMPARE(count->text(), QStringLiteral("500"));
    count->setValue(300);
    // A typed value out of range is not taken: the last valid one is stored.
    count->findChild<QLineEdit*>()->setText(QStringLiteral("5000"));
    QVERIFY(sheet->Apply());
    // One spin box feeds both counts, so they must come out equal.
    QCOMPARE(m_Ini->m_RnkInfoCount, 300);
    QCOMPARE(m_Ini->m_DirRnkInfoCount, 300);
    QCOMPARE(m_Ini->m_FolderTreeInfo, 2);
}

void TestOptionsSheet::displayPageColours() {
    // Colours are stored with red in the lowest byte, then green, then blue, so 0x0000FF is red
    // and 0x00FFFF is yellow. The dialog colour (0x10, 0x20, 0x30) below therefore arrives as
    // 0x302010.
    m_Ini->m_ColGraph[0] = 0x0000FF;
    m_Ini->m_ColFrame[0] = 0x00FFFF;
    m_Ini->m_ColGraph[6] = 0x111111; // the compare page's
    auto sheet = Sheet(OPTIONS_PAGE_DISPLAY);
    auto* page = static_cast<CProDispPage*>(sheet->ActivePage());

    // A colour chosen in the dialog goes into its sample only.
    DriveNextDialog<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(QColor(0x10, 0x20, 0x30));
        d->accept();
    });
    FindControl<QPushButton>(page, 1055)->click(); // "グラフ色..." of the period row
    QCOMPARE(page->Sample(6)->m_Color, 0x302010);
    DriveNextDialog<QColorDialog>([](QColorDialog* d) { d->reject(); });
    FindControl<QPushButton>(page, 1056)->click();
    QCOMPARE(page->Sample(6)->m_FrameColor, 0);

    // Copies the first row's graph and frame colours to the other rows of this page, overwriting
    // the 0x302010 just chosen.
    FindControl<QPushButton>(page, CProDispPage::IDC_UNIFY)->click();
    QVERIFY(sheet->Apply());
    // The numbers count from 1 and the arrays from 0. The missing 7 and 8 are entries 6 and 7,
    // which belong to the compare page and must keep their values.
    for (int n : {1, 2, 3, 4, 5, 6, 9, 10}) {
        QCOMPARE(m_Ini->m_ColGraph[size_t(n - 1)], 0x0000FF);
        QCOMPARE(m_Ini->m_ColFrame[size_t(n - 1)], 0x00FFFF);
    }
    QCOMPARE(m_Ini->m_ColGraph[6], 0x111111);

    // Reseeded from the clock at each press: twice within a second, alike.
    std::array<int, 16> first{}, second{};
    // The seed changes once a second, so two presses on either side of a tick give different
    // colours. The time is read before the first press and after the second; if both are equal the
    // pair counts, otherwise it is taken again, up to five times.
    for (int tries = 0; tries < 5; ++tries) {
        const std::time_t before = std::time(nullptr);
        page->OnRandomColors();
        for (int i = 0; i < 8; ++i) {
            // Graph colours go to the even places and frame colours to the odd ones: sample 3
            // fills 6 and 7, and eight samples fill all 16.
            first[size_t(2 * i)] = page->Sample(i)->m_Color;
            first[size_t(2 * i + 1)] = page->Sample(i)->m_FrameColor;
        }
        page->OnRandomColors();
        for (int i = 0; i < 8; ++i) {
            second[size_t(2 * i)] = page->Sample(i)->m_Color;
            second[size_t(2 * i + 1)] = page->Sample(i)->m_FrameColor;
        }
        if (std::time(nullptr) == before)
            break;
    }
    QCOMPARE(first, second);
}

void TestOptionsSheet::colourSamplesAsDrawn() {
    CColorSample sample;
    sample.m_Color = 0x0000FF;
    sample.m_FrameColor = 0x00FF00;
    const QColor red(0xFF, 0, 0), green(0, 0xFF, 0), grey(0xC0, 0xC0, 0xC0);
    // 27 wide: the frame's inside is 21 pixels, of which the left 11 fill.
    QCOMPARE(CountInRow(sample, QSize(27, 16), 8, red), 11);
    // The two green pixels are the left and right lines of the frame. At 26 wide the inside is 20
    // pixels and 10 are filled, so an odd width rounds the filled half up: 21 gives 11.
    QCOMPARE(CountInRow(sample, QSize(27, 16), 8, green), 2);
    QCOMPARE(CountInRow(sample, QSize(26, 16), 8, red), 10);
    QCOMPARE(CountInRow(sample, QSize(27, 16), 0, grey), 27);
    sample.m_Mode = COLORSAMPLE_BOX;
    // In box mode the colour fills the row up to a grey edge of one pixel on each side: 28 + 2 =
    // 30.
    QCOMPARE(CountInRow(sample, QSize(30, 12), 5, red), 28);
    QCOMPARE(CountInRow(sample, QSize(30, 12), 5, grey), 2);
    sample.m_Mode = COLORSAMPLE_TEXT;
    sample.resize(60, 20);
    const QImage text = sample.grab().toImage();
    bool anyRed = false;
    // Glyph edges may be smoothed, so a mostly red pixel is enough instead of an exact match, and
    // the search stops at the first one.
    for (int y = 0; y < text.height() && !anyRed; ++y)
        for (int x = 0; x < text.width() && !anyRed; ++x)
            anyRed = text.pixelColor(x, y).red() > 0x80 && text.pixelColor(x, y).green() < 0x60;
    QVERIFY(anyRed); // "AB12" in the colour
}

void TestOptionsSheet::comparePageColours() {
    for (size_t i = 0; i < 10; ++i)
        m_Ini->m_ColGraph[i] = 0x111111;
    m_Ini->m_ColCompInc = m_Ini->m_ColCompDec = m_Ini->m_ColComp2Back = 0x222222;
    auto sheet = Sheet(OPTIONS_PAGE_COMPARE);
    auto* page = static_cast<CProCompPage*>(sheet->ActivePage());
    QCOMPARE(page->Sample(2)->m_Mode, int(COLORSAMPLE_TEXT));
    QCOMPARE(page->Sample(4)->m_Mode, int(COLORSAMPLE_BOX));
    testshot::SaveShot(page, QStringLiteral("options_compare_samples"));

    // The generator goes on from where it stands: no reseeding here.
    std::srand(7);
    std::array<int, 4> expected{};
    for (int& c : expected)
        c = RandomColorRef();
    std::srand(7);
    page->OnRandomColors();
    QCOMPARE(page->Sample(0)->m_Color, expected[0]);
    QCOMPARE(page->Sample(0)->m_FrameColor, expected[1]);
    QCOMPARE(page->Sample(1)->m_Color, expected[2]);
    QCOMPARE(page->Sample(1)->m_FrameColor, expected[3]);
    QCOMPARE(page->Sample(2)->m_Color, 0x222222);

    sheet->ResetButton()->click();
    sheet->accept();
    // Reset and OK replace the entries this page owns, 6 and 7 of the two arrays and the three
    // comparison colours, while entry 0 keeps the 0x111111 set at the start.
    QCOMPARE(m_Ini->m_ColGraph[6], 0x00FF00);
    QCOMPARE(m_Ini->m_ColFrame[7], 0);
    QCOMPARE(m_Ini->m_ColCompInc, 0x0000FF);
    QCOMPARE(m_Ini->m_ColCompDec, 0x808080);
    QCOMPARE(m_Ini->m_ColComp2Back, 0xFFE1FF);
    QCOMPARE(m_Ini->m_ColGraph[0], 0x111111); // the display page's
}

void TestOptionsSheet::exportLayoutsAreEditedOnCopies() {
    // Copied by value before anything is opened, so that later edits of the settings cannot change
    // the reference.
    const std::vector<CExportData> textFolder = m_Ini->m_Option3TFolder;
    auto sheet = Sheet(OPTIONS_PAGE_EXPORT);
    auto* page = static_cast<CProExcelPage*>(sheet->ActivePage());
    QCOMPARE(page->ExcelColumns(0).size(), size_t(22));
    QCOMPARE(page->TextColumns(0).size(), size_t(21));

    // The editor of the Excel folder layout, its first column switched off.
    QString caption;
    int rows = 0;
    // The lambda writes to locals by reference. That works because the click below opens the
    // editor and returns only after it has closed, so both values are filled in when they are
    // compared.
    DriveNextDialog<CExcelEditDlg>([&](CExcelEditDlg* dlg) {
        caption = dlg->windowTitle();
        rows = dlg->List()->topLevelItemCount();
        dlg->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dlg->accept();
    });
    FindControl<QPushButton>(page, 1059)->click();
    QCOMPARE(caption, QStringLiteral("フォルダ設定"));
    // The 22 Excel columns plus one row for the marker make 23. The text layout further down has
    // no such row and lists its 21 columns only.
    QCOMPARE(rows, 23); // with the freeze marker
    QCOMPARE(page->ExcelColumns(0)[0].m_Enable, 0);
    QCOMPARE(m_Ini->m_Option3Folder[0].m_Enable, 1); // not before apply
    QVERIFY(sheet->ApplyButton()->isEnabled());

    // Cancel in the editor of a text layout changes nothing.
    DriveNextDialog<CExcelEditDlg>([&](CExcelEditDlg* dlg) {
        rows = dlg->List()->topLevelItemCount();
        dlg->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        dlg->reject();
    });
    FindControl<QPushButton>(page, 1060)->click();
    QCOMPARE(rows, 21);
    QVERIFY(sheet->Apply());
    QCOMPARE(m_Ini->m_Option3Folder[0].m_Enable, 0);
    QVERIFY(SameColumns(m_Ini->m_Option3TFolder, textFolder));

    // Reset, then Cancel: the stored layouts stay.
    const QByteArray stored = m_Ini->SaveToBytes();
    sheet->ResetButton()->click();
    QCOMPARE(page->ExcelColumns(0)[0].m_Enable, 1);
    QCOMPARE(page->Fixed(14), -2);
    sheet->reject();
    QCOMPARE(m_Ini->SaveToBytes(), stored);
}

void TestOptionsSheet::textCodePacking_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("encodingShown");
    QTest::addColumn<QString>("newlineShown");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("newline");
    QTest::addColumn<int>("written");
    // In these rows the code is the encoding plus 16 times the newline, with CR-LF as 0, LF as 1
    // and CR as 2. UTF-8N is 4, so with LF it gives 4 + 16 = 20; UTF-16BE is 5, so with CR it
    // gives 5 + 32 = 37.
    QTest::newRow("UTF-8N, LF") << 0 << "Shift JIS"
                                << "CR-LF"
                                << "UTF-8N"
                                << "LF" << 20;
    QTest::newRow("UTF-8 with BOM, LF read") << 18 << "UTF-8"
                                             << "LF"
                                             << "UTF-16BE"
                                             << "CR" << 37;
    QTest::newRow("EUC") << 0x13 << "EUC"
                         << "LF"
                         << "EUC"
                         << "CR-LF" << 3;
    // Codes the lists do not hold show what the text writer uses for them.
    QTest::newRow("foreign codes") << 0x9C << "Shift JIS"
                                   << "CR-LF"
                                   << ""
                                   << "" << 0;
}

void TestOptionsSheet::textCodePacking() {
    QFETCH(int, stored);
    QFETCH(QString, encodingShown);
    QFETCH(QString, newlineShown);
    QFETCH(QString, encoding);
    QFETCH(QString, newline);
    QFETCH(int, written);
    m_Ini->m_TEXTCODE = stored;
    // The first pass checks how the stored code is shown, makes the selection and presses OK. The
    // second opens a new sheet on the result, checks the number and the lists, and stops there.
    for (int pass = 0; pass < 2; ++pass) {
        auto sheet = Sheet(OPTIONS_PAGE_EXPORT);
        QWidget* page = sheet->ActivePage();
        auto* enc = Control<QComboBox>(page, CProExcelPage::IDC_ENCODING);
        auto* nl = Control<QComboBox>(page, CProExcelPage::IDC_NEWLINE);
        QCOMPARE(enc->count(), 6);
        QCOMPARE(nl->count(), 3);
        if (pass == 1) { // opened again on what was stored
            QCOMPARE(m_Ini->m_TEXTCODE, written);
            if (!encoding.isEmpty()) {
                QCOMPARE(enc->currentText(), encoding);
                QCOMPARE(nl->currentText(), newline);
            }
            break;
        }
        QCOMPARE(enc->currentText(), encodingShown);
        QCOMPARE(nl->currentText(), newlineShown);
        if (!newline.isEmpty()) {
            // A change of the newline list alone enables Apply.
            nl->setCurrentIndex(nl->findText(newline));
            // setCurrentIndex does not emit activated, which Qt keeps for choices made by the
            // user, so the signal is sent by hand. The encoding below is changed without it and is
            // still stored, since the lists are read when the page is applied.
            emit nl->activated(nl->currentIndex());
            QVERIFY(sheet->ApplyButton()->isEnabled());
            enc->setCurrentIndex(enc->findText(encoding));
        }
        sheet->accept();
    }
}

QTEST_MAIN(TestOptionsSheet)
#include "tst_OptionsSheet.moc"
