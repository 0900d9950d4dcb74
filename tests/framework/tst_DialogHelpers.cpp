// Message boxes (title, icon, buttons, default button, answer), the resizable
// dialog layout (anchors, minimum size, saved size), the splitter (pane
// sizes read and set, the last pane taking the change, the active pane) and
// the drop action every drop target answers.
#include "framework/CmdTarget.h"
#include "framework/CommandRouter.h"
#include "framework/DlgLayout.h"
#include "framework/DropAction.h"
#include "framework/MessageBox.h"
#include "framework/SplitterWndEx2.h"
#include "res/StringTable.h"
#include "support/DialogDriver.h"
#include "support/DropDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Copy of what the box showed, taken while it was open, so a test can compare it after the modal
// call has returned. found stays false if no box ever ran; def stays NoButton if the box has no
// default button.
struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton def = QMessageBox::NoButton;
};

// Reads the box that is about to run and answers it with press (or with Escape
// when press is NoButton).
void AnswerNextBox(SeenBox* seen, QMessageBox::StandardButton press) {
    // Only registers the callback and returns; the lambda runs later, inside the modal call that
    // the test makes next. So press is captured by value, and *seen must outlive that call. A
    // press other than NoButton must be a button the box has, because box->button() gives null for
    // any other.
    dialogdriver::WhenModal<QMessageBox>([seen, press](QMessageBox* box) {
        seen->found = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen->buttons << box->standardButton(b);
        // Sorted by enum value, so that the comparison does not depend on the order in which Qt
        // lists the buttons. Expected lists must be in the same order, such as Ok (0x400) before
        // Cancel (0x400000).
        std::sort(seen->buttons.begin(), seen->buttons.end());
        if (QPushButton* d = box->defaultButton())
            seen->def = box->standardButton(d);
        // Escape stands for closing the box without choosing, so the answer then depends on which
        // button the box treats as its escape button.
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    });
}

// Both a widget and a command target, so one object can serve as both arguments of
// CCommandRouter::AddView in the active pane test.
class View : public QWidget, public CCmdTarget {
public:
    using QWidget::QWidget;
};

// A drop target as the program's windows are: it answers with AcceptDropAsCopy.
class DropTarget : public QWidget {
public:
    // Qt delivers drag and drop events only to widgets that accept drops.
    DropTarget() { setAcceptDrops(true); }
    // Counts only the drops that AcceptDropAsCopy took; a refused one leaves it unchanged.
    int m_Drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptDropAsCopy(event); }
    void dropEvent(QDropEvent* event) override {
        if (AcceptDropAsCopy(event))
            ++m_Drops;
    }
};

} // namespace

// Qt Test runs each private slot as a test, and runs a slot once per row when a slot of the same
// name with _data exists. The class has no fields: each test builds its own widgets, so the tests
// do not depend on their order.
class TestDialogHelpers : public QObject {
    Q_OBJECT
private slots:
    void messageBoxCarriesTitleIconAndDefaultButton_data();
    void messageBoxCarriesTitleIconAndDefaultButton();
    void messageBoxShowsTextAsPlainTextWithOwnCaption();
    void anchorsMoveControls_data();
    void anchorsMoveControls();
    void layoutKeepsMinimumAndRestoresLargerSavedSize();
    void layoutIgnoresLateControlsAndUnknownIds();
    void splitterPositionsCanBeReadAndSet();
    void splitterActivePaneIsFramesActiveView();
    void dropsAreCopiesOrLinksNeverMoves_data();
    void dropsAreCopiesOrLinksNeverMoves();
};

