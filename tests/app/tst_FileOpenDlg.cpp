// The open-result dialog over a real temporary history folder: the groups and
// the order of every column in both directions (ties newest first, both
// comparators total), damaged and foreign files, OK and the double click,
// deleting the checked rows (also a deletion that fails half way), editing a
// comment (also a write that fails), the stored layout, and a row selected
// beside a checked one (a picture of it when VELMORAK_SHOTS is set).
#include "support/DialogDriver.h"
#include "support/SavedListDlg.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

#include "app/FileOpenDlg.h"
#include "framework/DialogControls.h"
#include "framework/DlgLayout.h"
#include "framework/HeaderSortArrow.h"
#include "framework/MessageBox.h"
#include "model/HistoryFile.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/ResultFile.h"
#include "views/CommentEditDlg.h"
#include "views/FileOpenListModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <ctime>
#include <memory>

using namespace dialogdriver;

using savedlistdlg::Check;
using savedlistdlg::EntryOf;
using savedlistdlg::Names;
using savedlistdlg::Select;

namespace {

constexpr uint64_t kTB = 1ull << 40;

QString History() {
    return qEnvironmentVariable("VELMORAK_HOME") + QStringLiteral("/history");
}

// Saves an analysis of path at the local time "yyyy/MM/dd HH:mm:ss" into the
// history folder; its 14-digit name.
QString SaveResult(const QString& path, const QString& comment, uint32_t files, uint64_t size,
                   const QString& when) {
    CItemRoot root(path.toStdString());
    root.m_RootFolder->m_FileCount = files;
    root.m_RootFolder->m_Size = size;
    const QDateTime at = QDateTime::fromString(when, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QString name = model::SaveResultToFolder(root, comment, History(), at.toSecsSinceEpoch());
    if (name.isEmpty())
        qWarning("could not save %s", qPrintable(path));
    return name;
}

QString FileOf(const QString& name) {
    return History() + QLatin1Char('/') + name + QStringLiteral(".dat");
}

QStringList Groups(const CFileOpenDlg& dlg) {
    QStringList texts;
    for (int g = 0; g < dlg.Model()->GroupCount(); ++g)
        texts << dlg.Model()->GroupText(g);
    return texts;
}

QPushButton* Button(QWidget* dlg, int id) {
    return FindControl<QPushButton>(dlg, id);
}

QString CommentInFile(const QString& name) {
    CAnalyOpenData e;
    return model::ReadAnalyOpenData(FileOf(name), e) ? e.m_Comment : QStringLiteral("<unreadable>");
}

} // namespace

class TestFileOpenDlg : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void groupsAndOrder_data();
    void groupsAndOrder();
    void headerClicksAndTheStoredLayout();
    void comparatorsAreTotalOrders();
    void damagedAndForeignFiles();
    void emptyHistory();
    void openTheSelectedRow();
    void deleteTheCheckedRows();
    void aDeletionThatFailsStopsThere();
    void editAComment();
    void aCommentThatCannotBeWritten();
    void oneRowSelectedAnotherChecked();

private:
    // The five results of the order table.
    void SaveFive();
    std::unique_ptr<CFileOpenDlg> Open();

    std::unique_ptr<QTemporaryDir> m_Home;
    std::unique_ptr<CIniData> m_Ini;
    QString e1, e2, e3, e4, e5;
};

void TestFileOpenDlg::init() {
    m_Home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Home->isValid());
    testenv::UseHome(m_Home->path());
    QVERIFY(QDir().mkpath(History()));
    m_Ini = std::make_unique<CIniData>(nullptr);
    m_Ini->SetDefaults();
    SetIniData(m_Ini.get());
}

void TestFileOpenDlg::cleanup() {
    SetIniData(nullptr);
    m_Ini.reset();
    m_Home.reset();
}

