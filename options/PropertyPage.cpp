/*
 * Keeps the state that pages share: one flag lets the controls be filled only once, another makes
 * the modified signal fire only on a real change, and a sheet pointer, null until the page is
 * added, carries requests to the sheet.
 */
#include "options/PropertyPage.h"

#include "framework/DialogUnits.h"
#include "options/PropertySheetEx2.h"

#include <QTabWidget>

CPropertyPage::CPropertyPage(const QString& caption, int templateWidth, int templateHeight,
                             CIniData* settings)
    : m_Settings(settings), m_Caption(caption),
      m_TemplateSize(DialogUnitsToPixels(this, templateWidth, templateHeight)) {}

QSize CPropertyPage::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo(m_TemplateSize);
}

void CPropertyPage::InitOnce() {
    if (m_Initialized)
        return;
    // Set before the call, so an InitOnce reached from inside OnInitDialog returns at once.
    m_Initialized = true;
    OnInitDialog();
}

void CPropertyPage::SetModified(bool modified) {
    if (m_Modified == modified)
        return;
    m_Modified = modified;
    emit modifiedChanged(modified);
}

void CPropertyPage::AnnounceSettingsChanged() {
    if (m_Sheet)
        m_Sheet->RequestSettingsNotice();
}

void CPropertyPage::Activate() {
    if (m_Sheet)
        m_Sheet->m_Tabs->setCurrentWidget(this);
}
