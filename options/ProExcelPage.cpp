/*
 * Edits the export columns of fifteen kinds of list, for Excel and for text, plus the character
 * code and line ending of text output. OnInitDialog copies the settings into arrays indexed like
 * kLayouts, OnEditColumns lets a dialog work on one entry of these arrays, and OnApply writes them
 * back, so m_Settings stays untouched until then. kLayouts ties each entry to its export kinds and
 * button ids, while kButtonRows only decides where the buttons stand.
 */
#include "options/ProExcelPage.h"

#include "export/ExportKinds.h"
#include "export/ui/ExcelEditDlg.h"
#include "framework/DialogControls.h"
#include "model/IniData.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Each row gives the Excel kind and button, then the text kind and button. The folder and file
// lists use a separate kind for text; a text kind of -1 with button 0 means the list has no text
// layout. Button ids must be unique, since OnEditColumns finds the row by id and stops at the
// first match.
const std::array<CProExcelPage::Layout, CProExcelPage::kLayoutCount> CProExcelPage::kLayouts = {{
    {EXPKIND_FOLDER, 1059, EXPKIND_TEXT_FOLDER, 1060, "フォルダ"},
    {EXPKIND_FILE, 1047, EXPKIND_TEXT_FILE, 1054, "ファイル"},
    {EXPKIND_EXT, 1046, EXPKIND_EXT, 1055, "拡張子別"},
    {EXPKIND_EXTFILE, 1050, EXPKIND_EXTFILE, 1056, "拡張子別(ファイル)"},
    {EXPKIND_PERIOD, 1061, EXPKIND_PERIOD, 1064, "期間別"},
    {EXPKIND_PERIODFILE, 1062, EXPKIND_PERIODFILE, 1065, "期間別(ファイル)"},
    {EXPKIND_RNK, 1048, EXPKIND_RNK, 1057, "ﾌｧｲﾙﾗﾝｷﾝｸﾞ"},
    {EXPKIND_DIRRNK, 1066, EXPKIND_DIRRNK, 1068, "ﾌｫﾙﾀﾞﾗﾝｷﾝｸﾞ"},
    {EXPKIND_DIRRNKFILE, 1067, EXPKIND_DIRRNKFILE, 1069, "ﾌｫﾙﾀﾞﾗﾝｷﾝｸﾞ(ﾌｧｲﾙ)"},
    {EXPKIND_DIREMPTY, 1072, EXPKIND_DIREMPTY, 1073, "空フォルダ"},
    {EXPKIND_FIND, 1049, EXPKIND_FIND, 1058, "検索結果"},
    {EXPKIND_CAPACITY, 1070, EXPKIND_CAPACITY, 1071, "容量見積もり"},
    {EXPKIND_COMPFOLDER, 1051, -1, 0, "比較フォルダ"},
    {EXPKIND_COMPFILE, 1052, -1, 0, "比較ファイル"},
    {EXPKIND_COMPFIND, 1053, EXPKIND_COMPFIND, 1063, "比較検索結果"},
}};

namespace {

// The buttons' rows, as layout indexes: Folder, File, Ext, ExtFile / Rnk,
// DirRnk, DirRnkFile, DirEmpty / Find, Period, PeriodFile, Capacity /
// CompFolder, CompFile, CompFind (the text group without the first two).
constexpr int kButtonRows[4][4] = {{0, 1, 2, 3}, {6, 7, 8, 9}, {10, 4, 5, 11}, {12, 13, 14, -1}};

struct Code {
    const char* text;
    int code;
};
// The code is stored, not the position: UTF-16BE is third in the list but has code 5. Entries may
// change places, but a code must fit into four bits.
constexpr Code kEncodings[] = {{"Shift JIS", 0}, {"UTF-16LE", 1}, {"UTF-16BE", 5},
                               {"UTF-8", 2},     {"UTF-8N", 4},   {"EUC", 3}};
// Here the position itself is stored, so the order is part of the settings format.
constexpr const char* kNewlines[] = {"CR-LF", "LF", "CR"};

} // namespace

CProExcelPage::CProExcelPage(CIniData* settings)
    : CPropertyPage(QStringLiteral("エクスポート"), 271, 257, settings) {
    auto* excel = new QGroupBox(QStringLiteral("EXCELへの出力形式を設定します"), this);
    auto* excelGrid = new QGridLayout(excel);
    auto* text = new QGroupBox(QStringLiteral("テキストへの出力形式を設定します"), this);
    auto* textGrid = new QGridLayout(text);
    for (int row = 0; row < 4; ++row) {
        // Counts only the text buttons placed, so gaps close up: the last row has a single text
        // button, which lands in column 0 although its Excel counterpart is in column 2.
        int textColumn = 0;
        for (int column = 0; column < 4; ++column) {
            const int i = kButtonRows[row][column];
            if (i < 0)
                continue;
            const Layout& layout = kLayouts[size_t(i)];
            const QString label = QString::fromUtf8(layout.text);
            for (bool isText : {false, true}) {
                const int id = isText ? layout.textButton : layout.excelButton;
                if (!id)
                    continue;
                QGroupBox* group = isText ? text : excel;
                auto* button = SetControlId(new QPushButton(label, group), id);
                button->setAutoDefault(false);
                if (isText)
                    textGrid->addWidget(button, row, textColumn++);
                else
                    excelGrid->addWidget(button, row, column);
                connect(button, &QPushButton::clicked, this, [this, id] { OnEditColumns(id); });
            }
        }
    }

    m_EncodingCombo = SetControlId(new QComboBox(this), IDC_ENCODING);
    for (const Code& c : kEncodings)
        m_EncodingCombo->addItem(QString::fromUtf8(c.text), c.code);
    m_NewlineCombo = SetControlId(new QComboBox(this), IDC_NEWLINE);
    for (const char* t : kNewlines)
        m_NewlineCombo->addItem(QString::fromUtf8(t));
    auto* codes = new QHBoxLayout;
    codes->addWidget(new QLabel(QStringLiteral("文字コード"), this));
    codes->addWidget(m_EncodingCombo);
    codes->addSpacing(16);
    codes->addWidget(new QLabel(QStringLiteral("改行コード"), this));
    codes->addWidget(m_NewlineCombo);
    codes->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(excel);
    layout->addWidget(text);
    layout->addLayout(codes);
    layout->addStretch(1);

    // activated comes from the user only, so SelectCodes does not mark the page modified.
    connect(m_EncodingCombo, &QComboBox::activated, this, [this] { SetModified(); });
    connect(m_NewlineCombo, &QComboBox::activated, this, [this] { SetModified(); });
}