void TestFileOpenDlg::SaveFive() {
    e1 =
        SaveResult(QStringLiteral("/"), QStringLiteral("b"), 10, 5000, QStringLiteral("2024/01/01 10:00:00"));
    e2 = SaveResult(QStringLiteral("/"), QStringLiteral("a"), 10, 100, QStringLiteral("2024/01/02 10:00:00"));
    e3 = SaveResult(QStringLiteral("/home/user/写真"), QStringLiteral("c"), 3, 5000,
                    QStringLiteral("2023/05/05 00:00:00"));
    e4 = SaveResult(QStringLiteral("/data"), QStringLiteral("b"), 7, kTB,
                    QStringLiteral("2022/01/01 00:00:00"));
    e5 = SaveResult(QStringLiteral("/data"), QString(), 7, 5000, QStringLiteral("2024/03/03 00:00:00"));
    QCOMPARE(e1, QStringLiteral("20240101100000"));
}

std::unique_ptr<CFileOpenDlg> TestFileOpenDlg::Open() {
    auto dlg = std::make_unique<CFileOpenDlg>(nullptr, m_Ini.get());
    savedlistdlg::ShowLoaded(*dlg);
    return dlg;
}

void TestFileOpenDlg::groupsAndOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("order"); // e1..e5 by number
    const QStringList up = {QStringLiteral("/"), QStringLiteral("/data"), QStringLiteral("/home/user/写真")};
    const QStringList down = {up[2], up[1], up[0]};
    auto order = [](const char* digits) {
        QStringList out;
        for (const char* d = digits; *d; ++d)
            out << QString(QLatin1Char(*d));
        return out;
    };
    // Equal values (one path per group, equal counts) come newest first both ways.
    QTest::newRow("path up") << 0 << true << up << order("21543");
    QTest::newRow("path down: groups reversed") << 0 << false << down << order("35421");
    QTest::newRow("date up") << 1 << true << up << order("12453");
    QTest::newRow("date down") << 1 << false << up << order("21543");
    QTest::newRow("files up") << 2 << true << up << order("21543");
    QTest::newRow("files down") << 2 << false << up << order("21543");
    QTest::newRow("size up") << 3 << true << up << order("21543");
    QTest::newRow("size down") << 3 << false << up << order("12453");
    QTest::newRow("comment up") << 4 << true << up << order("21543");
    QTest::newRow("comment down") << 4 << false << up << order("12453");
}

void TestFileOpenDlg::groupsAndOrder() {
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, order);
    SaveFive();
    m_Ini->m_AnalyOpenDlgSortColumn = column;
    m_Ini->m_AnalyOpenDlgSortAsc = ascending ? 1 : 0;
    auto dlg = Open();
    QCOMPARE(Groups(*dlg), groups);
    const QString names[] = {e1, e2, e3, e4, e5};
    QStringList expected;
    for (const QString& n : order)
        expected << names[n.toInt() - 1];
    QCOMPARE(Names(*dlg), expected);
    // Each row sits in the group of its path.
    CFileOpenListModel* model = dlg->Model();
    for (int g = 0; g < model->GroupCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        QVERIFY(dlg->List()->isFirstColumnSpanned(g, QModelIndex()));
        QVERIFY(dlg->List()->isExpanded(group));
        for (int r = 0; r < model->rowCount(group); ++r)
            QCOMPARE(model->Entry(model->index(r, 0, group))->m_Path, model->GroupText(g));
    }
}