void TestDialogHelpers::messageBoxCarriesTitleIconAndDefaultButton_data() {
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("press"); // a QMessageBox::StandardButton, NoButton: Escape
    QTest::addColumn<int>("icon");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer");
    using B = QMessageBox::StandardButton;
    // These lists are in ascending enum order because AnswerNextBox sorts what it reads; {Cancel,
    // Ok} would never match.
    const QList<B> ok{QMessageBox::Ok};
    const QList<B> yesNo{QMessageBox::Yes, QMessageBox::No};
    const QList<B> yesNoCancel{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    const QList<B> okCancel{QMessageBox::Ok, QMessageBox::Cancel};
    QTest::newRow("failure") << unsigned(MB_OK | MB_ICONSTOP) << int(QMessageBox::Ok)
                             << int(QMessageBox::Critical) << ok << int(QMessageBox::Ok) << int(IDOK);
    // No button flag is given: MB_OK is 0, so the box still has its OK button. Escape on a box
    // with that single button must answer IDOK.
    QTest::newRow("notice") << unsigned(MB_ICONINFORMATION) << int(QMessageBox::NoButton)
                            << int(QMessageBox::Information) << ok << int(QMessageBox::Ok) << int(IDOK);
    QTest::newRow("analyse? Yes default")
        << unsigned(MB_YESNO | MB_ICONQUESTION) << int(QMessageBox::Yes) << int(QMessageBox::Question)
        << yesNo << int(QMessageBox::Yes) << int(IDYES);
    // MB_DEFBUTTON2 counts in button order, so with Yes, No the default is No.
    QTest::newRow("delete? No default")
        << unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) << int(QMessageBox::No)
        << int(QMessageBox::Question) << yesNo << int(QMessageBox::No) << int(IDNO);
    // Yes is the default here, yet Escape must answer IDNO: closing a question must not count as
    // agreeing to it.
    QTest::newRow("Yes/No closed") << unsigned(MB_YESNO | MB_ICONQUESTION) << int(QMessageBox::NoButton)
                                   << int(QMessageBox::Question) << yesNo << int(QMessageBox::Yes)
                                   << int(IDNO);
    // The pressed button differs from the default, which shows that the answer follows the press:
    // Cancel is the default, Ok is clicked, IDOK comes back.
    QTest::newRow("rejected input") << unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2)
                                    << int(QMessageBox::Ok) << int(QMessageBox::Warning) << okCancel
                                    << int(QMessageBox::Cancel) << int(IDOK);
    // Without an icon flag the box must report NoIcon. The third of Yes, No, Cancel is the
    // default, while No is pressed.
    QTest::newRow("third default") << unsigned(MB_YESNOCANCEL | MB_DEFBUTTON3) << int(QMessageBox::No)
                                   << int(QMessageBox::NoIcon) << yesNoCancel << int(QMessageBox::Cancel)
                                   << int(IDNO);
}

void TestDialogHelpers::messageBoxCarriesTitleIconAndDefaultButton() {
    QFETCH(unsigned, type);
    QFETCH(int, press);
    QFETCH(int, icon);
    QFETCH(QList<QMessageBox::StandardButton>, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, answer);
    SeenBox seen;
    // Must come before AfxMessageBox, which does not return until the box is answered.
    AnswerNextBox(&seen, static_cast<QMessageBox::StandardButton>(press));
    const int got = AfxMessageBox(LoadResString(IDS_SAVE_FAILED), type);
    // Checked first, since without a box the fields below would only hold their initial values.
    QVERIFY(seen.found);
    // No caption is passed to AfxMessageBox, so this is the caption it uses by itself.
    QCOMPARE(seen.title, QStringLiteral("Velmorak"));
    QCOMPARE(seen.text, QStringLiteral("保存に失敗しました。"));
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(int(seen.def), defaultButton);
    QCOMPARE(got, answer);
}

