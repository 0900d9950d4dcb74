#include "app/ProgressDlg.h"

#include "app/MainFrame.h"
#include "app/ProgressDlgTexts.h"
#include "app/ScanControl.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/PictureEx.h"
#include "framework/UserMessages.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/SettingsRecords.h"
#include "model/globalhelper.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"
#include "scan/AnalyContext.h"
#include "views/ColumnSets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The note under the message: how many folders the walk could not read.
constexpr unsigned IDS_UNLISTED_FOLDERS = 1005;

// The message line is as wide as the template made it: a long path is
// shortened in its middle so that the sentence around it stays whole, and
// the whole text is the tooltip.
void SetPathText(QLabel* label, const QString& format, const QString& analysed) {
    const QString path = platform::DisplayName(analysed);
    const QFontMetrics metrics = label->fontMetrics();
    const QString sentence = QString(format).remove(QStringLiteral("%s"));
    const int room =
        std::max(label->width() - metrics.horizontalAdvance(sentence), metrics.averageCharWidth() * 12);
    label->setText(
        QString(format).replace(QStringLiteral("%s"), metrics.elidedText(path, Qt::ElideMiddle, room)));
    label->setToolTip(QString(format).replace(QStringLiteral("%s"), path));
}

CAnalySummary* FindSummary(CIniData& settings, const QString& path) {
    for (const std::unique_ptr<CAnalySummary>& s : settings.m_Summary)
        if (s && IsSamePath(s->m_Path, path))
            return s.get();
    return nullptr;
}

} // namespace

CProgressDlg::CProgressDlg(CMainFrame* frame)
    : QDialog(frame), m_Frame(frame), m_Settings(frame ? frame->m_Settings : nullptr) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(LoadResString(AFX_IDS_APP_TITLE));
    m_Timer.setInterval(1000);
    connect(&m_Timer, &QTimer::timeout, this, [this] { OnTimer(); });
    MapMessage(this, UWM_SCAN_DONE, &CProgressDlg::OnScanDone);
    MapMessage(this, UWM_SCAN_ABORTED, &CProgressDlg::OnScanAborted);
    MapMessage(this, UWM_SCAN_COUNTED, &CProgressDlg::OnScanCounted);
}

CProgressDlg::~CProgressDlg() {
    // The walk writes into the tree freed below, and into the main frame's
    // tree for a re-analysis: it stops at its next check, and is waited for.
    if (m_Context)
        m_Context->Cancel();
    m_ControlThread.reset();
    GiveWindowBack();
}

bool CProgressDlg::Create() {
    if (m_Folder)
        m_Path = m_Folder->GetFullPath();
    if (m_Path.isEmpty() || !m_Frame || !m_Settings)
        return false;
    setObjectName(ControlName(CountsFirst() ? 332 : IDD));
    BuildControls();
    TakeWindow();
    BuildContext();
    // The dialog with remaining time counts first and says so.
    SetMessage(CountsFirst() ? 330 : 285); // "%s のファイル数を取得中です。..." / "%s を解析中です。..."
    // The summary table uses the main lists' font.
    SendWindowMessage(m_Frame, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_SummaryList)));

    m_StartTime = COleDateTime::GetCurrentTime();
    m_Clock.start();
    if (!CountsFirst())
        StartTimer();
    if (m_Picture->LoadFromResource(IDR_GIF_SCANNING))
        m_Picture->Play();
    show();
    repaint();

    CScanControl::Setup setup;
    setup.m_Context = m_Context.get();
    setup.m_Parallel = m_Settings->m_Parallel != 0;
    setup.m_CountFirst = CountsFirst();
    setup.m_Root = m_Root.get();
    setup.m_Options = ScanOptions();
    setup.m_Stages = m_Stages;
    m_ControlThread = std::make_unique<CScanControl>(std::move(setup));
    if (!m_ControlThread->Start()) {
        // No controller: the run ends at once as a failed one, so that the
        // user gets the main window back from the dialog as after any end.
        m_Context->m_Failed.store(true);
        PostWindowMessage(this, UWM_SCAN_ABORTED, 1);
    }
    return true;
}

