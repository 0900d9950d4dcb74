/*
 * Runs a wizard that puts together a command line for the program. All six pages are created at
 * the start in one stack, and m_Step, from 0 to 5, picks the one shown. OnNext and OnBack move
 * m_Step, passing over steps 2 and 3 when page 2 does not ask for a background run, and ShowStep
 * then sets buttons and focus to match. Messages mapped for the target and the output switch Next
 * on or off while a page is in use. Arriving at step 5 builds the text that the copy button puts
 * on the clipboard.
 */
#include "app/CommandLineDlg.h"

#include "app/CommandLinePage.h"
#include "app/CommandLineWizardText.h"
#include "app/UnattendedStart.h"
#include "framework/Clipboard.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/IconRes.h"
#include "framework/UserMessages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Indexed by step, with one title for each step button. The last page, step 5, has no title and no
// button.
const char* const kStepTitles[] = {"解析対象", "実行方法", "保存・出力", "除外フォルダ", "オプション"};

} // namespace

// --- CCommandLineBtn ---

CCommandLineBtn::CCommandLineBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // The button only marks a step, so it is disabled and takes neither clicks nor focus.
    // paintEvent draws both states itself, so the style's disabled look does not show.
    setEnabled(false);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    setFont(bold);
    setMinimumHeight(32);
    // Room around the bold caption, which is drawn unclipped.
    setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + 28);
}

void CCommandLineBtn::SetActive(bool active) {
    // With this test a change of step repaints two buttons at most, the one left and the one
    // entered.
    if (m_Active == active)
        return;
    m_Active = active;
    update();
}

void CCommandLineBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_Active ? QColor(167, 179, 235) : QColor(218, 230, 249));
    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p.setPen(QColor(0xFA, 0xFA, 0xFA));
    // The light copy, one pixel right and down, has to be drawn first; the caption then covers it
    // and leaves a raised edge.
    p.drawText(rect().translated(1, 1), flags, text());
    p.setPen(m_Active ? QColor(0x32, 0x32, 0x32) : QColor(0xBE, 0xBE, 0xBE));
    p.drawText(rect(), flags, text());
}

// --- CCommandLineDlg ---

