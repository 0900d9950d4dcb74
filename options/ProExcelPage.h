#pragma once
// The options page "エクスポート": every export column layout, separately for
// the spreadsheet and the text export (which columns, in which order, under
// which titles; for a spreadsheet also the frozen columns and ruled lines),
// each edited in the column editor (CExcelEditDlg) on the page's working
// copy, and the encoding and newline of the text exports ([Save] TEXTCODE:
// the encoding code in bits 0-3, the newline in bits 4-7). Nothing reaches the
// settings before the page is applied.
//
// A stored TEXTCODE with a code the lists do not hold shows, and stores on
// apply, what the text writer uses for it: Shift JIS, CR-LF.
//
// Control ids (objectName "id<n>"): the 28 layout buttons of kLayouts, 1139
// "文字コード", 1140 "改行コード".
#include "model/SettingsRecords.h"
#include "options/PropertyPage.h"

#include <array>
#include <vector>

class QComboBox;

class CProExcelPage : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_ENCODING = 1139,
        IDC_NEWLINE = 1140,
    };
    static constexpr int kLayoutCount = 15;

    // One list's layouts: its spreadsheet kind and button, its text kind and
    // button (-1 and 0 where it has none), and the button's text. In the order
    // of the freeze values and ruled-lines flags (Folder, File, Ext, ExtFile,
    // Period, PeriodFile, Rnk, DirRnk, DirRnkFile, DirEmpty, Find, Capacity,
    // CompFolder, CompFile, CompFind).
    struct Layout {
        int excelKind, excelButton, textKind, textButton;
        const char* text;
    };
    static const std::array<Layout, kLayoutCount> kLayouts;

    explicit CProExcelPage(CIniData* settings);

    bool OnApply() override;
    void OnReset() override;
    // Any of the 28 layout buttons: the column editor on its working copy.
    void OnEditColumns(int buttonId);

    // The working copies, for the tests.
    const std::vector<CExportData>& ExcelColumns(int layout) const { return m_Excel[size_t(layout)]; }
    const std::vector<CExportData>& TextColumns(int layout) const { return m_Text[size_t(layout)]; }
    int Fixed(int layout) const { return m_Fixed[size_t(layout)]; }
    int Line(int layout) const { return m_Line[size_t(layout)]; }

protected:
    void OnInitDialog() override;

private:
    void SelectCodes(int textCode);

    std::array<std::vector<CExportData>, kLayoutCount> m_Excel;
    std::array<std::vector<CExportData>, kLayoutCount> m_Text;
    std::array<int, kLayoutCount> m_Fixed{};
    std::array<int, kLayoutCount> m_Line{};
    QComboBox* m_EncodingCombo;
    QComboBox* m_NewlineCombo;
};