void TestFileOpenDlg::headerClicksAndTheStoredLayout() {
    SaveFive();
    // Two results whose paths differ only in case are two groups.
    SaveResult(QStringLiteral("/srv/Photos"), QString(), 1, 1, QStringLiteral("2021/01/01 00:00:00"));
    SaveResult(QStringLiteral("/srv/photos"), QString(), 1, 1, QStringLiteral("2021/01/02 00:00:00"));
    auto dlg = Open();
    QCOMPARE(dlg->Model()->GroupCount(), 5);
    QVERIFY(Groups(*dlg).contains(QStringLiteral("/srv/Photos")));
    QVERIFY(Groups(*dlg).contains(QStringLiteral("/srv/photos")));

    // The table's columns: titles and the texts of one row.
    CFileOpenListModel* model = dlg->Model();
    const QStringList titles = {QStringLiteral("ﾄﾞﾗｲﾌﾞ/ﾌｫﾙﾀﾞ"), QStringLiteral("保存日時"),
                                QStringLiteral("ﾌｧｲﾙ数"), QStringLiteral("ｻｲｽﾞ"), QStringLiteral("ｺﾒﾝﾄ")};
    const QStringList texts = {QStringLiteral("/data"), QStringLiteral("2022/01/01 00:00:00"),
                               QStringLiteral("7"), QStringLiteral("1.00 TB"), QStringLiteral("b")};
    const QModelIndex row = model->IndexOf(EntryOf(*dlg, e4));
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c) {
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(model->data(row.siblingAtColumn(c)).toString(), texts[c]);
        const int align = model->data(row.siblingAtColumn(c), Qt::TextAlignmentRole).toInt();
        QCOMPARE(bool(align & Qt::AlignRight), c == 2 || c == 3);
    }
    QCOMPARE(dlg->List()->columnWidth(0), 265); // the default widths
    QCOMPARE(dlg->List()->columnWidth(4), 120);
    // ... but a date that does not fit its default width widens its column.
    const int dateWidth = QFontMetrics(dlg->List()->font()).horizontalAdvance(texts[1]);
    QVERIFY(dlg->List()->columnWidth(1) >= std::max(120, dateWidth));

    // A new column starts ascending, the same one flips; the path column
    // takes the groups along.
    QHeaderView* header = dlg->List()->header();
    emit header->sectionClicked(3);
    QCOMPARE(GetHeaderSortArrow(header, 3), HDF_SORTUP);
    QCOMPARE(Names(*dlg).mid(0, 5), (QStringList{e2, e1, e5, e4, e3}));
    emit header->sectionClicked(3);
    QCOMPARE(GetHeaderSortArrow(header, 3), HDF_SORTDOWN);
    QCOMPARE(Names(*dlg).mid(0, 5), (QStringList{e1, e2, e4, e5, e3}));
    emit header->sectionClicked(0);
    QCOMPARE(GetHeaderSortArrow(header, 0), HDF_SORTUP);
    QCOMPARE(GetHeaderSortArrow(header, 3), 0);
    emit header->sectionClicked(0);
    QVERIFY(Groups(*dlg).first().startsWith(QStringLiteral("/srv/")));
    QCOMPARE(Groups(*dlg).last(), QStringLiteral("/"));

    // The selection survives a re-sort.
    Select(*dlg, e4);
    emit header->sectionClicked(1);
    QCOMPARE(dlg->SelectedEntry(), EntryOf(*dlg, e4));

    // Every close stores size, widths and sort; the next dialog opens so.
    dlg->List()->setColumnWidth(2, 99);
    const QSize template_ = dlg->minimumSize();
    dlg->resize(template_ + QSize(120, 80));
    dlg->reject();
    QCOMPARE(m_Ini->m_AnalyOpenDlgSortColumn, 1);
    QCOMPARE(m_Ini->m_AnalyOpenDlgSortAsc, 1);
    QCOMPARE(m_Ini->m_AnalyOpenDlgColumnWidth[2], 99);
    QCOMPARE(m_Ini->m_AnalyOpenDlgWidth, template_.width() + 120);
    QCOMPARE(m_Ini->m_AnalyOpenDlgHeight, template_.height() + 80);
    dlg.reset();
    auto again = Open();
    QCOMPARE(again->size(), template_ + QSize(120, 80));
    QCOMPARE(again->List()->columnWidth(2), 99);
    QCOMPARE(GetHeaderSortArrow(again->List()->header(), 1), HDF_SORTUP);
    again->reject();
    // Never below the template size; a column it does not have sorts by path.
    m_Ini->m_AnalyOpenDlgWidth = 10;
    m_Ini->m_AnalyOpenDlgHeight = 10;
    m_Ini->m_AnalyOpenDlgSortColumn = 9;
    again.reset();
    auto small = Open();
    // As one nobody sized: the template's height, wide enough for every column.
    QCOMPARE(small->height(), template_.height());
    QVERIFY(small->width() >= template_.width());
    QCOMPARE(savedlistdlg::CutColumns(*small, CFileOpenListModel::COL_DATE, CFileOpenListModel::COL_SIZE),
             QString());
    QCOMPARE(GetHeaderSortArrow(small->List()->header(), 0), HDF_SORTUP);
}

