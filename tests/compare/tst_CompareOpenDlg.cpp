// "過去の解析結果と比較する" over a real temporary history folder: which saved
// analyses each mode lists (only those that hold the folder, by the path
// test and a look into the file; every one for the top path), the target
// path field, OK with the mode, the double click, deleting the checked rows,
// a mode change clearing the check boxes, and the stored layout. A picture
// when VELMORAK_SHOTS is set.
#include "compare/ui/CompareOpenDlg.h"
#include "framework/DialogControls.h"
#include "framework/HeaderSortArrow.h"
#include "framework/MessageBox.h"
#include "model/HistoryFile.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/ResultFile.h"
#include "support/DialogDriver.h"
#include "support/SavedListDlg.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TreeBuilder.h"
#include "views/CommentEditDlg.h"
#include "views/FileOpenListModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace dialogdriver;

using savedlistdlg::CutColumns;
using savedlistdlg::EntryOf;
using savedlistdlg::Names;
using savedlistdlg::Select;

namespace {

QString History() {
    return qEnvironmentVariable("VELMORAK_HOME") + QStringLiteral("/history");
}

// Saves an analysis of path holding the folders below it (relative paths)
// at the local time when; its 14-digit name.
QString SaveResult(const QString& path, const QStringList& folders, const QString& when) {
    CItemRoot root(path.toStdString());
    for (const QString& relative : folders) {
        CItemFolder* folder = root.m_RootFolder;
        for (const QString& name : relative.split(u'/')) {
            CItemFolder* next = nullptr;
            for (CItemFolder* sub : folder->m_Folders)
                if (sub->GetName() == name)
                    next = sub;
            folder = next ? next : testtree::AddFolder(folder, name.toStdString());
        }
    }
    const QDateTime at = QDateTime::fromString(when, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return model::SaveResultToFolder(root, QString(), History(), at.toSecsSinceEpoch());
}

QString FileOf(const QString& name) {
    return History() + QLatin1Char('/') + name + QStringLiteral(".dat");
}

} // namespace

class TestCompareOpenDlg : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachModeListsItsAnalyses();
    void anEmptyListSaysWhy();
    void okHandsBackTheFileAndTheMode();
    void deleteTheCheckedRows();
    void aCommentEditedAndTheDeleteKey();
    void theLayoutIsStored();

private:
    std::unique_ptr<CCompareOpenDlg> Open();

    std::unique_ptr<QTemporaryDir> m_Home;
    std::unique_ptr<CIniData> m_Ini;
    std::unique_ptr<CItemRoot> m_Current; // /data/Data with Sub: the folder compared
    QString m_Holds, m_OtherCase, m_Prefix, m_Unrelated, m_Without;
};

void TestCompareOpenDlg::init() {
    m_Home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Home->isValid());
    testenv::UseHome(m_Home->path());
    QVERIFY(QDir().mkpath(History()));
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    SetIniData(m_Ini.get());
    g_CompareMode = COMPARE_SAME_PATH;
    m_Current = std::make_unique<CItemRoot>("/data/Data");
    testtree::AddFolder(m_Current->m_RootFolder, "Sub");
    // The folder /data/Data/Sub is held by the first two only: the third's
    // path begins the folder's text without being a folder above it, the
    // fifth is of the right folder but lacks Sub.
    m_Holds = SaveResult(QStringLiteral("/data/Data"), {QStringLiteral("Sub/deeper")}, "2024/01/01 10:00:00");
    m_OtherCase = SaveResult(QStringLiteral("/data/data"), {QStringLiteral("sub")}, "2024/01/02 10:00:00");
    m_Prefix = SaveResult(QStringLiteral("/data/Dat"), {QStringLiteral("a/Sub")}, "2024/01/03 10:00:00");
    m_Unrelated = SaveResult(QStringLiteral("/home"), {QStringLiteral("Sub")}, "2024/01/04 10:00:00");
    m_Without = SaveResult(QStringLiteral("/data/Data"), {QStringLiteral("Other")}, "2024/01/05 10:00:00");
    QVERIFY(!m_Holds.isEmpty() && !m_Without.isEmpty());
}