void CProgressDlg::BuildControls() {
    const QSize margin = DialogUnitsToPixels(this, 7, 7);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());

    m_Picture = SetControlId(new CPictureEx(this), IDC_PICTURE);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addSpacing(DialogUnitsToPixels(this, 11, 0).width());
    pictureRow->addWidget(m_Picture);
    pictureRow->addStretch();
    top->addLayout(pictureRow);

    const QSize wide = DialogUnitsToPixels(this, 217, 8);
    m_MessageText = SetControlId(new QLabel(this), IDC_MESSAGE);
    m_MessageText->setAlignment(Qt::AlignCenter);
    m_MessageText->setTextFormat(Qt::PlainText);
    m_MessageText->setFixedWidth(wide.width());
    top->addWidget(m_MessageText);
    m_UnlistedText = SetControlId(new QLabel(this), IDC_UNLISTED);
    m_UnlistedText->setAlignment(Qt::AlignCenter);
    m_UnlistedText->setTextFormat(Qt::PlainText);
    m_UnlistedText->setFixedWidth(wide.width());
    m_UnlistedText->hide();
    top->addWidget(m_UnlistedText);

    AddRowsAboveElapsed(top);

    // Elapsed time at the left, the unit box at the right, and between them
    // the button while the table is hidden (the collapsed dialog).
    QHBoxLayout* left = TimeRow(QStringLiteral("経過時間"), IDC_ELAPSED, 30, &m_ElapsedText);
    m_UnitLabel = SetControlId(new QLabel(QStringLiteral("サイズ表示"), this), IDC_UNIT_LABEL);
    m_UnitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_UnitCombo = SetControlId(new QComboBox(this), IDC_UNIT);
    m_UnitCombo->setMinimumWidth(DialogUnitsToPixels(this, 66, 8).width());
    for (unsigned id = 215; id <= 220; ++id) // "自動サイズ表示" .. "TB 表示": index = SIZEDISP_*
        m_UnitCombo->addItem(LoadResString(id));
    m_UnitCombo->setCurrentIndex(0);
    connect(m_UnitCombo, &QComboBox::currentIndexChanged, this, [this] { FillSummaryList(true); });
    auto* right = new QHBoxLayout;
    right->addStretch();
    right->addWidget(m_UnitLabel);
    right->addWidget(m_UnitCombo);
    m_Button = SetControlId(new QPushButton(LoadResString(293), this), IDC_BUTTON); // "中断"
    m_Button->setDefault(true);
    m_Button->setMinimumSize(DialogUnitsToPixels(this, 43, 14));
    connect(m_Button, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
    m_ElapsedRow = new QGridLayout;
    m_ElapsedRow->addLayout(left, 0, 0);
    m_ElapsedRow->addWidget(m_Button, 0, 1, Qt::AlignCenter);
    m_ElapsedRow->addLayout(right, 0, 2);
    // Equal sides keep the button in the middle.
    const int side = (wide.width() - m_Button->minimumWidth()) / 2;
    m_ElapsedRow->setColumnMinimumWidth(0, side);
    m_ElapsedRow->setColumnMinimumWidth(2, side);
    m_ElapsedRow->setColumnStretch(0, 1);
    m_ElapsedRow->setColumnStretch(2, 1);
    top->addLayout(m_ElapsedRow);

    m_SummaryList = SetControlId(new QTreeWidget(this), IDC_SUMMARY);
    m_SummaryList->setRootIsDecorated(false);
    m_SummaryList->setUniformRowHeights(true);
    m_SummaryList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_SummaryList->setFixedSize(DialogUnitsToPixels(this, 217, 71));
    m_SummaryList->setColumnCount(4);
    const unsigned titles[4] = {286, 213, 211, 287}; // "解析日時", "ﾌｫﾙﾀﾞ数", "ﾌｧｲﾙ数", "ﾌｧｲﾙｻｲｽﾞ"
    QTreeWidgetItem* header = m_SummaryList->headerItem();
    for (int c = 0; c < 4; ++c) {
        header->setText(c, LoadResString(titles[c]));
        header->setTextAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        m_SummaryList->setColumnWidth(c, 100);
    }
    top->addWidget(m_SummaryList);
    m_ButtonRow = new QHBoxLayout;
    top->addLayout(m_ButtonRow);

    m_UnitLabel->hide();
    m_UnitCombo->hide();
    m_SummaryList->hide();
}

void CProgressDlg::AddRowsAboveElapsed(QVBoxLayout*) {}

QHBoxLayout* CProgressDlg::TimeRow(const QString& title, int id, int textWidth, QLabel** text) {
    auto* label = new QLabel(title, this);
    label->setMinimumWidth(DialogUnitsToPixels(this, 32, 8).width());
    *text = SetControlId(new QLabel(QStringLiteral("00:00:00"), this), id);
    (*text)->setMinimumWidth(DialogUnitsToPixels(this, textWidth, 8).width());
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(*text);
    row->addStretch();
    return row;
}