// Splits the stored code: bits 0 to 3 hold the encoding, bits 4 to 7 the line ending. 0x12 gives
// 2, UTF-8, and 1, LF.
void CProExcelPage::SelectCodes(int textCode) {
    const int encoding = m_EncodingCombo->findData(textCode & 0x0F);
    // findData returns -1 for an unknown code, which falls back to the first entry, Shift JIS.
    m_EncodingCombo->setCurrentIndex(std::max(0, encoding));
    const int newline = (textCode >> 4) & 0x0F;
    m_NewlineCombo->setCurrentIndex(newline < m_NewlineCombo->count() ? newline : 0);
}

void CProExcelPage::OnInitDialog() {
    for (int i = 0; i < kLayoutCount; ++i) {
        const Layout& layout = kLayouts[size_t(i)];
        // The returned members point into m_Settings. Dereferencing them here makes copies;
        // OnApply writes through the same pointers.
        const CExportKindSettings excel = GetExportKindSettings(*m_Settings, layout.excelKind);
        m_Excel[size_t(i)] = *excel.m_Excel;
        m_Fixed[size_t(i)] = *excel.m_Fixed;
        m_Line[size_t(i)] = *excel.m_Line;
        if (layout.textKind >= 0)
            m_Text[size_t(i)] = *GetExportKindSettings(*m_Settings, layout.textKind).m_Text;
    }
    SelectCodes(m_Settings->m_TEXTCODE);
}

void CProExcelPage::OnEditColumns(int buttonId) {
    for (int i = 0; i < kLayoutCount; ++i) {
        const Layout& layout = kLayouts[size_t(i)];
        const bool excel = buttonId == layout.excelButton;
        // The second test on textButton keeps 0, the mark for no button, from ever matching.
        if (!excel && (buttonId != layout.textButton || !layout.textButton))
            continue;
        const int kind = excel ? layout.excelKind : layout.textKind;
        CExcelEditDlg dlg(this);
        dlg.m_Caption = LoadResString(GetExportKindCaptionId(kind));
        dlg.m_Kind = kind;
        // The dialog works on the page's copies, not on m_Settings. The fixed and line values
        // belong to Excel alone, so a text layout passes null for both.
        dlg.m_Columns = excel ? &m_Excel[size_t(i)] : &m_Text[size_t(i)];
        dlg.m_Fixed = excel ? &m_Fixed[size_t(i)] : nullptr;
        dlg.m_Line = excel ? &m_Line[size_t(i)] : nullptr;
        if (dlg.exec() == QDialog::Accepted)
            SetModified();
        return;
    }
}

bool CProExcelPage::OnApply() {
    for (int i = 0; i < kLayoutCount; ++i) {
        const Layout& layout = kLayouts[size_t(i)];
        const CExportKindSettings excel = GetExportKindSettings(*m_Settings, layout.excelKind);
        *excel.m_Excel = m_Excel[size_t(i)];
        *excel.m_Fixed = m_Fixed[size_t(i)];
        *excel.m_Line = m_Line[size_t(i)];
        if (layout.textKind >= 0)
            *GetExportKindSettings(*m_Settings, layout.textKind).m_Text = m_Text[size_t(i)];
    }
    // The inverse of SelectCodes: UTF-8 with LF is 2 | (1 << 4) = 18. The encoding comes from the
    // item's data, the line ending from its index.
    m_Settings->m_TEXTCODE = m_EncodingCombo->currentData().toInt() | (m_NewlineCombo->currentIndex() << 4);
    return true;
}

// Refills the working copies and both combo boxes with defaults; the stored settings change at the
// next OnApply.
void CProExcelPage::OnReset() {
    for (int i = 0; i < kLayoutCount; ++i) {
        const Layout& layout = kLayouts[size_t(i)];
        m_Excel[size_t(i)] = DefaultExportColumns(layout.excelKind);
        if (layout.textKind >= 0)
            m_Text[size_t(i)] = DefaultExportColumns(layout.textKind);
        m_Fixed[size_t(i)] = -2;
        m_Line[size_t(i)] = 1;
    }
    // Code 0 selects Shift JIS and CR-LF.
    SelectCodes(0);
    SetModified();
}
