/*
 * Edits the display options: on/off settings, two radio choices, a ranking count and the bar
 * colours of eight lists. The constructor builds the controls, Show fills them from a CIniData,
 * and OnApply writes them back to m_Settings; in between, edits live only in the controls. Check
 * boxes are tied to their settings through m_Checks and colour rows through kRows, so Show and
 * OnApply just loop over these tables. User edits call SetModified, whereas Show does not.
 */
#include "options/ProDispPage.h"

#include "framework/DialogControls.h"
#include "model/IniData.h"
#include "options/ColorSample.h"
#include "options/PageLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>

// The position in this table is the sample index; the last number of a row counts from 1. Numbers
// 7 and 8 are absent because the comparison page edits those two, as array entries 6 and 7, so the
// two pages do not write the same colours.
const std::array<CProDispPage::Row, CProDispPage::kSampleCount> CProDispPage::kRows = {{
    {"フォルダリスト", 1034, 1031, 1032, 1},
    {"ファイルリスト", 1036, 1033, 1035, 2},
    {"拡張子別リスト", 1039, 1037, 1038, 3},
    {"ドライブ選択リスト", 1042, 1040, 1041, 4},
    {"ランキングリスト", 1044, 1045, 1046, 5},
    {"検索結果リスト", 1047, 1048, 1049, 6},
    {"期間別リスト", 1051, 1055, 1056, 9},
    {"容量見積もりリスト", 1058, 1059, 1060, 10},
}};