void TestFileOpenDlg::comparatorsAreTotalOrders() {
    // Equal paths, comments, counts and sizes; equal and missing dates; texts
    // that collate alike: every pair still has one order, the same both ways.
    std::vector<CAnalyOpenData> rows(8);
    const char* paths[] = {"/", "/", "/data", "/Data", "/data", "/", "/ｄａｔａ", "/data"};
    const char* comments[] = {"", "a", "a", "A", "", "b", "ａ", "a"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].m_Path = QString::fromUtf8(paths[i]);
        rows[i].m_Comment = QString::fromUtf8(comments[i]);
        rows[i].m_FileCount = uint32_t(i % 3);
        rows[i].m_Size = i % 2 ? 100 : 200;
        rows[i].m_Time = i < 2 ? COleDateTime(2024, 1, 1, 0, 0, 0)
                               : (i < 4 ? model::CatalogueDateOfName(QStringLiteral("abcdefghijklmn"))
                                        : COleDateTime(2020 + int(i), 1, 1, 0, 0, 0));
        rows[i].m_FilePath = QStringLiteral("/h/%1.dat").arg(i);
    }
    for (int column = 0; column < CFileOpenListModel::COL_COUNT; ++column)
        for (bool ascending : {true, false}) {
            auto cmp = [&](size_t a, size_t b) {
                return CFileOpenListModel::CompareAnalyOpenData(rows[a], rows[b], column, ascending);
            };
            for (size_t a = 0; a < rows.size(); ++a) {
                QCOMPARE(cmp(a, a), 0);
                for (size_t b = 0; b < rows.size(); ++b) {
                    if (a == b)
                        continue;
                    QVERIFY2(cmp(a, b) != 0,
                             qPrintable(QStringLiteral("%1 %2 %3").arg(column).arg(a).arg(b)));
                    QCOMPARE(cmp(a, b) < 0, cmp(b, a) > 0);
                    for (size_t c = 0; c < rows.size(); ++c)
                        if (cmp(a, b) < 0 && cmp(b, c) < 0)
                            QVERIFY(cmp(a, c) < 0);
                }
            }
        }
    // Ties: newest first whichever the direction, a missing date last.
    for (bool ascending : {true, false}) {
        QVERIFY(CFileOpenListModel::CompareAnalyOpenData(rows[5], rows[0], 0, ascending) < 0);
        QVERIFY(CFileOpenListModel::CompareAnalyOpenData(rows[4], rows[2], 0, ascending) < 0);
    }

    const QStringList names = {QStringLiteral("/data"), QStringLiteral("/Data"), QStringLiteral("/ｄａｔａ"),
                               QStringLiteral("/")};
    for (int column : {0, 3})
        for (bool ascending : {true, false})
            for (const QString& a : names)
                for (const QString& b : names) {
                    const int r = CFileOpenListModel::CompareGroupNames(a, b, column, ascending);
                    QCOMPARE(r == 0, a == b);
                    QCOMPARE(r<0, CFileOpenListModel::CompareGroupNames(b, a, column, ascending)> 0);
                    // Only the path column sorted down reverses the groups.
                    const int up = CFileOpenListModel::CompareGroupNames(a, b, 1, true);
                    QCOMPARE(r < 0, column == 0 && !ascending ? up > 0 : up < 0);
                }
}

