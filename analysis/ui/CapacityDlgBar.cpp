#include "analysis/ui/CapacityDlgBar.h"

#include "analysis/CapacityEstimate.h"
#include "analysis/ui/CapacityGraph.h"
#include "analysis/ui/PatternNameDlg.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/ModalGuard.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/SettingsRecords.h"
#include "model/SortKeys.h"
#include "res/CommandIds.h"
#include "res/Commands.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolBar>

namespace {

// The template's width in dialog units: the bar's least width.
constexpr int kBarWidth = 295;
// The graph is the bar's width less this (pixels), from the left margin on.
constexpr int kLeftMargin = 10, kGraphRightMargin = 25;

QString PatternLimitText() {
    return QStringLiteral("保存できるパターンは%1個までです。不要なパターンを削除してから保存してください。")
        .arg(kMaxCapacityPatterns);
}

QAction* MakeButton(QToolBar* bar, unsigned id) {
    QAction* action =
        bar->addAction(LoadIconRes(FindCommandRes(id) ? FindCommandRes(id)->icon : 0), CommandButtonText(id));
    action->setObjectName(QStringLiteral("id%1").arg(id));
    action->setToolTip(CommandButtonText(id));
    action->setStatusTip(CommandPrompt(id));
    return action;
}

} // namespace

CCapacityDlgBar::CCapacityDlgBar(CIniData* settings, QWidget* parent)
    : QWidget(parent), m_Slider(SetControlId(new QSlider(Qt::Horizontal, this), IDC_CLUSTER_SLIDER)),
      m_SizeText(SetControlId(new QLabel(QStringLiteral("サイズ表示"), this), IDC_CLUSTER_TEXT)),
      m_DiskSizeEdit(SetControlId(new QLineEdit(this), IDC_DISK_SIZE)),
      m_UnitCombo(SetControlId(new QComboBox(this), IDC_DISK_UNIT)),
      m_PatternCombo(SetControlId(new QComboBox(this), IDC_PATTERNS)),
      m_PatternToolBar(SetControlId(new QToolBar(this), IDC_PATTERN_TOOLBAR)),
      m_Graph(new CCapacityGraph(this)), m_IniData(settings),
      m_ClusterLabel(new QLabel(QStringLiteral("クラスタサイズ"), this)),
      m_DiskLabel(new QLabel(QStringLiteral("ディスクサイズ"), this)) {
    SetControlId(this, IDD_CAPACITY_BAR);
    m_SizeText->setAlignment(Qt::AlignCenter);
    m_DiskSizeEdit->setAlignment(Qt::AlignRight);
    // Four digits typed at most; a longer text from a pattern or the settings
    // is shown whole (a length limit would cut it).
    m_DiskSizeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_DiskSizeEdit));
    for (const char* unit : {"KB", "MB", "GB", "TB"})
        m_UnitCombo->addItem(QString::fromLatin1(unit));
    m_PatternToolBar->setIconSize(QSize(16, 16));
    m_PatternToolBar->setMovable(false);
    m_SaveAction = MakeButton(m_PatternToolBar, ID_CAPACITY_SAVE_PATTERN);
    m_DeleteAction = MakeButton(m_PatternToolBar, ID_CAPACITY_DELETE_PATTERN);
    m_DeleteAction->setEnabled(false);
    m_ClusterLabel->setBuddy(m_Slider);
    m_DiskLabel->setBuddy(m_DiskSizeEdit);

    m_Slider->setRange(kClusterSizeMin, kClusterSizeMax);
    m_Slider->setSingleStep(kClusterSizeStep);
    m_Slider->setPageStep(kClusterSizeStep);
    m_Slider->setTickPosition(QSlider::TicksAbove);
    m_Slider->setTickInterval(kClusterSizeStep);
    SetClusterPos(m_IniData->m_ClusterSize);
    const int unit = m_IniData->m_DiskUnit;
    m_UnitCombo->setCurrentIndex(unit >= CAPACITYUNIT_KB && unit <= CAPACITYUNIT_TB ? unit : -1);
    m_DiskSizeEdit->setText(m_IniData->m_DiskSize);
    UpdateGraph();
    FillPatternCombo();
    DeselectPattern();

    connect(m_Slider, &QSlider::valueChanged, this, &CCapacityDlgBar::OnSliderValue);
    connect(m_Slider, &QSlider::sliderReleased, this, &CCapacityDlgBar::OnEndTrack);
    connect(m_DiskSizeEdit, &QLineEdit::textChanged, this, &CCapacityDlgBar::OnDiskSizeChange);
    connect(m_UnitCombo, &QComboBox::activated, this, &CCapacityDlgBar::OnDiskSizeChange);
    connect(m_PatternCombo, &QComboBox::activated, this, &CCapacityDlgBar::OnPatternSelChange);
    connect(m_SaveAction, &QAction::triggered, this, &CCapacityDlgBar::OnSavePattern);
    connect(m_DeleteAction, &QAction::triggered, this, &CCapacityDlgBar::OnDeletePattern);
    m_Initialising = false;
    PlaceControls();
}