CCommandLineDlg::CCommandLineDlg(QWidget* parent)
    : QDialog(parent), m_FullProgram(QCoreApplication::applicationFilePath()) {
    setWindowTitle(QStringLiteral("コマンドライン作成ウィザード"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(393));
    setObjectName(QStringLiteral("id353"));

    m_StepGroup = SetControlId(new QGroupBox(this), IDC_STEP_GROUP);
    auto* steps = new QVBoxLayout(m_StepGroup);
    const int stepIds[] = {IDC_STEP1, IDC_STEP2, IDC_STEP3, IDC_STEP4, IDC_STEP5};
    // kStepTitles and stepIds are read with the same index, so both need an entry for every
    // element of m_StepButtons.
    for (size_t i = 0; i < m_StepButtons.size(); ++i) {
        m_StepButtons[i] =
            SetControlId(new CCommandLineBtn(QString::fromUtf8(kStepTitles[i]), m_StepGroup), stepIds[i]);
        steps->addWidget(m_StepButtons[i]);
    }
    steps->addStretch();

    m_PageArea = new QWidget(this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_Back = SetControlId(new QPushButton(QStringLiteral("戻る"), this), IDC_BACK);
    m_Next = SetControlId(new QPushButton(QStringLiteral("次へ"), this), IDC_NEXT);
    m_Copy = SetControlId(new QPushButton(QStringLiteral("コピー"), this), IDC_COPY);
    m_Close = SetControlId(new QPushButton(QStringLiteral("閉じる"), this), IDCANCEL);
    // Enter presses the focused button: the wizard has no one default action.
    for (QPushButton* b : {m_Back, m_Next, m_Copy, m_Close})
        b->setAutoDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(m_StepGroup);
    top->addWidget(m_PageArea, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_Back);
    buttons->addWidget(m_Next);
    buttons->addWidget(m_Copy);
    buttons->addSpacing(16);
    buttons->addWidget(m_Close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(m_Next, &QPushButton::clicked, this, &CCommandLineDlg::OnNext);
    connect(m_Back, &QPushButton::clicked, this, &CCommandLineDlg::OnBack);
    connect(m_Copy, &QPushButton::clicked, this, &CCommandLineDlg::OnCopy);
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
    MapMessage(this, UWM_WIZARD_TARGET_SET, &CCommandLineDlg::OnTargetSet);
    MapMessage(this, UWM_WIZARD_OUTPUT_CHANGED, &CCommandLineDlg::OnOutputChanged);

    // OnInitDialog: the pages, step 0, the focus on the page's first control.
    CreatePages();
    // Takes the larger value in each direction: 600 by 400 against a hint of 560 by 430 gives 600
    // by 430. The pages must exist by now for the hint to include them.
    setFixedSize(DialogUnitsToPixels(this, 399, 233).expandedTo(sizeHint()));
    ShowStep();
    // ShowStep leaves the focus alone at step 0 while no target is set, so it is placed here. The
    // search result is used unchecked: page 1 must contain a push button.
    m_Page1->findChild<QPushButton*>()->setFocus();
}

CCommandLineDlg::~CCommandLineDlg() = default;

void CCommandLineDlg::CreatePages() {
    auto* stack = new QStackedLayout(m_PageArea);
    stack->setContentsMargins(5, 0, 0, 0);
    m_Page1 = new CCommandLine1Dlg(this);
    m_Page2 = new CCommandLine2Dlg(this);
    m_Page3 = new CCommandLine3Dlg(this);
    m_Page4 = new CCommandLine4Dlg(this);
    m_Page5 = new CCommandLine5Dlg(this);
    m_Page6 = new CCommandLine6Dlg(this);
    // The position in this array is the step number that ShowStep uses, so a page moved here must
    // move in its switch and in the skips of OnNext and OnBack too.
    m_Pages = {m_Page1, m_Page2, m_Page3, m_Page4, m_Page5, m_Page6};
    for (QWidget* page : m_Pages) {
        page->setMinimumSize(DialogUnitsToPixels(this, 245, 199));
        stack->addWidget(page);
    }
    // The wizard starts with the background run chosen, which is the path through all six steps.
    m_Page2->findChild<QRadioButton*>(ControlName(CCommandLine2Dlg::IDC_BACKGROUND))->setChecked(true);
    m_Page4->PrepareList();
    m_Page5->m_Initialized = true;
}

void CCommandLineDlg::ShowStep() {
    // At step 5 no index matches, so no step button is highlighted.
    for (size_t i = 0; i < m_StepButtons.size(); ++i)
        m_StepButtons[i]->SetActive(int(i) == m_Step);
    static_cast<QStackedLayout*>(m_PageArea->layout())->setCurrentWidget(m_Pages[size_t(m_Step)]);
    switch (m_Step) {
    case 0:
        m_Next->setEnabled(!m_Page1->m_Target.isEmpty());
        m_Back->setEnabled(false);
        m_Copy->setEnabled(false);
        // A disabled button cannot take the focus, so it moves only when Next can be pressed.
        if (m_Next->isEnabled())
            m_Next->setFocus();
        break;
    case 2:
        // This step cannot be left forwards until page 3 has some output chosen.
        m_Next->setEnabled(m_Page3->HasOutput());
        m_Back->setEnabled(true);
        m_Copy->setEnabled(false);
        if (m_Next->isEnabled())
            m_Next->setFocus();
        else if (QWidget* first = m_Page3->findChild<QCheckBox*>())
            first->setFocus();
        break;
    case 5:
        m_Next->setEnabled(false);
        m_Back->setEnabled(true);
        m_Copy->setEnabled(true);
        // Built anew at each arrival, so changes made after going back are included.
        BuildCommandLine();
        m_Copy->setFocus();
        break;
    default:
        m_Next->setEnabled(true);
        m_Back->setEnabled(true);
        m_Copy->setEnabled(false);
        m_Next->setFocus();
        break;
    }
}

// With a background run the steps go 1, 2, 3, 4. Without one, leaving step 1 gives 2, the first
// skip makes it 3 and the second makes it 4, so the output and excluded-folder pages are passed
// over.
void CCommandLineDlg::OnNext() {
    const bool background = m_Page2->IsBackground();
    const int left = m_Step;
    ++m_Step;
    if (left == 1 && !background)
        ++m_Step;
    if (m_Step == 3 && !background)
        ++m_Step;
    // Keeps m_Step a valid index into m_Pages. ShowStep disables Next at step 5, so the buttons do
    // not normally lead here.
    if (m_Step >= 6)
        m_Step = 0;
    ShowStep();
}

// Mirrors OnNext: without a background run, leaving step 4 gives 3, then 2, then 1.
void CCommandLineDlg::OnBack() {
    const bool background = m_Page2->IsBackground();
    const int left = m_Step;
    --m_Step;
    if (left == 4 && !background)
        --m_Step;
    if (m_Step == 2 && !background)
        --m_Step;
    // A negative step would turn into a huge index when ShowStep casts it to size_t.
    if (m_Step < 0)
        m_Step = 0;
    ShowStep();
}

LRESULT CCommandLineDlg::OnTargetSet(WPARAM, LPARAM) {
    // Only the button is updated. Calling ShowStep would move the focus to Next while the user is
    // still working on the page.
    m_Next->setEnabled(!m_Page1->m_Target.isEmpty());
    return 0;
}

LRESULT CCommandLineDlg::OnOutputChanged(WPARAM, LPARAM) {
    m_Next->setEnabled(m_Page3->HasOutput());
    return 0;
}

void CCommandLineDlg::BuildCommandLine() {
    const bool background = m_Page2->IsBackground();
    // The parts do not follow the order of the steps: page 5 comes before page 4. Pages 3 and 4
    // are asked even when their steps were skipped, and the background flag is passed along with
    // their parts.
    m_CommandLine = JoinCommandLine(UnattendedProgramFor(m_FullProgram), m_Page1->GetCommandLinePart(),
                                    background, m_Page3->GetCommandLinePart(), m_Page5->GetCommandLinePart(),
                                    m_Page4->GetCommandLinePart());
    m_Page6->SetCommandLine(m_CommandLine);
}

void CCommandLineDlg::OnCopy() {
    // Copy is enabled only at step 5, after BuildCommandLine has filled m_CommandLine, the same
    // string that page 6 was given.
    CopyTextToClipboard(m_CommandLine);
}
