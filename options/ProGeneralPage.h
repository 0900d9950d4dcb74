#pragma once
// The options page "全般": start-up action, scan switches, parallel
// processing, what follows an analysis, Explorer, the level limit, copy and
// delete, the confirmations and the folder results are saved in.
//
// Apply refuses a save folder that is not empty and does not exist: a stop
// box "指定されたフォルダ(...)が存在しません。", the edit focused with its
// text selected, nothing of the page written. The reset button leaves the
// save folder alone. "指定階層数以下のサマリーは取得する" is enabled only
// while the level is above 0, "ごみ箱を利用する" only while deleting is not
// disabled (its check stays as it is).
//
// Control ids (objectName "id<n>"): radios 1026..1028, check boxes 1086,
// 1055, 1057, 1059, 1058, 1145, 1144, 1029, 1032, 1030, 1100, 1034, 1033,
// 1036, 1035, 1031, 1084; 1110 the level (a spin box: its arrows are the
// up-down 1111 of the template); 1083 the save folder (CEditBrowse).
#include "options/PropertyPage.h"

#include <vector>

class CEditBrowse;
class QButtonGroup;
class QCheckBox;
class QSpinBox;

class CProGeneralPage : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDC_STARTUP_NONE = 1026,
        IDC_STARTUP_DRIVE = 1027,
        IDC_STARTUP_VERSION = 1028,
        IDC_AUTO_CLOSE = 1029,
        IDC_EXPLORER_TREE = 1030,
        IDC_CONFIRM_DRIVE = 1031,
        IDC_AUTO_SAVE = 1032,
        IDC_COPY_FULL_PATH = 1033,
        IDC_COPY_HEADER = 1034,
        IDC_RECYCLE = 1035,
        IDC_NO_DELETE = 1036,
        IDC_NO_JUNK_POINT = 1055,
        IDC_OWNER = 1057,
        IDC_REMAIN_TIME = 1058,
        IDC_NO_EMPTY_FOLDER = 1059,
        IDC_SAVE_PATH = 1083,
        IDC_CONFIRM_COMMENT = 1084,
        IDC_DOUBLE_START = 1086,
        IDC_SUMMARY = 1100,
        IDC_LEVEL = 1110,
        IDC_PARALLEL_COMPARE = 1144,
        IDC_PARALLEL = 1145,
    };

    explicit CProGeneralPage(CIniData* settings);

    bool OnApply() override;
    void OnReset() override;

protected:
    void OnInitDialog() override;

private:
    struct Check {
        QCheckBox* box;
        int CIniData::*field;
    };
    QCheckBox* AddCheck(int id, const QString& text, int CIniData::*field);
    void Show(const CIniData& values);
    void UpdateControls(); // the idle update of 1100 and 1035

    std::vector<Check> m_Checks;
    QButtonGroup* m_Startup;
    QSpinBox* m_LevelSpin;
    QCheckBox* m_SummaryCheck;
    QCheckBox* m_NoDeleteCheck;
    QCheckBox* m_RecycleCheck;
    CEditBrowse* m_SavePathEdit;
};
