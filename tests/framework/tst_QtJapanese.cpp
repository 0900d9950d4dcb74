// Qt's own windows in Japanese under the C locale the tests run in: the
// translation and the texts it lacks, file type names from the MIME
// database, and a file dialog's columns over real files in a temporary
// folder (a picture of it when VELMORAK_SHOTS is set).
#include "framework/FileIcons.h"
#include "framework/QtJapanese.h"
#include "model/Format.h"
#include "support/Screenshot.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class TestQtJapanese : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qtTextsAndTypeNames();
    void fileDialogColumns();

private:
    std::vector<std::unique_ptr<QTranslator>> m_Translators;
};

void TestQtJapanese::initTestCase() {
    QCOMPARE(QLocale::system().language(), QLocale::C); // as the tests run
    m_Translators = InstallQtJapanese();
}

void TestQtJapanese::qtTextsAndTypeNames() {
    if (m_Translators.size() < 2)
        QSKIP("Qt's Japanese translation (qt6-translations-l10n) is not installed");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
    QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("名前"));
    // What the translation lacks comes from the program.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
             QStringLiteral("フォルダ"));
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("ドライブ"));
    // Anything else it does not know stays as Qt wrote it.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Nothing"), QStringLiteral("Nothing"));

    // The 種類 column: the MIME database's Japanese name of the type.
    const QString japanese = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    QLocale::setDefault(QLocale::c());
    const QString inC = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QString type = GetTypeName(QStringLiteral("メモ.txt"));
    QCOMPARE(type, japanese);
    QVERIFY2(type != inC, qPrintable(type));
    QVERIFY2(type.contains(QStringLiteral("テキスト")), qPrintable(type));
}

void TestQtJapanese::fileDialogColumns() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("写真")));
    QFile file(dir.filePath(QStringLiteral("data.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(12345, 'x')) == 12345 && file.flush());
    const QDateTime when(QDate(2024, 12, 27), QTime(10, 59, 30));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("名前を付けて保存"), dir.path());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setViewMode(QFileDialog::Detail);
    UseJapaneseFileViews(dialog);
    dialog.resize(760, 420);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view);
    QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    QTRY_COMPARE(model->rowCount(root), 2);
    QHash<QString, QStringList> rows;
    for (int r = 0; r < model->rowCount(root); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << model->index(r, c, root).data().toString();
        rows.insert(cells.front(), cells);
    }
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"名前", "サイズ", "タイプ", "更新日"}));
    const QStringList folder = rows.value(QStringLiteral("写真"));
    QCOMPARE(folder.value(1), QString());
    QCOMPARE(folder.value(2), QStringLiteral("フォルダ"));
    const QStringList data = rows.value(QStringLiteral("data.txt"));
    QCOMPARE(data.value(1), FormatSizeAuto(12345));
    QCOMPARE(data.value(2), GetTypeName(QStringLiteral("data.txt")));
    QCOMPARE(data.value(3), QStringLiteral("2024/12/27 10:59"));
    testshot::SaveShot(&dialog, QStringLiteral("file_dialog_japanese"));
    dialog.reject();
}

QTEST_MAIN(TestQtJapanese)
#include "tst_QtJapanese.moc"
