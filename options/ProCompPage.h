#pragma once
// The options page "比較": the colours of the comparison lists, each shown in
// a CColorSample: the bar fill and frame of the compare folder and file lists
// ([Option2] ColGraph7/ColFrame7, ColGraph8/ColFrame8), the text colour of
// increases (ColCompInc) and decreases (ColCompDec), and the background of
// every second row (ColComp2Back). Every apply announces a settings change.
//
// Control ids (objectName "id<n>"): samples 1034, 1036 (bars), 1037, 1039
// (text), 1041 (box); buttons 1031/1032 and 1033/1035 (fill/frame of the two
// bars), 1038, 1040, 1042 (the other three colours), 1050 "ランダム".
#include "options/PropertyPage.h"

#include <array>

class CColorSample;

class CProCompPage : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_FOLDER_SAMPLE = 1034,
        IDC_FILE_SAMPLE = 1036,
        IDC_INC_SAMPLE = 1037,
        IDC_DEC_SAMPLE = 1039,
        IDC_BACK_SAMPLE = 1041,
        IDC_RANDOM = 1050,
    };
    // m_Samples: folder bar, file bar, increase, decrease, row background.
    static constexpr int kSampleCount = 5;

    explicit CProCompPage(CIniData* settings);

    bool OnApply() override;
    void OnReset() override;
    void OnRandomColors();

    CColorSample* Sample(int i) const { return m_Samples[size_t(i)]; }

protected:
    void OnInitDialog() override;

private:
    void Show(const CIniData& values);
    void PickColor(int sample, bool frame);

    std::array<CColorSample*, kSampleCount> m_Samples{};
};