CScanOptions CProgressDlg::ScanOptions() const {
    const CIniData& ini = *m_Settings;
    CScanOptions options;
    if (m_Depth == -1) {
        options.m_AnalyCount = ini.m_AnalyCount;
        options.m_AnalySum = ini.m_AnalySum;
    } else {
        options.m_AnalyCount = m_Depth;
        options.m_AnalySum = m_Summary;
    }
    options.m_NoJunkPoint = ini.m_NoJunkPoint;
    options.m_NoEmptyFolder = ini.m_NoEmptyFolder;
    options.m_Owner = (m_Owner == -1 ? ini.m_Owner : m_Owner) != 0;
    options.m_Exclude = true;
    options.m_ExcludeFolders = ini.m_ExcludeFolder;
    options.m_ScanFilter = true;
    return options;
}

void CProgressDlg::BuildContext() {
    m_Context = std::make_unique<CAnalyContext>(m_Path);
    CAnalyContext& c = *m_Context;
    c.m_ProgressDlg = this;
    if (!m_Folder) {
        m_Root = std::make_unique<CItemRoot>(platform::QStringToName(m_Path));
        c.m_Root = m_Root.get();
        c.m_StartFolder = m_Root->m_RootFolder;
    } else {
        c.m_Root = m_Folder->m_Root;
        c.m_StartFolder = m_Folder;
    }
    c.m_Reanalyze = m_Folder ? 1 : 0;
    // The cluster size is read by the controller: the query can block on a
    // dead network mount.
    PrepareScanContext(c, ScanOptions(), SCANPREP_OPTIONS | SCANPREP_EXCLUSIONS);
}

void CProgressDlg::TakeWindow() {
    // Disabling the main window disables its child windows too; the dialog
    // takes input again at once.
    m_Frame->setEnabled(false);
    setEnabled(true);
    m_WindowTaken = true;
}

void CProgressDlg::GiveWindowBack() {
    if (!m_WindowTaken)
        return;
    m_WindowTaken = false;
    m_Frame->setEnabled(true);
}

void CProgressDlg::SetMessage(unsigned stringId) {
    SetPathText(m_MessageText, LoadResString(stringId), m_Path);
}

void CProgressDlg::StartTimer() {
    m_Timer.start();
}

int64_t CProgressDlg::ElapsedSeconds() const {
    return (m_Clock.elapsed() + 500) / 1000;
}

int CProgressDlg::UnlistedFolders() const {
    return m_Context ? m_Context->m_UnlistedFolders.load() : 0;
}

void CProgressDlg::ShowUnlisted() {
    const int n = UnlistedFolders();
    if (n <= 0) {
        m_UnlistedText->hide();
        return;
    }
    m_UnlistedText->setText(
        LoadResString(IDS_UNLISTED_FOLDERS).replace(QStringLiteral("%d"), FormatNumber(n)));
    m_UnlistedText->show();
}

void CProgressDlg::OnTimer() {
    m_ElapsedText->setText(FormatElapsedTime(ElapsedSeconds()));
    ShowUnlisted();
    m_ElapsedText->repaint();
}

LRESULT CProgressDlg::OnScanCounted(WPARAM, LPARAM) {
    return 0;
}

LRESULT CProgressDlg::OnScanDone(WPARAM, LPARAM) {
    Finish(true);
    return 0;
}

LRESULT CProgressDlg::OnScanAborted(WPARAM, LPARAM) {
    Finish(false);
    return 0;
}

void CProgressDlg::Finish(bool completed) {
    if (m_Finished)
        return;
    m_Timer.stop();
    m_EndTime = COleDateTime::GetCurrentTime();
    // The controller has posted its last word: this returns at once, and
    // from here on the tree is the UI thread's.
    m_ControlThread->Join();
    m_Finished = true;
    m_ElapsedText->setText(FormatElapsedTime(ElapsedSeconds()));
    setWindowTitle(LoadResString(completed ? 288 : 291)); // "完了しました。" / "中断しました。"
    m_Button->setText(LoadResString(289));                // "閉じる"
    m_Button->setEnabled(true);
    m_Completed = completed ? 1 : 0;
    SetMessage(completed ? 290 : 292); // "%s の解析が完了しました。" / "%s の解析を中断しました。"
    m_AnalysisTime = COleDateTime::GetCurrentTime();
    if (completed) {
        if (m_Picture->LoadFromResource(IDR_GIF_DONE))
            m_Picture->Play();
    } else {
        m_Picture->StopAnimation();
    }
    OnFinished(completed);
    ShowUnlisted();

    // The automatic save of a completed new analysis, with the comment
    // question when it is on (a window created now takes input even while
    // its disabled main window does not).
    if (completed && !m_Folder && m_Settings->m_AnalyzeDoneSave)
        m_Frame->SaveAnalysisResult(m_Root.get());
    if (m_Settings->m_AnalyzeDone) {
        CloseRun(completed);
        return;
    }
    FillSummaryList(false);
    if (completed && m_Frame->isMinimized())
        QApplication::alert(m_Frame);
}

