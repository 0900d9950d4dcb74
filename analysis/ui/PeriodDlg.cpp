/*
 * Lets the user pick the period unit and the time stamp for the size-by-period window. The button
 * ids in m_Units and the indexes of the drop-down list are the stored values themselves, so no
 * table translates between controls and settings. The caller sets m_IniData after construction,
 * exec shows the stored choice, and accept copies the new one to the members and the settings.
 */
#include "analysis/ui/PeriodDlg.h"

#include "analysis/PeriodGrouping.h"
#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "model/IniData.h"
#include "model/PackedTimes.h"
#include "res/StringTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIcon = 377;

// The result is used as a button id and a list index, so it has to name an existing entry: a
// stored 7 gives the fallback, a stored 2 stays 2.
int InRange(int value, int fallback) {
    return value >= 0 && value <= 2 ? value : fallback;
}

} // namespace

CPeriodDlg::CPeriodDlg(QWidget* parent) : QDialog(parent), m_Units(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("期間別サイズ"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIcon));

    auto* units = new QGroupBox(this);
    auto* unitRow = new QHBoxLayout(units);
    const struct {
        int id;
        const char* text;
        int unit;
    } radios[] = {{IDC_BY_DAY, "日別", PERIODUNIT_DAY},
                  {IDC_BY_MONTH, "月別", PERIODUNIT_MONTH},
                  {IDC_BY_YEAR, "年別", PERIODUNIT_YEAR}};
    for (const auto& r : radios) {
        auto* button = SetControlId(new QRadioButton(QString::fromUtf8(r.text), units), r.id);
        // The unit is given as the group's id, which lets checkedId return it directly in accept.
        m_Units->addButton(button, r.unit);
        unitRow->addWidget(button);
    }

    auto* targetRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("対象："), this);
    m_TargetCombo = SetControlId(new QComboBox(this), IDC_TARGET);
    // In time-kind order: the index is the kind.
    m_TargetCombo->addItem(LoadResString(196)); // "更新日時"
    m_TargetCombo->addItem(LoadResString(314)); // "作成日時"
    m_TargetCombo->addItem(LoadResString(316)); // "アクセス日時"
    label->setBuddy(m_TargetCombo);
    targetRow->addWidget(label);
    targetRow->addWidget(m_TargetCombo, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(units);
    layout->addLayout(targetRow);
    layout->addLayout(OkCancelRow(MakeOkCancel(this)));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The preset waits until here because the constructor runs before the caller can set m_IniData.
int CPeriodDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

bool CPeriodDlg::OnInitDialog() {
    const int unit = m_IniData ? InRange(m_IniData->m_Type, PERIODUNIT_DAY) : PERIODUNIT_DAY;
    const int kind = m_IniData ? InRange(m_IniData->m_PeriodInfoDate, model::TIMEKIND_LAST_WRITE)
                               : model::TIMEKIND_LAST_WRITE;
    // button() returns null for an id it doesn't know; InRange has ruled that out.
    m_Units->button(unit)->setChecked(true);
    m_TargetCombo->setCurrentIndex(kind);
    return true;
}

void CPeriodDlg::accept() {
    // Both calls return -1 when nothing is selected; max turns that into 0, so a negative value,
    // which the period window takes as "not chosen yet", never leaves this dialog.
    m_Unit = std::max(m_Units->checkedId(), 0);
    m_TimeKind = std::max(m_TargetCombo->currentIndex(), 0);
    // Without settings the choice is still there for the caller, in the members alone.
    if (m_IniData) {
        m_IniData->m_Type = m_Unit;
        m_IniData->m_PeriodInfoDate = m_TimeKind;
    }
    QDialog::accept();
}