void TestCompareOpenDlg::cleanup() {
    SetIniData(nullptr);
    m_Ini.reset();
    m_Current.reset();
    m_Home.reset();
}

std::unique_ptr<CCompareOpenDlg> TestCompareOpenDlg::Open() {
    auto dlg = std::make_unique<CCompareOpenDlg>(nullptr, m_Ini.get());
    dlg->m_pFolder = m_Current->m_RootFolder->m_Folders[0];
    savedlistdlg::ShowLoaded(*dlg);
    return dlg;
}

void TestCompareOpenDlg::eachModeListsItsAnalyses() {
    auto dlg = Open();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("過去の解析結果と比較する"));
    QCOMPARE(FindControl<QLineEdit>(dlg.get(), CCompareOpenDlg::IDC_SOURCE_PATH)->text(),
             QStringLiteral("/data/Data/Sub"));
    QVERIFY(FindControl<QRadioButton>(dlg.get(), COMPARE_SAME_PATH)->isChecked());
    QVERIFY(dlg->HasFolder(EntryOf(*dlg, m_Holds)));
    // Same path: the analyses that hold the folder, an other-case one too.
    QStringList same = Names(*dlg);
    same.sort();
    QCOMPARE(same, (QStringList{m_Holds, m_OtherCase}));
    QCOMPARE(dlg->Model()->GroupCount(), 2);
    auto* target = FindControl<QLineEdit>(dlg.get(), CCompareOpenDlg::IDC_TARGET_PATH);
    QVERIFY(target->text().isEmpty()); // nothing selected yet
    QVERIFY(!FindControl<QPushButton>(dlg.get(), IDOK)->isEnabled());
    Select(*dlg, m_OtherCase);
    QCOMPARE(target->text(), QStringLiteral("/data/Data/Sub"));
    QVERIFY(FindControl<QPushButton>(dlg.get(), IDOK)->isEnabled());

    // Top path: every saved analysis, the target its top folder.
    FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->click();
    QStringList all = Names(*dlg);
    all.sort();
    QStringList expected{m_Holds, m_OtherCase, m_Prefix, m_Unrelated, m_Without};
    expected.sort();
    QCOMPARE(all, expected);
    QCOMPARE(dlg->Model()->GroupCount(), 4);
    Select(*dlg, m_Unrelated);
    QCOMPARE(target->text(), QStringLiteral("/home"));
    // At its first size every column shows, and date, count, size and comment whole.
    QCOMPARE(CutColumns(*dlg, CFileOpenListModel::COL_DATE, CFileOpenListModel::COL_COMMENT), QString());
    testshot::SaveShot(dlg.get(), QStringLiteral("compare_open_dialog"));
    dlg->reject();
    QCOMPARE(g_CompareMode, int(COMPARE_SAME_PATH)); // Cancel keeps the mode
}

// No saved analysis holds the folder: the empty list says so and points to
// the top-path mode, which lists them all; with nothing saved at all, it
// says that.
void TestCompareOpenDlg::anEmptyListSaysWhy() {
    CItemRoot elsewhere("/srv/elsewhere");
    auto dlg = std::make_unique<CCompareOpenDlg>(nullptr, m_Ini.get());
    dlg->m_pFolder = elsewhere.m_RootFolder;
    savedlistdlg::ShowLoaded(*dlg);
    auto* notice = dlg->List()->viewport()->findChild<QLabel*>(QStringLiteral("notice"));
    QVERIFY(notice);
    QCOMPARE(dlg->Model()->rowCount(), 0);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             QStringLiteral("このフォルダを含む、保存した解析結果はありません。\n"
                            "「先頭パスと比較する」を選ぶと、保存したどの解析結果とも比較できます。"));
    QCOMPARE(notice->geometry(), dlg->List()->viewport()->rect());
    testshot::SaveShot(dlg.get(), QStringLiteral("compare_open_none_holds"));
    FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->click();
    QCOMPARE(Names(*dlg).size(), 5);
    QVERIFY(!notice->isVisible());
    FindControl<QRadioButton>(dlg.get(), COMPARE_SAME_PATH)->click();
    QVERIFY(notice->isVisible());
    dlg.reset();

    for (const QString& name : QDir(History()).entryList({QStringLiteral("*.dat")}))
        QVERIFY(QFile::remove(History() + u'/' + name));
    auto none = Open();
    notice = none->List()->viewport()->findChild<QLabel*>(QStringLiteral("notice"));
    for (int mode : {COMPARE_SAME_PATH, COMPARE_TOP_PATH}) {
        FindControl<QRadioButton>(none.get(), mode)->click();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("保存した解析結果はありません。"));
    }
}

