// Every editable combo box with a history, in the dialog that owns it: what
// the user types into the focused field stays exactly what was typed, while
// typing and after the field loses the focus, when a longer history entry
// starts with it or an entry differs from it only in case. (The drive
// dialog's Enter and the find dialog's search are checked with their
// dialogs.)
#include "analysis/ui/FindDlg.h"
#include "app/SelectDrive.h"
#include "framework/DialogControls.h"
#include "model/IniData.h"
#include "scan/ui/FilterDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

struct HistoryBox {
    const char* name;
    // Makes the dialog with history as the box's stored history.
    std::function<std::unique_ptr<QDialog>(CIniData*, const QStringList& history)> make;
    int id; // the box's control id
};

const HistoryBox kBoxes[] = {
    {"drive dialog folder",
     [](CIniData* ini, const QStringList& history) {
         ini->m_FolderString = history;
         return std::make_unique<CSelectDrive>(nullptr, ini);
     },
     CSelectDrive::IDC_FOLDER},
    {"scan filter pattern",
     [](CIniData* ini, const QStringList& history) {
         ini->m_FilterString = history;
         return std::make_unique<CFilterDlg>(nullptr, ini);
     },
     CFilterDlg::IDC_PATTERN},
    {"find pattern",
     [](CIniData* ini, const QStringList& history) {
         ini->m_FindString = history;
         return std::make_unique<CFindDlg>(nullptr, ini);
     },
     CFindDlg::IDC_PATTERN},
};

} // namespace

class TestHistoryCombos : public QObject {
    Q_OBJECT
private slots:
    void typedTextStaysAsTyped_data();
    void typedTextStaysAsTyped();
};

void TestHistoryCombos::typedTextStaysAsTyped_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    for (int b = 0; b < int(std::size(kBoxes)); ++b) {
        const QByteArray name = kBoxes[b].name;
        QTest::newRow(name + ", prefix of an entry") << b << "/w/fix"
                                                     << "/w/fixA-copy";
        QTest::newRow(name + ", star before a longer pattern") << b << "*"
                                                               << "*/docs/*";
        QTest::newRow(name + ", entry in another case") << b << "/w/Fix"
                                                        << "/w/fix";
    }
}

void TestHistoryCombos::typedTextStaysAsTyped() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    CIniData ini(nullptr);
    ini.SetDefaults();
    const HistoryBox& kind = kBoxes[box];
    std::unique_ptr<QDialog> dlg = kind.make(&ini, {entry, QStringLiteral("/other")});
    dlg->show();
    auto* combo = FindControl<QComboBox>(dlg.get(), kind.id);
    QVERIFY(combo && combo->isEditable());
    QCOMPARE(combo->count(), 2); // the history is in the list
    QApplication::setActiveWindow(dlg.get());
    combo->setFocus();
    QTRY_VERIFY(combo->lineEdit()->hasFocus());
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), typed);
    QCOMPARE(combo->currentText(), typed);
    QCOMPARE(combo->lineEdit()->selectedText(), QString());
    // Leaving the field finishes the editing: the text stays.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    QTRY_VERIFY(!combo->lineEdit()->hasFocus());
    QCOMPARE(combo->currentText(), typed);
    dlg->reject();
}

QTEST_MAIN(TestHistoryCombos)
#include "tst_HistoryCombos.moc"