void TestDialogHelpers::messageBoxShowsTextAsPlainTextWithOwnCaption() {
    SeenBox seen;
    AnswerNextBox(&seen, QMessageBox::Ok);
    QWidget owner;
    owner.show();
    // Has both a tag and an ampersand, which Qt could take for rich text if the box left the
    // format to be detected.
    const QString text = QStringLiteral("<b>/home/a&b</b> が見つかりません。");
    QCOMPARE(MessageBox(&owner, text, LoadResString(259), MB_ICONSTOP), IDOK);
    QCOMPARE(seen.title, QStringLiteral("最新バージョンチェック"));
    // text() returns the string as it was set, whatever the format, so this alone does not prove
    // plain display; the second box checks textFormat() for that.
    QCOMPARE(seen.text, text);
    // Plain text: the label shows the angle brackets instead of bold text.
    SeenBox again;
    dialogdriver::WhenModal<QMessageBox>([&again, &owner](QMessageBox* box) {
        // No minimise or maximise button on a box.
        again.found = box->textFormat() == Qt::PlainText && box->parentWidget() == &owner &&
                      dialogdriver::HasFixedDialogFrame(box);
        box->button(QMessageBox::Ok)->click();
    });
    // The owner passed here must become the box's parent. again.found is false if no box came up
    // or if one of the conditions in the callback failed.
    AfxMessageBox(text, MB_OK, &owner);
    QVERIFY(again.found);
}

void TestDialogHelpers::anchorsMoveControls_data() {
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QSize>("grownTo");
    QTest::addColumn<QRect>("expected");
    // The control starts at (20, 30) with size 40 x 10 in a 200 x 100 dialog.
    const int K = CDlgLayout::ANCHOR_KEEP_SIZE, N = CDlgLayout::ANCHOR_KEEP_NEAR,
              F = CDlgLayout::ANCHOR_FOLLOW_FAR;
    QTest::newRow("0 scales both edges") << 0 << 0 << QSize(400, 200) << QRect(40, 60, 80, 20);
    // The window grows by 100 x 50, and position moves by the same amount: x 20 + 100 = 120, y 30
    // + 50 = 80, size unchanged.
    QTest::newRow("5 moves with the far edge")
        << (K | F) << (K | F) << QSize(300, 150) << QRect(120, 80, 40, 10);
    // The near edges stay at 20 and 30, the far ones move with the window: right 60 + 100 = 160,
    // so width 140; bottom 40 + 50 = 90, so height 60.
    QTest::newRow("6 stretches") << (N | F) << (N | F) << QSize(300, 150) << QRect(20, 30, 140, 60);
    QTest::newRow("3 stays") << (K | N) << (K | N) << QSize(300, 150) << QRect(20, 30, 40, 10);
    // Only the far edges scale: right 60 * 2 = 120 gives width 100, bottom 40 * 2 = 80 gives
    // height 50.
    QTest::newRow("2 keeps near, scales far") << N << N << QSize(400, 200) << QRect(20, 30, 100, 50);
    QTest::newRow("1 scales position, keeps size") << K << K << QSize(400, 200) << QRect(40, 60, 40, 10);
    // Near edges double to 40 and 60, far edges move by the growth of 200 x 100: right 60 + 200 =
    // 260 gives width 220, bottom 40 + 100 = 140 gives height 80.
    QTest::newRow("4 scales near, far follows") << F << F << QSize(400, 200) << QRect(40, 60, 220, 80);
    // Truncation towards zero: 20 * 1.5 = 30, 60 * 1.5 = 90; 30 * 1.33.. = 39.9 -> 39.
    QTest::newRow("ratios truncate") << 0 << 0 << QSize(300, 133) << QRect(30, 39, 60, 14);
}