void TestCompareOpenDlg::okHandsBackTheFileAndTheMode() {
    {
        auto dlg = Open();
        FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->click();
        Select(*dlg, m_Prefix);
        FindControl<QPushButton>(dlg.get(), IDOK)->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->m_FilePath, FileOf(m_Prefix));
        QCOMPARE(g_CompareMode, int(COMPARE_TOP_PATH));
    }
    // The next opening starts in that mode; a double click is OK.
    auto dlg = Open();
    QVERIFY(FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->isChecked());
    FindControl<QRadioButton>(dlg.get(), COMPARE_SAME_PATH)->click();
    Select(*dlg, m_Holds);
    const QModelIndex at = dlg->Model()->IndexOf(EntryOf(*dlg, m_Holds), 1);
    const QPoint centre = dlg->List()->visualRect(at).center();
    QTest::mouseClick(dlg->List()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(dlg->m_FilePath, FileOf(m_Holds));
    QCOMPARE(g_CompareMode, int(COMPARE_SAME_PATH));
}

void TestCompareOpenDlg::deleteTheCheckedRows() {
    auto dlg = Open();
    FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->click();
    auto* del = FindControl<QPushButton>(dlg.get(), CCompareOpenDlg::IDC_DELETE);
    QVERIFY(!del->isEnabled());
    for (const QString& name : {m_Prefix, m_Unrelated})
        QVERIFY(dlg->Model()->setData(dlg->Model()->IndexOf(EntryOf(*dlg, name)), Qt::Checked,
                                      Qt::CheckStateRole));
    QVERIFY(del->isEnabled());
    // A mode change rebuilds the rows: every check box is cleared.
    FindControl<QRadioButton>(dlg.get(), COMPARE_SAME_PATH)->click();
    FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->click();
    QCOMPARE(dlg->Model()->CheckedCount(), 0);
    for (const QString& name : {m_Prefix, m_Unrelated})
        QVERIFY(dlg->Model()->setData(dlg->Model()->IndexOf(EntryOf(*dlg, name)), Qt::Checked,
                                      Qt::CheckStateRole));
    // No keeps everything; Yes deletes the checked files and rows only.
    SeenBox seen;
    AnswerNextBox(&seen, QMessageBox::No);
    del->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.text,
             QStringLiteral(
                 "本当に削除しますか？\n[%1]と他 1 個の項目を完全に削除します。元に戻すことはできません。")
                 .arg(FileOf(m_Prefix)));
    QVERIFY(QFile::exists(FileOf(m_Prefix)));
    AnswerNextBox(&seen, QMessageBox::Yes);
    del->click();
    QVERIFY(!QFile::exists(FileOf(m_Prefix)));
    QVERIFY(!QFile::exists(FileOf(m_Unrelated)));
    QVERIFY(QFile::exists(FileOf(m_Holds)));
    QCOMPARE(Names(*dlg).size(), 3);
    QVERIFY(!del->isEnabled());
}

