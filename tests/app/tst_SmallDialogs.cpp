// The frames of the program's small dialogs of fixed size: a title and a
// close button, and no minimise or maximise button, which a window manager
// would otherwise offer for a window that cannot be resized anyway.
#include "analysis/ui/FindDlg.h"
#include "analysis/ui/PeriodDlg.h"
#include "app/AboutDlg.h"
#include "app/CommandLineDlg.h"
#include "app/CommentDlg.h"
#include "app/DriveConfirmDlg.h"
#include "compare/ui/CompFindDlg.h"
#include "export/ui/FolderFileDlg.h"
#include "model/IniData.h"
#include "options/FavEditDlg.h"
#include "options/FavGrpDlg.h"
#include "options/NoVersionUpDlg.h"
#include "options/ToolEditDlg.h"
#include "options/VersionCheckDlg.h"
#include "scan/ui/ExcludeEditDlg.h"
#include "scan/ui/FilterDlg.h"
#include "views/CommentEditDlg.h"

#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Ties a test row's name to a factory. The table of these feeds the data function, which hands out
// indexes, and the test then builds one dialog per row from its index.
struct SmallDialog {
    const char* name;
    // Builds the dialog only when called, so no widget exists before QTEST_MAIN has made the
    // application object. The caller owns the result.
    std::function<std::unique_ptr<QWidget>(CIniData*)> make;
};

// For a dialog that can be built without arguments; the settings pointer is ignored.
template <class D> SmallDialog Plain(const char* name) {
    return {name, [](CIniData*) { return std::make_unique<D>(); }};
}

// The null parent leaves the returned unique_ptr as the sole owner.
template <class D> SmallDialog WithSettings(const char* name) {
    return {name, [](CIniData* ini) { return std::make_unique<D>(nullptr, ini); }};
}

// A dialog added here gets its own test row without further changes.
const SmallDialog kDialogs[] = {
    Plain<CAboutDlg>("about"),
    Plain<CDriveConfirmDlg>("drive confirmation"),
    Plain<CCommentDlg>("comment"),
    Plain<CCommentEditDlg>("comment edit"),
    Plain<CPeriodDlg>("period"),
    Plain<CFavEditDlg>("favourite"),
    Plain<CFavGrpDlg>("favourite group"),
    Plain<CToolEditDlg>("external tool"),
    Plain<CVersionCheckDlg>("version check"),
    Plain<CNoVersionUpDlg>("no new version"),
    Plain<CExcludeEditDlg>("excluded folder"),
    Plain<CFolderFile>("text export"),
    Plain<CCommandLineDlg>("command-line wizard"),
    WithSettings<CFilterDlg>("scan filter"),
    WithSettings<CFindDlg>("find"),
    WithSettings<CCompFindDlg>("compare find"),
};

} // namespace

class TestSmallDialogs : public QObject {
    Q_OBJECT
private slots:
    void framesHaveNoMinimiseOrMaximise_data();
    void framesHaveNoMinimiseOrMaximise();
};

void TestSmallDialogs::framesHaveNoMinimiseOrMaximise_data() {
    QTest::addColumn<int>("dialog");
    // The row carries an index, not the entry itself: "scan filter" travels as 13.
    for (int i = 0; i < int(std::size(kDialogs)); ++i)
        QTest::newRow(kDialogs[i].name) << i;
}

void TestSmallDialogs::framesHaveNoMinimiseOrMaximise() {
    QFETCH(int, dialog);
    // Declared before the dialog, so it is destroyed after it and the pointer passed to the
    // factory stays valid throughout.
    CIniData ini(nullptr);
    ini.SetDefaults();
    const std::unique_ptr<QWidget> dlg = kDialogs[dialog].make(&ini);
    const Qt::WindowFlags flags = dlg->windowFlags();
    // The type is compared whole under the mask: Qt::Dialog (3) includes the bit of Qt::Window
    // (1), so a simple bit test would also pass for a plain window.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::CustomizeWindowHint); // the buttons below are the window's own choice
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

QTEST_MAIN(TestSmallDialogs)
#include "tst_SmallDialogs.moc"
