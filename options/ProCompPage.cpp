/*
 * Lets the user pick five list colours and keeps them in the samples until they are applied. Show
 * copies settings into the samples, PickColor and OnRandomColors change the samples alone, and
 * OnApply copies them back. Samples are addressed by position throughout, so the row table in the
 * constructor, Show and OnApply must agree on the order.
 */
#include "options/ProCompPage.h"

#include "framework/DialogControls.h"
#include "model/IniData.h"
#include "options/ColorSample.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Settings index of the compare folder list's and file list's bars.
constexpr size_t kFolderIndex = 6, kFileIndex = 7; // ColGraph7, ColGraph8

// Auto-default is off so that a focused button does not become the dialog's default button.
QPushButton* Button(int id, const QString& text, QWidget* parent) {
    auto* b = SetControlId(new QPushButton(text, parent), id);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CProCompPage::CProCompPage(CIniData* settings) : CPropertyPage(QStringLiteral("比較"), 271, 210, settings) {
    auto* graphs = new QGroupBox(QStringLiteral("グラフ色"), this);
    auto* graphGrid = new QGridLayout(graphs);
    auto* others = new QGroupBox(QStringLiteral("その他の色"), this);
    auto* otherGrid = new QGridLayout(others);

    // One row of controls; a frameButton of 0 means the row has no frame colour to pick.
    struct RowDef {
        QGroupBox* group;
        QGridLayout* grid;
        int row;
        const char* label;
        int sample, mode, fillButton, frameButton;
        const char* fillText;
    };
    // The array position is the sample index, while row counts afresh in each group: 偶数行背景 is
    // sample 4 but row 2 of its grid.
    const RowDef rows[kSampleCount] = {
        {graphs, graphGrid, 0, "フォルダリスト", IDC_FOLDER_SAMPLE, COLORSAMPLE_BAR, 1031, 1032,
         "グラフ色..."},
        {graphs, graphGrid, 1, "ファイルリスト", IDC_FILE_SAMPLE, COLORSAMPLE_BAR, 1033, 1035, "グラフ色..."},
        {others, otherGrid, 0, "増加文字", IDC_INC_SAMPLE, COLORSAMPLE_TEXT, 1038, 0, "文字色..."},
        {others, otherGrid, 1, "減少文字", IDC_DEC_SAMPLE, COLORSAMPLE_TEXT, 1040, 0, "文字色..."},
        {others, otherGrid, 2, "偶数行背景", IDC_BACK_SAMPLE, COLORSAMPLE_BOX, 1042, 0, "背景色..."},
    };
    for (int i = 0; i < kSampleCount; ++i) {
        const RowDef& r = rows[i];
        auto* sample = SetControlId(new CColorSample(r.group), r.sample);
        sample->m_Mode = r.mode;
        m_Samples[size_t(i)] = sample;
        r.grid->addWidget(new QLabel(QString::fromUtf8(r.label), r.group), r.row, 0);
        r.grid->addWidget(sample, r.row, 1);
        QPushButton* fill = Button(r.fillButton, QString::fromUtf8(r.fillText), r.group);
        r.grid->addWidget(fill, r.row, 2);
        // i is captured by value, as the loop variable is gone when the click arrives.
        connect(fill, &QPushButton::clicked, this, [this, i] { PickColor(i, false); });
        if (r.frameButton) {
            QPushButton* frame = Button(r.frameButton, QStringLiteral("枠色..."), r.group);
            r.grid->addWidget(frame, r.row, 3);
            connect(frame, &QPushButton::clicked, this, [this, i] { PickColor(i, true); });
        }
    }
    QPushButton* random = Button(IDC_RANDOM, QStringLiteral("ランダム"), graphs);
    // Column 4 lies to the right of the frame buttons, which take column 3.
    graphGrid->addWidget(random, 1, 4);
    connect(random, &QPushButton::clicked, this, &CProCompPage::OnRandomColors);
    // The samples of both groups in one column.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("偶数行背景")) + 24;
    for (QGridLayout* grid : {graphGrid, otherGrid}) {
        grid->setColumnMinimumWidth(0, labelWidth);
        // Column 5 holds nothing and takes the spare width, so the controls stay together on the
        // left.
        grid->setColumnStretch(5, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(graphs);
    layout->addWidget(others);
    layout->addStretch(1);
}

// Loads the samples from the stored settings or from a defaults object, without marking the page
// modified.
void CProCompPage::Show(const CIniData& values) {
    m_Samples[0]->m_Color = values.m_ColGraph[kFolderIndex];
    m_Samples[0]->m_FrameColor = values.m_ColFrame[kFolderIndex];
    m_Samples[1]->m_Color = values.m_ColGraph[kFileIndex];
    m_Samples[1]->m_FrameColor = values.m_ColFrame[kFileIndex];
    // The last three rows have no frame colour, so their m_FrameColor is neither loaded nor saved.
    m_Samples[2]->m_Color = values.m_ColCompInc;
    m_Samples[3]->m_Color = values.m_ColCompDec;
    m_Samples[4]->m_Color = values.m_ColComp2Back;
    for (CColorSample* s : m_Samples)
        s->update();
}

void CProCompPage::OnInitDialog() {
    Show(*m_Settings);
}

void CProCompPage::PickColor(int sample, bool frame) {
    CColorSample* s = m_Samples[size_t(sample)];
    // The conditional yields the sample's own member, so the picker changes the colour in place;
    // on false there is nothing to repaint or apply.
    if (PickColorRef(this, frame ? s->m_FrameColor : s->m_Color)) {
        s->update();
        SetModified();
    }
}

// Draws a fill and a frame for the two bars only; the text and background colours stay.
void CProCompPage::OnRandomColors() {
    // The generator's sequence goes on: only the display page reseeds it.
    for (int i = 0; i < 2; ++i) {
        m_Samples[size_t(i)]->m_Color = RandomColorRef();
        m_Samples[size_t(i)]->m_FrameColor = RandomColorRef();
        m_Samples[size_t(i)]->update();
    }
    SetModified();
}

bool CProCompPage::OnApply() {
    m_Settings->m_ColGraph[kFolderIndex] = m_Samples[0]->m_Color;
    m_Settings->m_ColFrame[kFolderIndex] = m_Samples[0]->m_FrameColor;
    m_Settings->m_ColGraph[kFileIndex] = m_Samples[1]->m_Color;
    m_Settings->m_ColFrame[kFileIndex] = m_Samples[1]->m_FrameColor;
    m_Settings->m_ColCompInc = m_Samples[2]->m_Color;
    m_Settings->m_ColCompDec = m_Samples[3]->m_Color;
    m_Settings->m_ColComp2Back = m_Samples[4]->m_Color;
    // Comes after all the fields are written, so that whoever reacts reads the new values.
    AnnounceSettingsChanged();
    return true;
}

// Fills the page from a temporary defaults object; m_Settings keeps its values until OnApply.
// SetModified is called here because Show does not call it.
void CProCompPage::OnReset() {
    CIniData defaults(nullptr);
    defaults.SetDefaults();
    Show(defaults);
    SetModified();
}
