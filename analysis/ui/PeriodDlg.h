#pragma once
// The unit dialog of the size-by-period window "期間別サイズ": by day, month
// or year (radio buttons 1101 to 1103) of which time stamp (the drop-down
// list 1113 "対象：", 更新日時, 作成日時, アクセス日時). It opens with the
// choice of [PeriodInfo] Type and Date; OK stores the choice there at once
// (so it is remembered even when the window is closed right away), Cancel
// changes nothing.
//
//   CPeriodDlg dlg(frame);
//   dlg.m_IniData = settings;
//   if (RunModalFor(frame, dlg) == QDialog::Accepted)
//       use(dlg.m_TimeKind, dlg.m_Unit);
//
// UI thread only.
#include <QDialog>

class CIniData;
class QButtonGroup;
class QComboBox;

class CPeriodDlg : public QDialog {
    Q_OBJECT
public:
    // Controls (objectName "id<n>").
    enum : int {
        IDC_BY_DAY = 1101,
        IDC_BY_MONTH = 1102,
        IDC_BY_YEAR = 1103,
        IDC_TARGET = 1113,
    };

    explicit CPeriodDlg(QWidget* parent = nullptr);

    int exec() override; // runs OnInitDialog first
    // The settings' choice shown; a Type outside 0 to 2 shows 日別, a Date
    // outside 0 to 2 更新日時.
    bool OnInitDialog();
    void accept() override; // OnOK

    int m_TimeKind = 0;            // TIMEKIND_*, read on OK
    int m_Unit = 0;                // PERIODUNIT_*, read on OK
    CIniData* m_IniData = nullptr; // set before the dialog runs

private:
    QButtonGroup* m_Units;
    QComboBox* m_TargetCombo;
};