namespace {

// The rows as the page shows them, top to bottom (indexes into kRows).
constexpr int kShownOrder[CProDispPage::kSampleCount] = {0, 1, 2, 6, 4, 3, 5, 7};

// Auto-default would let a focused colour button take over the Enter key from the dialog's default
// button.
QPushButton* Button(int id, const QString& text, QWidget* parent) {
    auto* b = SetControlId(new QPushButton(text, parent), id);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CProDispPage::CProDispPage(CIniData* settings)
    : CPropertyPage(QStringLiteral("表示"), 271, 365, settings), m_TreeInfo(new QButtonGroup(this)),
      m_Sort(new QButtonGroup(this)) {
    // A group of one check box.
    auto single = [this](const QString& title, int id, const QString& text, int CIniData::*field) {
        QGroupBox* group = MakeGroup(title, this);
        // AddCheck creates the box as a child of the page; adding it to the group's layout makes
        // the group its parent.
        GroupBox(group)->addWidget(AddCheck(id, text, field));
        return group;
    };

    QGroupBox* digits = single(QStringLiteral("桁"), IDC_FIGURE_END, QStringLiteral("区切りを表示する"),
                               &CIniData::m_FigureEnd);
    GroupBox(digits)->addStretch(1);
    QGroupBox* treeInfo = MakeGridGroup(QStringLiteral("フォルダツリーへの追加情報"), this);
    const QString treeTexts[] = {QStringLiteral("何も表示しない"), QStringLiteral("全ファイル数"),
                                 QStringLiteral("全フォルダ数"), QStringLiteral("ファイル数"),
                                 QStringLiteral("フォルダ数")};
    for (int i = 0; i < 5; ++i) {
        auto* radio = SetControlId(new QRadioButton(treeTexts[i], treeInfo), IDC_TREE_INFO_FIRST + i);
        // The explicit id carries the stored value: id minus IDC_TREE_INFO_FIRST is
        // m_FolderTreeInfo, so 1104 stands for 2.
        m_TreeInfo->addButton(radio, IDC_TREE_INFO_FIRST + i);
        // "何も表示しない" first; the subtree's counts above the folder's own.
        const int row = i == 0 ? 0 : (i - 1) % 2;
        // Choices 1 and 2 fill column 1 and choices 3 and 4 fill column 2, each from row 0 down: i
        // = 4 gives row 3 % 2 = 1 and column 1 + 3 / 2 = 2.
        const int column = i == 0 ? 0 : 1 + (i - 1) / 2;
        GroupGrid(treeInfo)->addWidget(radio, row, column);
    }

    QGroupBox* icons =
        single(QStringLiteral("アイコン"), IDC_DEF_ICON,
               QStringLiteral("ファイルを既定のアイコンで表示する（チェックすると表示が速くなります）"),
               &CIniData::m_DefIcon);

    QGroupBox* ranking = MakeGroup(QStringLiteral("サイズランキング"), this, true);
    GroupBox(ranking)->setSpacing(4);
    m_CountSpin = SetControlId(new QSpinBox(ranking), IDC_RANK_COUNT);
    m_CountSpin->setRange(1, kMaxRankCount);
    m_CountSpin->setAlignment(Qt::AlignRight);
    m_CountSpin->setGroupSeparatorShown(false);
    m_CountSpin->setMinimumWidth(m_CountSpin->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 32);
    GroupBox(ranking)->addWidget(new QLabel(QStringLiteral("上位"), ranking));
    GroupBox(ranking)->addWidget(m_CountSpin);
    GroupBox(ranking)->addWidget(new QLabel(QStringLiteral("件まで表示する（1～1000）"), ranking));
    GroupBox(ranking)->addStretch(1);
    QGroupBox* sort = MakeGroup(QStringLiteral("列選択時のデフォルトソート"), this, true);
    for (int i = 0; i < 2; ++i) {
        auto* radio =
            SetControlId(new QRadioButton(i == 0 ? QStringLiteral("昇順") : QStringLiteral("降順"), sort),
                         IDC_SORT_ASCENDING + i);
        // Here too the id encodes the value: 1109 is 0, ascending, and 1110 is 1, descending.
        m_Sort->addButton(radio, IDC_SORT_ASCENDING + i);
        GroupBox(sort)->addWidget(radio);
    }
    GroupBox(sort)->addStretch(1);

    QGroupBox* empty = single(QStringLiteral("空フォルダ"), IDC_EMPTY_SUBFOLDER,
                              QStringLiteral("空のサブフォルダが存在しても、空フォルダと判定する"),
                              &CIniData::m_EmptySubFolder);
    QGroupBox* folderList = single(QStringLiteral("フォルダリスト"), IDC_TOTAL_LINE,
                                   QStringLiteral("リストの先頭にカレントフォルダのサマリー行を表示する"),
                                   &CIniData::m_TotalLine);

    QGroupBox* colors = MakeGridGroup(QStringLiteral("グラフ色"), this);
    QGridLayout* colorGrid = GroupGrid(colors);
    for (int shown = 0; shown < kSampleCount; ++shown) {
        // shown is the grid row and i the index into kRows and m_Samples. On grid row 3, i is 6,
        // the period list, so the click handlers below must capture i and not shown.
        const int i = kShownOrder[shown];
        const Row& row = kRows[size_t(i)];
        m_Samples[size_t(i)] = SetControlId(new CColorSample(colors), row.sample);
        QPushButton* graph = Button(row.graphButton, QStringLiteral("グラフ色..."), colors);
        QPushButton* frame = Button(row.frameButton, QStringLiteral("枠色..."), colors);
        colorGrid->addWidget(new QLabel(QString::fromUtf8(row.label), colors), shown, 0);
        colorGrid->addWidget(m_Samples[size_t(i)], shown, 1);
        colorGrid->addWidget(graph, shown, 2);
        colorGrid->addWidget(frame, shown, 3);
        connect(graph, &QPushButton::clicked, this, [this, i] { OnGraphColor(i); });
        connect(frame, &QPushButton::clicked, this, [this, i] { OnFrameColor(i); });
    }
    QPushButton* unify = Button(IDC_UNIFY, QStringLiteral("←この色に\n統一"), colors);
    QPushButton* random = Button(IDC_RANDOM, QStringLiteral("ランダム"), colors);
    // Spans grid rows 0 and 1, beside sample 0, whose colours OnUnifyColors spreads to the others.
    colorGrid->addWidget(unify, 0, 4, 2, 1, Qt::AlignTop);
    colorGrid->addWidget(random, kSampleCount - 1, 4);
    colorGrid->setColumnStretch(5, 1);

    QGroupBox* selection =
        single(QStringLiteral("選択状態"), IDC_UP_SELECTED,
               QStringLiteral("「１つ上の階層へ」時、元のフォルダを選択状態にする"), &CIniData::m_UpSelected);
    QGroupBox* tooltip = single(QStringLiteral("ツールチップ"), IDC_TOOLTIP,
                                QStringLiteral("ツールバー以外では表示しない"), &CIniData::m_Tooltip);

    auto* layout = new QVBoxLayout(this);
    TightenPageLayout(layout);
    auto* top = new QHBoxLayout;
    top->addWidget(digits);
    top->addWidget(treeInfo, 1);
    layout->addLayout(top);
    layout->addWidget(icons);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ranking, 1);
    middle->addWidget(sort);
    layout->addLayout(middle);
    auto* lists = new QHBoxLayout;
    lists->addWidget(empty, 1);
    lists->addWidget(folderList, 1);
    layout->addLayout(lists);
    layout->addWidget(colors);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(selection, 1);
    bottom->addWidget(tooltip);
    layout->addLayout(bottom);
    layout->addStretch(1);

    // idClicked reports user clicks only, so setChecked in Show does not mark the page modified.
    connect(m_TreeInfo, &QButtonGroup::idClicked, this, &CProDispPage::OnTreeInfoRadio);
    connect(m_Sort, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    // textChanged also reports half-typed numbers, so the page counts as modified from the first
    // keystroke. It fires for setValue too, which is why Show blocks the spin box's signals.
    connect(m_CountSpin, &QSpinBox::textChanged, this, [this] { SetModified(); });
    connect(unify, &QPushButton::clicked, this, &CProDispPage::OnUnifyColors);
    connect(random, &QPushButton::clicked, this, &CProDispPage::OnRandomColors);
}

// Creates a check box and records it with the CIniData member it edits; an entry in m_Checks is
// all a box needs to be loaded by Show and saved by OnApply.
QCheckBox* CProDispPage::AddCheck(int id, const QString& text, int CIniData::*field) {
    auto* box = SetControlId(new QCheckBox(text, this), id);
    connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
    m_Checks.push_back({box, field});
    return box;
}

void CProDispPage::Show(const CIniData& values) {
    // Holds to the end of the function, so that setValue below does not reach SetModified.
    const QSignalBlocker block(m_CountSpin);
    // Any nonzero value shows as checked; OnApply stores 1 or 0, so a stored 2 would become 1.
    for (const Check& c : m_Checks)
        c.box->setChecked(values.*c.field != 0);
    // button returns null for an id the group does not have, so a stored value outside 0 to 4
    // leaves the radios as they are.
    if (QAbstractButton* radio = m_TreeInfo->button(IDC_TREE_INFO_FIRST + values.m_FolderTreeInfo))
        radio->setChecked(true);
    if (QAbstractButton* radio = m_Sort->button(IDC_SORT_ASCENDING + values.m_DefaultSort))
        radio->setChecked(true);
    // A stored count out of range is shown as the nearest limit: 5000 appears as 1000, and that is
    // what the next apply stores.
    m_CountSpin->setValue(std::clamp(values.m_RnkInfoCount, 1, kMaxRankCount));
    for (int i = 0; i < kSampleCount; ++i) {
        // settingsIndex counts from 1 and the arrays from 0: the period list's 9 is entry 8.
        const size_t n = size_t(kRows[size_t(i)].settingsIndex - 1);
        m_Samples[size_t(i)]->m_Color = values.m_ColGraph[n];
        m_Samples[size_t(i)]->m_FrameColor = values.m_ColFrame[n];
        m_Samples[size_t(i)]->update();
    }
}

void CProDispPage::OnInitDialog() {
    Show(*m_Settings);
}

// The comparison is with the applied setting, not with the radio chosen before the click. Going
// back to the applied choice does not take back an earlier modified mark.
void CProDispPage::OnTreeInfoRadio(int id) {
    // Clicking the stored choice again is no change.
    if (id - IDC_TREE_INFO_FIRST != m_Settings->m_FolderTreeInfo)
        SetModified();
}

void CProDispPage::PickColor(int sample, bool frame) {
    CColorSample* s = m_Samples[size_t(sample)];
    // The picker writes straight into the chosen member of the sample; only a true result counts
    // as an edit.
    if (PickColorRef(this, frame ? s->m_FrameColor : s->m_Color)) {
        s->update();
        SetModified();
    }
}

void CProDispPage::OnGraphColor(int sample) {
    PickColor(sample, false);
}

void CProDispPage::OnFrameColor(int sample) {
    PickColor(sample, true);
}

void CProDispPage::OnUnifyColors() {
    // Starts at 1 because sample 0, the folder list, is the source.
    for (int i = 1; i < kSampleCount; ++i) {
        m_Samples[size_t(i)]->m_Color = m_Samples[0]->m_Color;
        m_Samples[size_t(i)]->m_FrameColor = m_Samples[0]->m_FrameColor;
        m_Samples[size_t(i)]->update();
    }
    SetModified();
}

void CProDispPage::OnRandomColors() {
    // Reseeded at every press: two presses within a second draw alike.
    std::srand(unsigned(std::time(nullptr)));
    // Colours are drawn in m_Samples order, fill before frame, not in the order the rows are
    // shown.
    for (CColorSample* s : m_Samples) {
        s->m_Color = RandomColorRef();
        s->m_FrameColor = RandomColorRef();
        s->update();
    }
    SetModified();
}

bool CProDispPage::OnApply() {
    for (int i = 0; i < kSampleCount; ++i) {
        const size_t n = size_t(kRows[size_t(i)].settingsIndex - 1);
        m_Settings->m_ColGraph[n] = m_Samples[size_t(i)]->m_Color;
        m_Settings->m_ColFrame[n] = m_Samples[size_t(i)]->m_FrameColor;
    }
    for (const Check& c : m_Checks)
        m_Settings->*c.field = c.box->isChecked() ? 1 : 0;
    // checkedId is -1 while no radio is checked; the stored value is then kept.
    if (m_TreeInfo->checkedId() >= 0)
        m_Settings->m_FolderTreeInfo = m_TreeInfo->checkedId() - IDC_TREE_INFO_FIRST;
    if (m_Sort->checkedId() >= 0)
        m_Settings->m_DefaultSort = m_Sort->checkedId() - IDC_SORT_ASCENDING;
    // Turns text that is still being edited into a value before it is read below.
    m_CountSpin->interpretText();
    m_Settings->m_RnkInfoCount = m_CountSpin->value();
    // One spin box serves both rankings. Show reads only m_RnkInfoCount, so a differing value in
    // this field is replaced at the first apply.
    m_Settings->m_DirRnkInfoCount = m_CountSpin->value();
    // Stays last, after every field above is stored, so that views reacting to it find the
    // complete new settings.
    AnnounceSettingsChanged();
    return true;
}

// Puts the defaults into the controls only; m_Settings changes at the next OnApply. SetModified is
// needed here since Show makes its changes silently.
void CProDispPage::OnReset() {
    CIniData defaults(nullptr);
    defaults.SetDefaults();
    Show(defaults);
    SetModified();
}
