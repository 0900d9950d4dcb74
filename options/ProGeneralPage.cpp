/*
 * Ties a page of controls to the integer fields of CIniData, mostly through a table: AddCheck
 * creates a check box and records which field it stands for, and Show and OnApply walk that table
 * in opposite directions. Controls that do not map one to one onto a field, such as the start-up
 * radios, the level and the two delete options, are handled by hand in both places. Show serves
 * both the first display and the reset, which differ only in the CIniData they pass and in the
 * save folder, which Show does not touch. OnApply tests the save folder before it writes anything,
 * so a refusal leaves the settings whole.
 */
#include "options/ProGeneralPage.h"

#include "framework/DialogControls.h"
#include "framework/EditBrowse.h"
#include "framework/MessageBox.h"
#include "model/HistoryFolder.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "options/PageLayout.h"
#include "res/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    IDS_FOLDER_MISSING = 283, // "指定されたフォルダ(%s)が存在しません。"
    IDS_SAVE_PATH_TITLE = 284,
};

// Upper limit of the level, used both for the spin box's range and for clamping a stored value in
// Show.
constexpr int kMaxLevel = 9999;

} // namespace

// Creates every control and its connections but loads no values; OnInitDialog does that. Order
// matters in one respect: AddCheck appends to m_Checks, and m_LevelSpin and the check boxes used
// by UpdateControls must exist before any signal can reach it.
CProGeneralPage::CProGeneralPage(CIniData* settings)
    : CPropertyPage(QStringLiteral("全般"), 271, 351, settings), m_Startup(new QButtonGroup(this)) {
    QGroupBox* startup = MakeGroup(QStringLiteral("起動時の動作"), this);
    const QString startupTexts[] = {
        QStringLiteral("何もしない"),
        QStringLiteral("ドライブ解析するために、ドライブ選択ダイアログを表示する"),
        QStringLiteral("最新バージョンチェックする")};
    for (int i = 0; i < 3; ++i) {
        // The radios' ids run on from IDC_STARTUP_NONE, so id minus IDC_STARTUP_NONE is the stored
        // start-up value: 1026 is 0, 1027 is 1, 1028 is 2. Show and OnApply both depend on this
        // order.
        auto* radio = SetControlId(new QRadioButton(startupTexts[i], startup), IDC_STARTUP_NONE + i);
        m_Startup->addButton(radio, IDC_STARTUP_NONE + i);
        GroupBox(startup)->addWidget(radio);
    }
    GroupBox(startup)->addWidget(AddCheck(IDC_DOUBLE_START, QStringLiteral("二重起動を許可する（再起動後）"),
                                          &CIniData::m_DoubleStart));

    QGroupBox* scan = MakeGroup(QStringLiteral("解析"), this);
    GroupBox(scan)->addWidget(AddCheck(
        IDC_NO_JUNK_POINT, QStringLiteral("シンボリックリンク、マウントポイントはサイズ0として取得する"),
        &CIniData::m_NoJunkPoint));
    GroupBox(scan)->addWidget(
        AddCheck(IDC_OWNER, QStringLiteral("所有者を取得する（所有者を記録するファイルシステムのみ有効）"),
                 &CIniData::m_Owner));
    GroupBox(scan)->addWidget(
        AddCheck(IDC_NO_EMPTY_FOLDER, QStringLiteral("空フォルダを取得しない"), &CIniData::m_NoEmptyFolder));
    GroupBox(scan)->addWidget(
        AddCheck(IDC_REMAIN_TIME, QStringLiteral("残り時間を表示する（解析前に全ファイル数を取得します）"),
                 &CIniData::m_RemainTime));

    QGroupBox* parallel = MakeGroup(QStringLiteral("並列処理"), this, true);
    GroupBox(parallel)->addWidget(AddCheck(IDC_PARALLEL, QStringLiteral("解析処理"), &CIniData::m_Parallel));
    GroupBox(parallel)->addWidget(
        AddCheck(IDC_PARALLEL_COMPARE, QStringLiteral("比較処理"), &CIniData::m_ParallelComp));
    GroupBox(parallel)->addWidget(new QLabel(QStringLiteral("（CPUが高負荷になります）"), parallel));
    GroupBox(parallel)->addStretch(1);

    QGroupBox* after = MakeGroup(QStringLiteral("解析後の動作"), this);
    GroupBox(after)->addWidget(
        AddCheck(IDC_AUTO_CLOSE, QStringLiteral("経過ダイアログを自動で閉じる"), &CIniData::m_AnalyzeDone));
    GroupBox(after)->addWidget(AddCheck(IDC_AUTO_SAVE, QStringLiteral("自動で保存する（中断時は保存しない）"),
                                        &CIniData::m_AnalyzeDoneSave));
    QGroupBox* explorer = MakeGroup(QStringLiteral("ファイルマネージャ"), this);
    GroupBox(explorer)->addWidget(
        AddCheck(IDC_EXPLORER_TREE, QStringLiteral("フォルダツリーを表示する"), &CIniData::m_ExplorerTree));
    GroupBox(explorer)->addStretch(1);

    QGroupBox* level = MakeGridGroup(QStringLiteral("解析対象にする階層数"), this);
    m_LevelSpin = SetControlId(new QSpinBox(level), IDC_LEVEL);
    m_LevelSpin->setRange(0, kMaxLevel);
    m_LevelSpin->setAlignment(Qt::AlignRight);
    m_LevelSpin->setGroupSeparatorShown(false);
    // Room for five digits, one more than the largest level has, plus 32 pixels for the frame and
    // arrows.
    m_LevelSpin->setMinimumWidth(m_LevelSpin->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 32);
    // Kept in a member as well as in the table, because UpdateControls switches it with the level.
    m_SummaryCheck =
        AddCheck(IDC_SUMMARY, QStringLiteral("指定階層数以下のサマリーは取得する"), &CIniData::m_AnalySum);
    GroupGrid(level)->addWidget(m_LevelSpin, 0, 0);
    GroupGrid(level)->addWidget(new QLabel(QStringLiteral("「0」で全階層を解析する"), level), 0, 1);
    GroupGrid(level)->addWidget(m_SummaryCheck, 0, 2);
    GroupGrid(level)->setColumnStretch(3, 1);

    QGroupBox* copy = MakeGroup(QStringLiteral("コピー"), this);
    GroupBox(copy)->addWidget(
        AddCheck(IDC_COPY_HEADER, QStringLiteral("ヘッダーをコピーする"), &CIniData::m_CopyHeader));
    GroupBox(copy)->addWidget(
        AddCheck(IDC_COPY_FULL_PATH, QStringLiteral("フルパスでコピーする"), &CIniData::m_CopyFullPath));
    QGroupBox* del = MakeGroup(QStringLiteral("削除"), this);
    // These two pass no field because they share one setting, m_DeleteRecycle, as separate bits.
    // Show and OnApply pack and unpack it themselves.
    m_NoDeleteCheck = AddCheck(IDC_NO_DELETE, QStringLiteral("削除機能を無効にする"), nullptr);
    m_RecycleCheck = AddCheck(IDC_RECYCLE, QStringLiteral("ごみ箱を利用する"), nullptr);
    GroupBox(del)->addWidget(m_NoDeleteCheck);
    GroupBox(del)->addWidget(m_RecycleCheck);
    QGroupBox* confirm = MakeGroup(QStringLiteral("確認メッセージ"), this);
    GroupBox(confirm)->addWidget(
        AddCheck(IDC_CONFIRM_DRIVE, QStringLiteral("ツールバーからドライブ選択時"), &CIniData::m_Drive));
    GroupBox(confirm)->addWidget(AddCheck(
        IDC_CONFIRM_COMMENT, QStringLiteral("保存時のコメント入力ダイアログ"), &CIniData::m_Comment));

    QGroupBox* save = MakeGroup(QStringLiteral("解析結果/比較結果の保存先"), this);
    m_SavePathEdit = SetControlId(new CEditBrowse(save), IDC_SAVE_PATH);
    m_SavePathEdit->EnableBrowseButton(true, QStringLiteral("..."));
    // The browse button is to pick a folder, in keeping with OnApply, which accepts only an
    // existing folder or nothing.
    m_SavePathEdit->m_FolderMode = true;
    m_SavePathEdit->m_BrowseTitle = LoadResString(IDS_SAVE_PATH_TITLE);
    GroupBox(save)->addWidget(m_SavePathEdit);
    GroupBox(save)->addWidget(
        new QLabel(QStringLiteral("未設定の場合は、%1になります。").arg(GetDefaultHistoryFolder()), save));

    auto* layout = new QVBoxLayout(this);
    TightenPageLayout(layout);
    layout->addWidget(startup);
    layout->addWidget(scan);
    layout->addWidget(parallel);
    auto* afterRow = new QHBoxLayout;
    afterRow->addWidget(after, 1);
    afterRow->addWidget(explorer, 1);
    layout->addLayout(afterRow);
    layout->addWidget(level);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(copy);
    editRow->addWidget(del);
    editRow->addWidget(confirm, 1);
    layout->addLayout(editRow);
    layout->addWidget(save);
    layout->addStretch(1);

    // idClicked answers to clicks and not to setChecked, so Show can set a radio without marking
    // the page modified.
    connect(m_Startup, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    // Follows the text and not just finished values, so typing a level already marks the page and
    // updates the summary box.
    connect(m_LevelSpin, &QSpinBox::textChanged, this, [this] {
        SetModified();
        UpdateControls();
    });
    connect(m_SavePathEdit, &CEditBrowse::textChanged, this, [this] { SetModified(); });
    // Uses toggled, which also fires when Show sets the box, since the recycle box must follow the
    // state however it changes. Marking the page modified is left to the clicked connection made
    // in AddCheck.
    connect(m_NoDeleteCheck, &QCheckBox::toggled, this, &CProGeneralPage::UpdateControls);
}

// The box is connected to clicked, so setChecked from Show is not taken for a user's change. With
// a null field the box is left out of m_Checks, and the caller must load and store it itself.
QCheckBox* CProGeneralPage::AddCheck(int id, const QString& text, int CIniData::*field) {
    auto* box = SetControlId(new QCheckBox(text, this), id);
    connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    if (field)
        m_Checks.push_back({box, field});
    return box;
}

// Loads the controls from any CIniData, the live settings or a set of defaults. Any non-zero field
// shows as checked.
void CProGeneralPage::Show(const CIniData& values) {
    for (const Check& c : m_Checks)
        c.box->setChecked(values.*c.field != 0);
    // A stored value outside 0 to 2 has no radio with its id; button() then returns null and the
    // selection is left as it is.
    if (QAbstractButton* radio = m_Startup->button(IDC_STARTUP_NONE + values.m_Startup))
        radio->setChecked(true);
    // Bit 1 (value 2) disables deleting and bit 0 (value 1) uses the recycle bin, so 3 checks both
    // boxes and 1 only the second.
    m_NoDeleteCheck->setChecked((values.m_DeleteRecycle & 2) != 0);
    m_RecycleCheck->setChecked((values.m_DeleteRecycle & 1) != 0);
    // A stored 12000 shows as 9999 and a negative level as 0, which means no limit.
    m_LevelSpin->setValue(std::clamp(values.m_AnalyCount, 0, kMaxLevel));
    // Called outright because setting a control to the value it already has sends no signal.
    UpdateControls();
}

void CProGeneralPage::OnInitDialog() {
    Show(*m_Settings);
    // Putting the save folder into its edit counts as a change, so Apply is
    // enabled once this page has been shown; nothing known depends on that,
    // but users may expect it, so it stays.
    m_SavePathEdit->setText(m_Settings->m_SavePath);
    // Explicit, so that the page counts as changed even if the edit's text was already the stored
    // path, for instance when both are empty.
    SetModified();
}

// Only enables or disables; the checks themselves are kept, and OnApply stores them even from a
// disabled box.
void CProGeneralPage::UpdateControls() {
    m_SummaryCheck->setEnabled(m_LevelSpin->value() > 0);
    m_RecycleCheck->setEnabled(!m_NoDeleteCheck->isChecked());
}

bool CProGeneralPage::OnApply() {
    // Surrounding blanks are cut first, so a path of blanks alone counts as empty and passes the
    // test as "not set".
    const QString savePath = m_SavePathEdit->text().trimmed();
    if (!savePath.isEmpty() && !FolderExists(savePath)) {
        Activate();
        // The resource text holds a printf-style %s, which is replaced as plain text, so percent
        // signs in the path do no harm.
        AfxMessageBox(LoadResString(IDS_FOLDER_MISSING).replace(QStringLiteral("%s"), savePath),
                      MB_OK | MB_ICONSTOP, this);
        QLineEdit* edit = m_SavePathEdit->lineEdit();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return false;
    }
    // From here on nothing can fail, so the fields are written either all together or not at all.
    m_Settings->m_SavePath = savePath;
    // With no radio checked, checkedId() is -1 and the difference is -1027; max turns that into 0,
    // "do nothing". Otherwise 1028 gives 2.
    m_Settings->m_Startup = std::max(0, m_Startup->checkedId() - IDC_STARTUP_NONE);
    for (const Check& c : m_Checks)
        m_Settings->*c.field = c.box->isChecked() ? 1 : 0;
    // interpretText: a level typed but not yet taken by the spin box counts.
    m_LevelSpin->interpretText();
    m_Settings->m_AnalyCount = m_LevelSpin->value();
    // The reverse of the split in Show: both boxes checked give 2 + 1 = 3, only the recycle box
    // gives 1.
    m_Settings->m_DeleteRecycle =
        (m_NoDeleteCheck->isChecked() ? 2 : 0) + (m_RecycleCheck->isChecked() ? 1 : 0);
    return true;
}

// The defaults go into a temporary CIniData, so the live settings keep their values until the page
// is applied.
void CProGeneralPage::OnReset() {
    CIniData defaults(nullptr);
    defaults.SetDefaults();
    Show(defaults);
    SetModified();
}