void TestDialogHelpers::anchorsMoveControls() {
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    QFETCH(QSize, grownTo);
    QFETCH(QRect, expected);
    QDialog dialog;
    dialog.resize(200, 100);
    auto* control = new QLabel(&dialog);
    // The layout finds a control by its object name, "id" and the number: this is the one
    // SetAnchor(1000, ...) addresses.
    control->setObjectName(QStringLiteral("id1000"));
    control->setGeometry(20, 30, 40, 10);
    CDlgLayout layout;
    // Called after the dialog and the control have their starting geometry, since that is what
    // later sizes are measured against, and before SetAnchor, which works on the controls Init
    // found.
    layout.Init(&dialog);
    layout.SetAnchor(1000, horizontal, vertical);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(grownTo);
    // Makes sure the window really got the size asked for; the expected rectangle holds for that
    // size only.
    QCOMPARE(dialog.size(), grownTo);
    // Edges are scaled and truncated, not sizes. In the row "ratios truncate" the bottom is 40 *
    // 1.33 = 53.2 -> 53 and the top 39, so the height is 14, where scaling the height of 10 would
    // give 13.
    QCOMPARE(control->geometry(), expected);
    // Back to the template size: everything is where it started.
    dialog.resize(200, 100);
    // Holds only if each layout starts from the geometry at Init and not from the last result:
    // scaling the truncated top of 39 back by 100 / 133 would give 29 instead of 30.
    QCOMPARE(control->geometry(), QRect(20, 30, 40, 10));
}

void TestDialogHelpers::layoutKeepsMinimumAndRestoresLargerSavedSize() {
    QDialog dialog;
    dialog.resize(300, 200);
    CDlgLayout layout;
    layout.Init(&dialog);
    // The template is the dialog's size at the time of Init, which also becomes its minimum size.
    QCOMPARE(layout.TemplateSize(), QSize(300, 200));
    QCOMPARE(dialog.minimumSize(), QSize(300, 200));
    dialog.resize(100, 50); // cannot be made smaller than the template
    QCOMPARE(dialog.size(), QSize(300, 200));

    struct Case {
        int w, h;
        QSize expected;
    };
    const Case cases[] = {
        {0, 0, {300, 200}},     // nothing saved: as designed
        {500, 400, {500, 400}}, // larger: restored
        {250, 450, {300, 450}}, // per axis: the narrower width is ignored
        {100, 100, {300, 200}}, // smaller: ignored
    };
    for (const Case& c : cases) {
        // Needed before each case, because RestoreSize leaves an ignored axis as it is: without it
        // the width of 500 from the second case would remain in the third.
        dialog.resize(300, 200);
        layout.RestoreSize(c.w, c.h);
        QCOMPARE(dialog.size(), c.expected);
    }

    // A dialog laid out by Qt takes its layout's size as the template.
    QDialog laidOut;
    auto* box = new QVBoxLayout(&laidOut);
    auto* label = new QLabel(QStringLiteral("コメントがあれば入力してください。"), &laidOut);
    box->addWidget(label);
    CDlgLayout second;
    second.Init(&laidOut);
    // At least the label's width, not equal to it, as the layout adds its margins.
    QVERIFY(second.TemplateSize().width() >= label->sizeHint().width());
    QCOMPARE(laidOut.minimumSize(), second.TemplateSize());
    // The saved height of 0 is ignored while the width is restored, so each axis is judged alone
    // here too.
    second.RestoreSize(second.TemplateSize().width() + 100, 0);
    QCOMPARE(laidOut.width(), second.TemplateSize().width() + 100);
}