void TestFileOpenDlg::damagedAndForeignFiles() {
    SaveFive();
    // A result whose tree is cut short is listed (its header reads); opening
    // it fails later, in the frame. Foreign content and other names are not.
    QFile whole(FileOf(e3));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    };
    write(FileOf(QStringLiteral("20200101000000")), bytes.left(bytes.size() - 30));
    write(FileOf(QStringLiteral("20200101000001")), QByteArray("PK\x03\x04 not a result at all"));
    write(FileOf(QStringLiteral("20200101000002")), QByteArray(100000, '\xFF'));
    write(FileOf(QStringLiteral("20200101000003")), bytes.left(10));
    write(History() + QStringLiteral("/notes.txt"), bytes);
    write(History() + QStringLiteral("/2020010100000.dat"), bytes);
    QVERIFY(QDir().mkpath(FileOf(QStringLiteral("20200101000004"))));
    auto dlg = Open();
    QStringList order = Names(*dlg);
    QCOMPARE(order.size(), 6);
    QVERIFY(order.contains(QStringLiteral("20200101000000")));
    const CAnalyOpenData* cut = EntryOf(*dlg, QStringLiteral("20200101000000"));
    QCOMPARE(cut->m_Path, QStringLiteral("/home/user/写真"));
    QCOMPARE(dlg->History()->m_Entries.size(), size_t(6));
}

void TestFileOpenDlg::emptyHistory() {
    auto dlg = Open();
    QVERIFY(!dlg->History());
    QCOMPARE(dlg->Model()->rowCount(), 0);
    QVERIFY(!Button(dlg.get(), IDOK)->isEnabled());
    QVERIFY(!Button(dlg.get(), CFileOpenDlg::IDC_EDIT_COMMENT)->isEnabled());
    QVERIFY(!Button(dlg.get(), CFileOpenDlg::IDC_DELETE)->isEnabled());
    // Enter with nothing to open keeps the dialog open.
    QTest::keyClick(dlg->List(), Qt::Key_Return);
    dlg->accept();
    QVERIFY(dlg->isVisible());
}

void TestFileOpenDlg::openTheSelectedRow() {
    SaveFive();
    auto dlg = Open();
    QVERIFY(!Button(dlg.get(), IDOK)->isEnabled());
    dlg->accept(); // nothing selected: stays
    QVERIFY(dlg->isVisible());
    // A group header cannot be selected.
    QCOMPARE(dlg->Model()->flags(dlg->Model()->index(0, 0)), Qt::ItemIsEnabled);
    Select(*dlg, e3);
    QVERIFY(Button(dlg.get(), IDOK)->isEnabled());
    QVERIFY(Button(dlg.get(), CFileOpenDlg::IDC_EDIT_COMMENT)->isEnabled());
    QVERIFY(!Button(dlg.get(), CFileOpenDlg::IDC_DELETE)->isEnabled()); // nothing checked
    QTest::keyClick(dlg->List(), Qt::Key_Return);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(dlg->m_FilePath, FileOf(e3));
    QCOMPARE(dlg->m_Time, COleDateTime(2023, 5, 5, 0, 0, 0));

    // A double click on a row opens it.
    auto second = Open();
    Select(*second, e4);
    const QModelIndex at = second->Model()->IndexOf(EntryOf(*second, e4), 1);
    const QPoint centre = second->List()->visualRect(at).center();
    QTest::mouseClick(second->List()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(second->List()->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(second->result(), int(QDialog::Accepted));
    QCOMPARE(second->m_FilePath, FileOf(e4));
}

void TestFileOpenDlg::deleteTheCheckedRows() {
    SaveFive();
    auto dlg = Open();
    QPushButton* del = Button(dlg.get(), CFileOpenDlg::IDC_DELETE);
    Select(*dlg, e1); // the selection is not what is deleted
    Check(*dlg, e3);
    Check(*dlg, e4);
    QVERIFY(del->isEnabled());

    // No (the default) deletes nothing.
    bool found = false;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    WhenModal<QMessageBox>(
        [&](QMessageBox* box) {
            // The first checked row (in the list's order) by its file, how
            // many more, and that they go for good.
            QCOMPARE(box->text(),
                     QStringLiteral("本当に削除しますか？\n[%1]と他 1 個の項目を完全に削除します。"
                                    "元に戻すことはできません。")
                         .arg(FileOf(e4)));
            QCOMPARE(box->icon(), QMessageBox::Question);
            defaultButton = box->standardButton(box->defaultButton());
            box->defaultButton()->click();
        },
        &found);
    del->click();
    QVERIFY(found);
    QCOMPARE(defaultButton, QMessageBox::No);
    QCOMPARE(Names(*dlg).size(), 5);
    QVERIFY(QFile::exists(FileOf(e3)));

    // Yes, from the Delete key: the checked files and rows go, and the group
    // of the folder that has no result left.
    dlg->activateWindow(); // the box had the focus
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QTest::keyClick(dlg->List(), Qt::Key_Delete);
    QCOMPARE(Names(*dlg), (QStringList{e2, e1, e5}));
    QCOMPARE(Groups(*dlg), (QStringList{QStringLiteral("/"), QStringLiteral("/data")}));
    QVERIFY(!QFile::exists(FileOf(e3)));
    QVERIFY(!QFile::exists(FileOf(e4)));
    QVERIFY(QFile::exists(FileOf(e5)));
    QCOMPARE(dlg->History()->m_Entries.size(), size_t(3));
    QCOMPARE(dlg->SelectedEntry(), EntryOf(*dlg, e1));
    QVERIFY(!del->isEnabled());
    // Without a checked row the key asks nothing.
    dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    found = false;
    QTimer::singleShot(200, [&found] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            found = true;
            box->reject();
        }
    });
    QTest::keyClick(dlg->List(), Qt::Key_Delete);
    QTest::qWait(300);
    QVERIFY(!found);
}

