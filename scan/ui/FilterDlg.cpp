/*
 * Places the shared criteria groups above an OK/Cancel row and ties them to the filter fields of
 * one CIniData. The constructor passes pointers into that object and loads the controls; accept
 * writes back once the range checks pass, so the object must outlive the dialog's use.
 */
#include "scan/ui/FilterDlg.h"

#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "scan/ScanFilterSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace {

constexpr unsigned kIconFilter = 388;

std::optional<CCriteriaSettings> FilterKeys(CIniData* ini) {
    if (!ini)
        return std::nullopt;
    // Filled by position, so the order must match CCriteriaSettings; neighbours often share a
    // type, and two swapped would still compile.
    return CCriteriaSettings{
        &ini->m_FilterString,        &ini->m_FilterDate,         &ini->m_FilterCheckFromDate,
        &ini->m_FilterCheckToDate,   &ini->m_FilterFromDate,     &ini->m_FilterToDate,
        &ini->m_FilterCheckFromSize, &ini->m_FilterCheckToSize,  &ini->m_FilterFromSize,
        &ini->m_FilterToSize,        &ini->m_FilterUnitFromSize, &ini->m_FilterUnitToSize,
        &ini->m_FilterStartMonday};
}

} // namespace

CFilterDlg::CFilterDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()) {
    setWindowTitle(QStringLiteral("フィルター"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconFilter));

    const std::optional<CCriteriaSettings> keys = FilterKeys(m_IniData);
    m_Criteria = new CFileCriteriaGroups(this, false, keys ? &*keys : nullptr);
    // Made after the criteria controls, as Qt's default tab order follows creation.
    QHBoxLayout* buttons = OkCancelRow(MakeOkCancel(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Criteria->m_NamesGroup);
    layout->addWidget(m_Criteria->m_DatesGroup);
    layout->addWidget(m_Criteria->m_SizesGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OnInitDialog.
    m_Criteria->Load(false);
}

CFilterDlg::~CFilterDlg() = default;

void CFilterDlg::accept() {
    // Trimmed, so " *.txt " and "*.txt" become one history entry.
    const QString pattern = m_Criteria->m_Pattern->currentText().trimmed();
    // A failed check returns before anything is stored and leaves the dialog open.
    if (!m_Criteria->CheckRanges(&FilterSizeFromText))
        return;
    // Without a settings object nothing is kept, but OK still closes the dialog.
    if (m_IniData) {
        m_Criteria->Store();
        PushPattern(m_IniData->m_FilterString, pattern);
    }
    QDialog::accept();
}