void CProgressDlg::OnFinished(bool) {}

void CProgressDlg::OnCancel() {
    if (m_Destroyed)
        return;
    if (!m_Finished) {
        // The controller reports the end; the dialog stays until then.
        m_Button->setEnabled(false);
        if (m_Context)
            m_Context->Cancel();
        return;
    }
    CloseRun(false);
}

void CProgressDlg::CloseRun(bool flash) {
    if (m_Destroyed)
        return;
    StoreSummary();
    GiveWindowBack();
    if (flash && m_Frame->isMinimized())
        QApplication::alert(m_Frame);
    m_Destroyed = true;
    m_Timer.stop();
    m_Picture->StopAnimation();
    hide();
    PostWindowMessage(m_Frame, m_DoneMessage);
}

void CProgressDlg::reject() {
    OnCancel();
}

void CProgressDlg::closeEvent(QCloseEvent* event) {
    event->ignore(); // the close box is the button: cancel, or close after the end
    OnCancel();
}

void CProgressDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Minimising the dialog minimises the main window instead, which takes
    // its dialog along.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        m_Frame->showMinimized();
    }
}

CItemFolder* CProgressDlg::SummaryFolder() const {
    if (m_Folder)
        return m_Folder;
    return m_Root ? m_Root->m_RootFolder : nullptr;
}

void CProgressDlg::FillSummaryList(bool refresh) {
    CItemFolder* folder = SummaryFolder();
    if (!folder)
        return;
    const int unit = m_UnitCombo->currentIndex();
    const QString name = folder->GetName();
    // Only a completed run of a drive root has a previous run to stand beside.
    const CAnalySummary* previous =
        m_Completed && IsDriveRoot(name) ? FindSummary(*m_Settings, name) : nullptr;
    CSummaryFigures now;
    now.folders = uint32_t(folder->m_FolderCount.load());
    now.files = folder->m_FileCount.load();
    now.size = folder->m_Size.load();
    const CSummaryRows rows = BuildSummaryRows(now, m_AnalysisTime, previous, unit);

    m_SummaryList->setUpdatesEnabled(false);
    m_SummaryList->headerItem()->setText(3, SizeColumnTitleOf(unit));
    if (!refresh) {
        m_SummaryList->clear();
        for (const auto& cells : rows) {
            auto* item = new QTreeWidgetItem(m_SummaryList);
            for (int c = 0; c < 4; ++c) {
                item->setText(c, cells[size_t(c)]);
                item->setTextAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            }
        }
    } else {
        for (int r = 0; r < m_SummaryList->topLevelItemCount() && r < int(rows.size()); ++r)
            m_SummaryList->topLevelItem(r)->setText(3, rows[size_t(r)][3]);
    }
    for (int c = 0; c < 4; ++c)
        m_SummaryList->resizeColumnToContents(c);
    m_SummaryList->setUpdatesEnabled(true);
    if (!refresh)
        ExpandForSummary();
}

void CProgressDlg::ExpandForSummary() {
    if (m_Expanded)
        return;
    m_Expanded = true;
    // The button goes below the table; the unit box takes its place.
    m_ElapsedRow->removeWidget(m_Button);
    m_ButtonRow->addStretch();
    m_ButtonRow->addWidget(m_Button);
    m_ButtonRow->addStretch();
    m_UnitLabel->show();
    m_UnitCombo->show();
    m_SummaryList->show();
    m_Button->setFocus();
}

void CProgressDlg::StoreSummary() {
    CItemFolder* folder = SummaryFolder();
    if (!m_Completed || !folder)
        return;
    const QString name = folder->GetName();
    if (!IsDriveRoot(name))
        return;
    CAnalySummary* record = FindSummary(*m_Settings, name);
    if (!record) {
        m_Settings->m_Summary.push_back(std::make_unique<CAnalySummary>());
        record = m_Settings->m_Summary.back().get();
        record->m_Path = name;
    }
    record->m_Files = folder->m_FileCount.load();
    record->m_Folders = uint32_t(folder->m_FolderCount.load());
    record->m_Size = folder->m_Size.load();
    record->m_Time = m_AnalysisTime;
}

CItemRoot* CProgressDlg::TakeRoot() {
    return m_Root.release();
}