void TestDialogHelpers::layoutIgnoresLateControlsAndUnknownIds() {
    QDialog dialog;
    dialog.resize(200, 100);
    auto* known = new QLabel(&dialog);
    known->setObjectName(QStringLiteral("id1"));
    known->setGeometry(10, 10, 20, 10);
    CDlgLayout layout;
    layout.Init(&dialog);
    auto* late = new QLabel(&dialog);
    late->setObjectName(QStringLiteral("id2"));
    late->setGeometry(50, 50, 20, 10);
    // If this control were laid out, its width would grow with the dialog from 20 to 220; the
    // check below shows that the anchor has no effect.
    layout.SetAnchor(2, CDlgLayout::ANCHOR_KEEP_NEAR | CDlgLayout::ANCHOR_FOLLOW_FAR, 0);
    // No control has this id; the call must do nothing.
    layout.SetAnchor(77, CDlgLayout::ANCHOR_KEEP_NEAR | CDlgLayout::ANCHOR_FOLLOW_FAR, 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(400, 200);
    QCOMPARE(late->geometry(), QRect(50, 50, 20, 10));  // created after Init: never moved
    QCOMPARE(known->geometry(), QRect(20, 20, 40, 20)); // flags 0: scaled
}

void TestDialogHelpers::splitterPositionsCanBeReadAndSet() {
    // The main frame's layout: tree | (folder list / file list).
    QWidget frame;
    auto* box = new QVBoxLayout(&frame);
    // Without margins the outer splitter fills the frame, so the widths below can be worked out
    // from the frame's 1000 pixels.
    box->setContentsMargins(0, 0, 0, 0);
    auto* outer = new CSplitterWndEx2(1, 2, &frame);
    box->addWidget(outer);
    // Created without a parent; it becomes part of the window when it is set as a pane of outer.
    auto* inner = new CSplitterWndEx2(2, 1);
    auto* tree = new QLabel(QStringLiteral("tree"));
    auto* dirs = new QLabel(QStringLiteral("dirs"));
    auto* files = new QLabel(QStringLiteral("files"));
    // A cell that has no pane yet gives null, as does the cell outside the 1 x 2 grid asked for
    // further down.
    QVERIFY(!outer->GetPane(0, 0));
    outer->SetPane(0, 0, tree, QSize(150, 100));
    outer->SetPane(0, 1, inner);
    inner->SetPane(0, 0, dirs, QSize(100, 120));
    inner->SetPane(1, 0, files);
    QCOMPARE(outer->GetPane(0, 0), static_cast<QWidget*>(tree));
    QCOMPARE(inner->GetPane(1, 0), static_cast<QWidget*>(files));
    QVERIFY(!outer->GetPane(1, 0));

    int cur = 0, min = 0;
    outer->GetColumnInfo(0, cur, min);
    QCOMPARE(cur, 150); // before the first layout: the ideal asked for
    frame.resize(800, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    outer->GetColumnInfo(0, cur, min);
    QCOMPARE(cur, 150);
    QCOMPARE(tree->width(), 150);
    inner->GetRowInfo(0, cur, min);
    QCOMPARE(cur, 120);

    // The window grows: the first panes keep their size, the last takes it.
    frame.resize(1000, 700);
    // The layout may follow the resize a little later, so wait for it before reading the sizes.
    QTRY_COMPARE(outer->width(), 1000);
    outer->GetColumnInfo(0, cur, min);
    QCOMPARE(cur, 150);
    inner->GetRowInfo(0, cur, min);
    QCOMPARE(cur, 120);
    // The first row keeps its 120 and the bar its own width; the rest of the height belongs to the
    // last pane.
    QCOMPARE(files->height(), inner->height() - 120 - inner->handleWidth());

    // Setting a position moves the bar at the next recalculation.
    outer->SetColumnInfo(0, 300, 10);
    outer->RecalcLayout();
    outer->GetColumnInfo(0, cur, min);
    QCOMPARE(cur, 300);
    QCOMPARE(min, 10);
    // With the first column at 300, the last pane gets the 700 that remain, less the bar.
    QCOMPARE(inner->width(), 1000 - 300 - outer->handleWidth());
    // A position is not clamped to the window: the last pane may get nothing.
    inner->SetRowInfo(0, 5000, 0);
    inner->RecalcLayout();
    QCOMPARE(inner->sizes().value(1), 0);
}

void TestDialogHelpers::splitterActivePaneIsFramesActiveView() {
    // Without a frame's router: the focus widget.
    {
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* splitter = new CSplitterWndEx2(1, 2, &window);
        box->addWidget(splitter);
        auto* edit = new QLineEdit;
        splitter->SetPane(0, 0, new QLabel(QStringLiteral("x")));
        splitter->SetPane(0, 1, edit);
        window.show();
        window.activateWindow();
        // A widget has keyboard focus only in the active window, so setFocus() has to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(splitter->GetActivePane(), static_cast<QWidget*>(edit));
    }
    // In a frame: its active view, also one that is not a pane of this splitter
    // (the frame shows it in a pane's place), and it stays while the focus is
    // in something that is not a view.
    QWidget frame;
    // The splitter is never handed this router; GetActivePane has to find it through the frame it
    // sits in.
    CCommandRouter router(&frame, nullptr);
    auto* box = new QVBoxLayout(&frame);
    auto* splitter = new CSplitterWndEx2(1, 2, &frame);
    box->addWidget(splitter);
    auto* view = new View;
    auto* plain = new QLineEdit;
    view->setFocusPolicy(Qt::StrongFocus);
    splitter->SetPane(0, 0, view);
    splitter->SetPane(0, 1, plain);
    // A child of the frame but no pane of the splitter, unlike view; both are registered with the
    // router, while plain is not.
    auto* elsewhere = new View(&frame);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    box->addWidget(elsewhere);
    router.AddView(view, view);
    router.AddView(elsewhere, elsewhere);
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    elsewhere->setFocus();
    QTRY_COMPARE(splitter->GetActivePane(), static_cast<QWidget*>(elsewhere));
    plain->setFocus();
    // Wait for the focus itself: the active pane is expected not to change, so comparing it at
    // once would pass even before the focus had moved.
    QTRY_VERIFY(plain->hasFocus());
    QCOMPARE(splitter->GetActivePane(), static_cast<QWidget*>(elsewhere));
    view->setFocus();
    // Focus on another registered view does change the answer, so the result above was kept on
    // purpose and not merely stuck.
    QTRY_COMPARE(splitter->GetActivePane(), static_cast<QWidget*>(view));
}

void TestDialogHelpers::dropsAreCopiesOrLinksNeverMoves_data() {
    QTest::addColumn<Qt::DropActions>("offered");
    QTest::addColumn<Qt::DropAction>("taken"); // IgnoreAction: refused
    QTest::newRow("copy, move, link") << dropdriver::kOffered << Qt::CopyAction;
    QTest::newRow("copy, move") << (Qt::CopyAction | Qt::MoveAction) << Qt::CopyAction;
    // Copy is not offered, so the link is taken although the source proposes the move.
    QTest::newRow("move, link") << (Qt::MoveAction | Qt::LinkAction) << Qt::LinkAction;
    // The explicit conversion is needed because Qt Test requires the value's type to be that of
    // the column, and a lone enumerator is a Qt::DropAction.
    QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::IgnoreAction;
}

// The source proposes the move each time; the answer is never a move.
void TestDialogHelpers::dropsAreCopiesOrLinksNeverMoves() {
    QFETCH(Qt::DropActions, offered);
    QFETCH(Qt::DropAction, taken);
    DropTarget target;
    target.resize(100, 100);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp"))});
    const dropdriver::DropAnswer answer = dropdriver::DropProposingMove(&target, &data, offered);
    // IgnoreAction in the row means refusal, which must show at the enter as well as at the drop.
    const bool accepted = taken != Qt::IgnoreAction;
    QCOMPARE(answer.entered, accepted);
    QCOMPARE(answer.dropped, accepted);
    QCOMPARE(target.m_Drops, accepted ? 1 : 0);
    // A refused drop has no action to compare; for an accepted one, enter, move and drop must all
    // report the same one.
    if (accepted) {
        QCOMPARE(answer.enterAction, taken);
        QCOMPARE(answer.moveAction, taken);
        QCOMPARE(answer.dropAction, taken);
    }
}

QTEST_MAIN(TestDialogHelpers)
#include "tst_DialogHelpers.moc"