// "コメント編集" rewrites the selected result's comment and sorts the rows
// again (here by comment, so the edited row moves); the Delete key is "削除".
void TestCompareOpenDlg::aCommentEditedAndTheDeleteKey() {
    m_Ini->m_CompareOpenDlgSortColumn = 4; // comment, ascending
    m_Ini->m_CompareOpenDlgSortAsc = 1;
    auto dlg = Open();
    FindControl<QRadioButton>(dlg.get(), COMPARE_TOP_PATH)->click();
    // The /data/Data group: both results without a comment, the newer first.
    auto groupOf = [&] {
        QStringList names;
        for (const QString& n : Names(*dlg))
            if (n == m_Holds || n == m_Without)
                names << n;
        return names;
    };
    QCOMPARE(groupOf(), (QStringList{m_Without, m_Holds}));
    Select(*dlg, m_Without);
    bool found = false;
    DriveNextDialog<CCommentEditDlg>(
        [](CCommentEditDlg* edit) {
            FindControl<QLineEdit>(edit, CCommentEditDlg::IDC_COMMENT)->setText(QStringLiteral("後で 見る"));
            FindControl<QPushButton>(edit, IDOK)->click();
        },
        &found);
    FindControl<QPushButton>(dlg.get(), CCompareOpenDlg::IDC_EDIT_COMMENT)->click();
    QVERIFY(found);
    CAnalyOpenData read;
    QVERIFY(model::ReadAnalyOpenData(FileOf(m_Without), read));
    QCOMPARE(read.m_Comment, QStringLiteral("後で 見る"));
    QCOMPARE(dlg->Model()->data(dlg->Model()->IndexOf(EntryOf(*dlg, m_Without), 4)).toString(),
             QStringLiteral("後で 見る"));
    QCOMPARE(groupOf(), (QStringList{m_Holds, m_Without}));
    QCOMPARE(dlg->SelectedEntry(), EntryOf(*dlg, m_Without));

    // Delete with nothing checked does nothing; with a row checked it asks.
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    dlg->List()->setFocus();
    QTest::keyClick(dlg->List(), Qt::Key_Delete);
    QVERIFY(QFile::exists(FileOf(m_Holds)));
    QVERIFY(dlg->Model()->setData(dlg->Model()->IndexOf(EntryOf(*dlg, m_Holds)), Qt::Checked,
                                  Qt::CheckStateRole));
    SeenBox seen;
    AnswerNextBox(&seen, QMessageBox::Yes);
    QTest::keyClick(dlg->List(), Qt::Key_Delete);
    QVERIFY(seen.found);
    QVERIFY(!QFile::exists(FileOf(m_Holds)));
    QCOMPARE(groupOf(), (QStringList{m_Without}));
}

void TestCompareOpenDlg::theLayoutIsStored() {
    {
        auto dlg = Open();
        dlg->resize(dlg->width() + 80, dlg->height() + 40);
        dlg->List()->setColumnWidth(4, 222);
        emit dlg->List()->header()->sectionClicked(3); // size, ascending
        dlg->reject();
        QCOMPARE(m_Ini->m_CompareOpenDlgColumnWidth[4], 222);
        QCOMPARE(m_Ini->m_CompareOpenDlgSortColumn, 3);
        QCOMPARE(m_Ini->m_CompareOpenDlgSortAsc, 1);
        QCOMPARE(m_Ini->m_CompareOpenDlgWidth, dlg->width());
    }
    // It opens as it closed, never below its template size.
    auto dlg = Open();
    QCOMPARE(dlg->width(), m_Ini->m_CompareOpenDlgWidth);
    QCOMPARE(dlg->List()->columnWidth(4), 222);
    QCOMPARE(GetHeaderSortArrow(dlg->List()->header(), 3), int(HDF_SORTUP));
    dlg->reject();
    m_Ini->m_CompareOpenDlgWidth = 10;
    m_Ini->m_CompareOpenDlgHeight = 10;
    auto small = Open();
    QVERIFY(small->width() > 100 && small->height() > 100);
}

QTEST_MAIN(TestCompareOpenDlg)
#include "tst_CompareOpenDlg.moc"