void TestFileOpenDlg::aDeletionThatFailsStopsThere() {
    SaveFive();
    auto dlg = Open();
    for (const QString& n : {e1, e2, e5, e4})
        Check(*dlg, n);
    // Shown e2 e1 e5 e4 e3, walked from the end: e4 goes, e5 cannot (a folder
    // stands in its place now), and e5 and everything above stay.
    QVERIFY(QFile::remove(FileOf(e5)));
    QVERIFY(QDir().mkpath(FileOf(e5)));
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    Button(dlg.get(), CFileOpenDlg::IDC_DELETE)->click();
    QCOMPARE(Names(*dlg), (QStringList{e2, e1, e5, e3}));
    QVERIFY(!QFile::exists(FileOf(e4)));
    QVERIFY(QFile::exists(FileOf(e1)) && QFile::exists(FileOf(e2)));
    QVERIFY(dlg->Model()->IsChecked(EntryOf(*dlg, e5)));
    QCOMPARE(dlg->Model()->CheckedCount(), 3);

    // A file already gone is what was asked: its row goes without a fuss.
    QVERIFY(QDir(FileOf(e5)).removeRecursively());
    QVERIFY(QFile::remove(FileOf(e2)));
    WhenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    Button(dlg.get(), CFileOpenDlg::IDC_DELETE)->click();
    QCOMPARE(Names(*dlg), QStringList{e3});
}