QSize CCapacityDlgBar::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo(QSize(DialogUnitsToPixels(this, kBarWidth, 0).width(), 0));
}

void CCapacityDlgBar::PlaceControls() {
    // The template's arrangement: the cluster size with its text, then the
    // disk with its unit and the patterns with their two buttons, then the
    // graph across the whole bar.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kLeftMargin, 4, kGraphRightMargin - kLeftMargin, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_ClusterLabel, 0, 0);
    auto* cluster = new QHBoxLayout;
    m_Slider->setMinimumWidth(DialogUnitsToPixels(this, 163, 0).width());
    cluster->addWidget(m_Slider, 1);
    m_SizeText->setMinimumWidth(DialogUnitsToPixels(this, 42, 0).width());
    cluster->addWidget(m_SizeText);
    cluster->addStretch(1);
    grid->addLayout(cluster, 0, 1);
    grid->addWidget(m_DiskLabel, 1, 0);
    auto* disk = new QHBoxLayout;
    m_DiskSizeEdit->setFixedWidth(DialogUnitsToPixels(this, 39, 0).width());
    disk->addWidget(m_DiskSizeEdit);
    disk->addWidget(m_UnitCombo);
    disk->addSpacing(6);
    m_PatternCombo->setMinimumWidth(DialogUnitsToPixels(this, 118, 0).width());
    disk->addWidget(m_PatternCombo, 1);
    disk->addWidget(m_PatternToolBar);
    disk->addStretch(1);
    grid->addLayout(disk, 1, 1);
    m_Graph->setMinimumHeight(DialogUnitsToPixels(this, 0, 34).height());
    m_Graph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(m_Graph, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

// --- The cluster size ---

void CCapacityDlgBar::SetClusterPos(int bytes) {
    m_MovingSlider = true;
    m_Slider->setValue(SnapClusterSize(bytes));
    m_MovingSlider = false;
    m_SizeText->setText(FormatSizeAuto(uint64_t(m_Slider->value())));
}

int CCapacityDlgBar::ClusterSize() const {
    return m_Slider->value();
}

void CCapacityDlgBar::OnSliderValue(int value) {
    if (m_MovingSlider)
        return;
    // Multiples of 512 only, while the thumb moves too.
    const int snapped = SnapClusterSize(value);
    if (snapped != value) {
        m_MovingSlider = true;
        m_Slider->setValue(snapped);
        m_MovingSlider = false;
    }
    m_SizeText->setText(FormatSizeAuto(uint64_t(snapped)));
    // A key, the wheel or a click beside the thumb ends its move at once; a
    // drag ends when the thumb is let go.
    if (!m_Slider->isSliderDown())
        OnEndTrack();
}

void CCapacityDlgBar::NotifyClusterSize() {
    SendWindowMessage(window(), UWM_CLUSTER_SIZE_CHANGED, WPARAM(m_Slider->value()), ToLParam(&m_UsedSize));
}

void CCapacityDlgBar::OnEndTrack() {
    // Every release, moved or not: the list recomputes, no pattern stays chosen.
    NotifyClusterSize();
    UpdateGraph();
    DeselectPattern();
}

// --- The disk and the graph ---

void CCapacityDlgBar::UpdateGraph() {
    if (const std::optional<uint64_t> capacity =
            DiskCapacity(m_DiskSizeEdit->text(), m_UnitCombo->currentIndex()))
        m_Graph->m_Capacity = *capacity;
    m_Graph->m_UsedSize = m_UsedSize;
    m_Graph->m_Reading = false;
    m_Graph->update();
}

void CCapacityDlgBar::SetReading(bool reading) {
    m_Graph->m_Reading = reading;
    m_Graph->update();
}

void CCapacityDlgBar::OnDiskSizeChange() {
    if (m_Initialising)
        return;
    UpdateGraph();
    if (!m_ApplyingPattern)
        DeselectPattern();
}

// --- Patterns ---

void CCapacityDlgBar::FillPatternCombo() {
    m_PatternCombo->clear();
    const CCapacityDataArray& patterns = m_IniData->m_List;
    for (int i = 0; i < patterns.GetCount(); ++i) {
        CCapacityData* p = patterns.GetAt(i);
        // Sorted by name; a name met again goes after those already there.
        int at = m_PatternCombo->count();
        for (int j = 0; j < m_PatternCombo->count(); ++j)
            if (model::CompareText(p->m_Name, m_PatternCombo->itemText(j)) < 0) {
                at = j;
                break;
            }
        m_PatternCombo->insertItem(at, p->m_Name, QVariant::fromValue(quintptr(p)));
    }
    if (m_PatternCombo->count() == 0)
        m_DeleteAction->setEnabled(false);
}

void CCapacityDlgBar::DeselectPattern() {
    m_PatternCombo->setCurrentIndex(-1);
    m_DeleteAction->setEnabled(false);
}

CCapacityData* CCapacityDlgBar::SelectedPattern() const {
    const int index = m_PatternCombo->currentIndex();
    if (index < 0)
        return nullptr;
    // Only records the settings still hold: the list is refilled after every change.
    auto* p = reinterpret_cast<CCapacityData*>(m_PatternCombo->itemData(index).value<quintptr>());
    const CCapacityDataArray& patterns = m_IniData->m_List;
    for (int i = 0; i < patterns.GetCount(); ++i)
        if (patterns.GetAt(i) == p)
            return p;
    return nullptr;
}

void CCapacityDlgBar::OnPatternSelChange(int) {
    const CCapacityData* p = SelectedPattern();
    if (!p) {
        m_DeleteAction->setEnabled(false);
        return;
    }
    m_ApplyingPattern = true;
    if (SnapClusterSize(p->m_ClusterSize) != m_Slider->value()) {
        SetClusterPos(p->m_ClusterSize);
        NotifyClusterSize();
    }
    m_UnitCombo->setCurrentIndex(p->m_DiskUnit);
    m_DiskSizeEdit->setText(p->m_DiskSize);
    UpdateGraph(); // also when the text was the same
    m_ApplyingPattern = false;
    m_DeleteAction->setEnabled(true);
}

void CCapacityDlgBar::OnSavePattern() {
    // The settings file keeps no more than this many: one more would be
    // gone at the next start, so it is not taken.
    if (m_IniData->m_List.GetCount() >= kMaxCapacityPatterns) {
        AfxMessageBox(PatternLimitText(), MB_OK | MB_ICONEXCLAMATION, window());
        return;
    }
    CPatternNameDlg dlg(window());
    if (RunModalFor(this, dlg) != QDialog::Accepted || WindowClosing(this))
        return;
    auto pattern = std::make_unique<CCapacityData>();
    pattern->m_Name = dlg.m_Name;
    pattern->m_ClusterSize = m_Slider->value();
    // The digits the graph reads: a pattern whose size is not all digits
    // would not be read back.
    const QString text = m_DiskSizeEdit->text();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9')
        ++digits;
    pattern->m_DiskSize = text.left(digits);
    // A pattern without a unit would not be read back; the settings' default stands in.
    const int unit = m_UnitCombo->currentIndex();
    pattern->m_DiskUnit = unit >= CAPACITYUNIT_KB ? unit : CAPACITYUNIT_MB;
    const CCapacityData* added = m_IniData->m_List.Add(std::move(pattern));
    FillPatternCombo();
    const int index = m_PatternCombo->findData(QVariant::fromValue(quintptr(added)));
    if (index < 0) {
        DeselectPattern();
        return;
    }
    m_PatternCombo->setCurrentIndex(index);
    m_DeleteAction->setEnabled(true);
}

void CCapacityDlgBar::OnDeletePattern() {
    const CCapacityData* p = SelectedPattern();
    if (!p)
        return;
    m_IniData->m_List.RemovePattern(p);
    FillPatternCombo();
    DeselectPattern();
}

void CCapacityDlgBar::StoreSettings() {
    m_IniData->m_ClusterSize = m_Slider->value();
    m_IniData->m_DiskSize = m_DiskSizeEdit->text();
    m_IniData->m_DiskUnit = m_UnitCombo->currentIndex();
}
