#pragma once
// The options page "表示": digit grouping, the count beside each folder of the
// tree, default file icons, how many entries the two size rankings show, the
// first sort direction of a column, what counts as an empty folder, the
// summary row of the folder list, the selection after going one level up,
// where tooltips appear, and the bar colours (fill and frame) of eight lists,
// each shown in a CColorSample. Every apply announces a settings change, so
// that every view and open window takes the new values at once.
//
// Control ids (objectName "id<n>"): 1043, 1052, 1093, 1092, 1090, 1091 check
// boxes; radios 1102..1106 (tree count) and 1109, 1110 (sort); 1053 the
// ranking count (a spin box, 1..1000: its arrows are the up-down 1054);
// samples, "グラフ色..." and "枠色..." per row as kRows lists; 1057 "←この色に
// 統一", 1050 "ランダム".
#include "options/PropertyPage.h"

#include <array>
#include <vector>

class CColorSample;
class QButtonGroup;
class QCheckBox;
class QSpinBox;

class CProDispPage : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_FIGURE_END = 1043,
        IDC_DEF_ICON = 1052,
        IDC_RANK_COUNT = 1053,
        IDC_UNIFY = 1057,
        IDC_RANDOM = 1050,
        IDC_UP_SELECTED = 1090,
        IDC_TOOLTIP = 1091,
        IDC_TOTAL_LINE = 1092,
        IDC_EMPTY_SUBFOLDER = 1093,
        IDC_TREE_INFO_FIRST = 1102, // 1102..1106: FolderTreeInfo 0..4
        IDC_SORT_ASCENDING = 1109,
        IDC_SORT_DESCENDING = 1110,
    };
    static constexpr int kSampleCount = 8;
    static constexpr int kMaxRankCount = 1000;

    // One colour row: its controls and the settings index N of ColGraphN and
    // ColFrameN; in the order of m_Samples (folder, file, extension, drive
    // selection, ranking, find, period, capacity).
    struct Row {
        const char* label;
        int sample, graphButton, frameButton, settingsIndex;
    };
    static const std::array<Row, kSampleCount> kRows;

    explicit CProDispPage(CIniData* settings);

    bool OnApply() override;
    void OnReset() override;
    void OnUnifyColors();
    void OnRandomColors();
    // The colour dialog for sample i's fill, or its frame.
    void OnGraphColor(int sample);
    void OnFrameColor(int sample);

    CColorSample* Sample(int i) const { return m_Samples[size_t(i)]; }

protected:
    void OnInitDialog() override;

private:
    struct Check {
        QCheckBox* box;
        int CIniData::*field;
    };
    QCheckBox* AddCheck(int id, const QString& text, int CIniData::*field);
    void Show(const CIniData& values);
    void OnTreeInfoRadio(int id);
    void PickColor(int sample, bool frame);

    std::array<CColorSample*, kSampleCount> m_Samples{};
    std::vector<Check> m_Checks;
    QButtonGroup* m_TreeInfo;
    QButtonGroup* m_Sort;
    QSpinBox* m_CountSpin;
};