void TestFileOpenDlg::editAComment() {
    SaveFive();
    m_Ini->m_AnalyOpenDlgSortColumn = 4;
    auto dlg = Open();
    QCOMPARE(Names(*dlg).mid(0, 2), (QStringList{e2, e1})); // "a", "b"
    Select(*dlg, e2);
    bool found = false;
    QString shown;
    DriveNextDialog<CCommentEditDlg>(
        [&](CCommentEditDlg* edit) {
            QCOMPARE(edit->windowTitle(), QStringLiteral("コメント編集"));
            QVERIFY(HasFixedDialogFrame(edit));
            auto* box = FindControl<QLineEdit>(edit, CCommentEditDlg::IDC_COMMENT);
            shown = box->text();
            box->setText(QStringLiteral("z 最後"));
            testshot::SaveShot(edit, QStringLiteral("comment_edit"));
            Button(edit, IDOK)->click();
        },
        &found);
    Button(dlg.get(), CFileOpenDlg::IDC_EDIT_COMMENT)->click();
    QVERIFY(found);
    QCOMPARE(shown, QStringLiteral("a"));
    QCOMPARE(CommentInFile(e2), QStringLiteral("z 最後"));
    const QModelIndex row = dlg->Model()->IndexOf(EntryOf(*dlg, e2), 4);
    QCOMPARE(dlg->Model()->data(row).toString(), QStringLiteral("z 最後"));
    QCOMPARE(Names(*dlg).mid(0, 2), (QStringList{e1, e2})); // sorted again
    QCOMPARE(dlg->SelectedEntry(), EntryOf(*dlg, e2));
    // The tree is still whole.
    std::unique_ptr<CItemRoot> back(CItemRoot::Load(FileOf(e2)));
    QVERIFY(back);
    QCOMPARE(back->m_RootFolder->m_Size.load(), uint64_t(100));

    // Unchanged text: nothing written, accepted; Cancel: nothing written.
    const QDateTime before = QFileInfo(FileOf(e2)).lastModified();
    QTest::qWait(20);
    for (bool ok : {true, false}) {
        DriveNextDialog<CCommentEditDlg>([ok](CCommentEditDlg* edit) {
            FindControl<QLineEdit>(edit, CCommentEditDlg::IDC_COMMENT)
                ->setText(ok ? QStringLiteral("z 最後") : QStringLiteral("other"));
            Button(edit, ok ? IDOK : IDCANCEL)->click();
            QCOMPARE(edit->result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
        });
        Button(dlg.get(), CFileOpenDlg::IDC_EDIT_COMMENT)->click();
    }
    QCOMPARE(QFileInfo(FileOf(e2)).lastModified(), before);
    QCOMPARE(CommentInFile(e2), QStringLiteral("z 最後"));
}

void TestFileOpenDlg::aCommentThatCannotBeWritten() {
    SaveFive();
    auto dlg = Open();
    Select(*dlg, e4);
    SeenBox seen;
    DriveNextDialog<CCommentEditDlg>([&](CCommentEditDlg* edit) {
        // Meanwhile the file was replaced by a damaged copy with another comment.
        QFile whole(FileOf(e5));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray other = whole.readAll();
        QFile f(FileOf(e4));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(other.left(other.size() - 20));
        f.close();
        FindControl<QLineEdit>(edit, CCommentEditDlg::IDC_COMMENT)->setText(QStringLiteral("新"));
        AnswerNextBox(&seen);
        Button(edit, IDOK)->click();
        QCOMPARE(edit->result(), int(QDialog::Rejected));
    });
    Button(dlg.get(), CFileOpenDlg::IDC_EDIT_COMMENT)->click();
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("コメント編集に失敗しました。"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // The row says what the file holds: the damaged copy's (empty) comment.
    QCOMPARE(CommentInFile(e4), QString());
    const QModelIndex row = dlg->Model()->IndexOf(EntryOf(*dlg, e4), 4);
    QCOMPARE(dlg->Model()->data(row).toString(), QString());
}

void TestFileOpenDlg::oneRowSelectedAnotherChecked() {
    SaveFive();
    auto dlg = Open();
    Select(*dlg, e1);
    Check(*dlg, e4);
    dlg->resize(760, 320);
    QVERIFY(dlg->IsLoaded());
    QCOMPARE(Names(*dlg).size(), 5);
    QCOMPARE(Groups(*dlg).size(), 3); // "/", "/data" and "/home/user/写真"
    QCOMPARE(dlg->SelectedEntry(), EntryOf(*dlg, e1));
    QCOMPARE(dlg->Model()->data(dlg->Model()->IndexOf(EntryOf(*dlg, e4)), Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    QCOMPARE(dlg->Model()->CheckedCount(), 1);
    // Open and edit take the selected row, delete the checked ones.
    QVERIFY(Button(dlg.get(), IDOK)->isEnabled());
    QVERIFY(Button(dlg.get(), CFileOpenDlg::IDC_EDIT_COMMENT)->isEnabled());
    QVERIFY(Button(dlg.get(), CFileOpenDlg::IDC_DELETE)->isEnabled());
    testshot::SaveShot(dlg.get(), QStringLiteral("open_result"));
}

QTEST_MAIN(TestFileOpenDlg)
#include "tst_FileOpenDlg.moc"
