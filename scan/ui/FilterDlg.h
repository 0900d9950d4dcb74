#pragma once
// The scan filter dialog ("フィルター"): name patterns with a history, a date
// range on one of the three times with six quick ranges, and a size range with
// units. It edits only the [Filter] settings of the settings object; the
// drive-selection dialog's OK turns them into g_ScanFilter for the next scan.
//
// Controls keep their template ids as object names ("id1049" ...): 1049
// pattern box, 1115 "履歴消去", 1113 time kind, 1065 and 1067 the date bounds,
// 1094 to 1099 the quick ranges, 1100 "月曜始まり", 1070/1069/1071 and
// 1074/1072/1073 the size bounds (check, digits, unit), 1 OK, 2 Cancel.
#include "scan/ui/FileCriteriaGroups.h"

#include <QDialog>

class CIniData;

class CFilterDlg : public QDialog {
    Q_OBJECT
public:
    // settings: the settings object (nullptr: the process's, GetIniData()).
    explicit CFilterDlg(QWidget* parent = nullptr, CIniData* settings = nullptr);
    ~CFilterDlg() override;

    // The controls' ids, the quick ranges and the pattern history are the
    // criteria groups'.
    using enum CFileCriteriaGroups::ControlId;
    static constexpr auto QuickRange = &CFileCriteriaGroups::QuickRange;
    static constexpr auto PushPattern = &CFileCriteriaGroups::PushPattern;

    void accept() override; // OnOK: checks, stores, closes

private:
    CIniData* m_IniData;
    CFileCriteriaGroups* m_Criteria; // a child
};
