#pragma once
// The capacity window's settings bar, between its toolbar and its list: the
// simulated cluster size (a slider of 512 to 10240 bytes in steps of 512),
// the disk's size (at most four digits typed) with its unit (KB to TB), the
// saved patterns of these values with a button to save the current ones
// under a name and one to delete the chosen pattern, and below them the
// capacity graph (CCapacityGraph) of the list's used size against the disk.
//
// The bar tells its frame when the cluster size changes (the slider is
// released, or a chosen pattern has another one): UWM_CLUSTER_SIZE_CHANGED
// with the new size and the address of m_UsedSize, into which the frame
// stores the list's new used size before the send returns. The list writes
// m_UsedSize and calls UpdateGraph after every change of its rows.
//
// The values come from [Capacity] ClusterSize, DiskSize and DiskUnit when the
// bar is made and go back there with StoreSettings; the patterns live in the
// settings' pattern list (CIniData::m_List), which the settings file keeps for
// at most kMaxCapacityPatterns of them: a pattern beyond that is refused with
// a message, rather than lost at the next start.
//
// Control ids (objectName "id<n>"): 1172 the slider, 1173 its size text, 1174
// the disk size, 1175 the unit, 1177 the patterns, 10003 their two buttons,
// 1176 the graph. UI thread only.
#include <QWidget>
#include <cstdint>

struct CCapacityData;
class CCapacityGraph;
class CIniData;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolBar;

class CCapacityDlgBar : public QWidget {
    Q_OBJECT
public:
    enum : int {
        IDD_CAPACITY_BAR = 354,
        IDC_CLUSTER_SLIDER = 1172,
        IDC_CLUSTER_TEXT = 1173,
        IDC_DISK_SIZE = 1174,
        IDC_DISK_UNIT = 1175,
        IDC_PATTERNS = 1177,
        IDC_PATTERN_TOOLBAR = 10003,
    };

    CCapacityDlgBar(CIniData* settings, QWidget* parent);

    QSize minimumSizeHint() const override;

    // The slider at bytes (snapped to its steps and range), its text with it.
    void SetClusterPos(int bytes);
    int ClusterSize() const;
    // The graph from the disk's digits and unit and m_UsedSize, out of its
    // reading state (a unit that is not chosen leaves its capacity as it was).
    void UpdateGraph();
    // The graph's reading state while the list adds files.
    void SetReading(bool reading);
    // [Capacity] ClusterSize, DiskSize and DiskUnit (-1 when none is chosen).
    void StoreSettings();

    // The commands of the two buttons.
    void OnSavePattern();
    void OnDeletePattern();

    uint64_t m_UsedSize = 0;        // the list's included size on disk
    bool m_ApplyingPattern = false; // a chosen pattern is being copied into the controls

    QSlider* m_Slider;
    QLabel* m_SizeText;
    QLineEdit* m_DiskSizeEdit;
    QComboBox* m_UnitCombo;
    QComboBox* m_PatternCombo;
    QToolBar* m_PatternToolBar;
    CCapacityGraph* m_Graph;
    QAction* m_SaveAction;
    QAction* m_DeleteAction;

private:
    void PlaceControls();
    void OnSliderValue(int value);
    void OnEndTrack();
    void OnDiskSizeChange();
    void OnPatternSelChange(int index);
    void FillPatternCombo();
    void DeselectPattern();
    CCapacityData* SelectedPattern() const;
    void NotifyClusterSize();

    CIniData* m_IniData;
    QLabel* m_ClusterLabel;
    QLabel* m_DiskLabel;
    bool m_Initialising = true;
    bool m_MovingSlider = false; // the slider is being set from code
};
