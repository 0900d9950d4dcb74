/*
 * Assembles property sheets from option pages and runs them modally. Each page and the sheet
 * itself get the same settings pointer, so the settings object must outlive the sheet. The Create
 * functions only build; the Run functions also show the sheet and destroy it on return.
 */
#include "options/OptionsSheet.h"

#include "options/ProCompPage.h"
#include "options/ProDispPage.h"
#include "options/ProExcelPage.h"
#include "options/ProExcludePage.h"
#include "options/ProGeneralPage.h"
#include "options/ProToolPage.h"
#include "options/PropertySheetEx2.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned IDS_OPTIONS = 159; // "オプション"

} // namespace

std::unique_ptr<CPropertySheetEx2> CreateOptionsSheet(QWidget* parent, CIniData* settings, int startPage) {
    auto sheet = std::make_unique<CPropertySheetEx2>(LoadResString(IDS_OPTIONS), parent, startPage, settings);
    // The order of these calls gives each page its index and must match OptionsPage: a startPage
    // of 4, for example, means the folder tools page.
    sheet->AddPage(new CProGeneralPage(settings));
    sheet->AddPage(new CProDispPage(settings));
    sheet->AddPage(new CProCompPage(settings));
    sheet->AddPage(new CProExcelPage(settings));
    sheet->AddPage(new CProToolFolderPage(settings));
    sheet->AddPage(new CProToolPage(settings));
    sheet->AddPage(new CProExcludePage(settings));
    return sheet;
}

std::unique_ptr<CPropertySheetEx2> CreateSinglePageSheet(OptionsSinglePage page, QWidget* parent,
                                                         CIniData* settings) {
    // The one page added below has index 0, so that is the start page.
    auto sheet = std::make_unique<CPropertySheetEx2>(LoadResString(IDS_OPTIONS), parent, 0, settings);
    switch (page) {
    case OptionsSinglePage::FileTools:
        sheet->AddPage(new CProToolPage(settings));
        break;
    case OptionsSinglePage::FolderTools:
        sheet->AddPage(new CProToolFolderPage(settings));
        break;
    case OptionsSinglePage::Exclude:
        sheet->AddPage(new CProExcludePage(settings));
        break;
    }
    return sheet;
}

int RunOptionsSheet(QWidget* parent, CIniData* settings, int startPage) {
    const auto sheet = CreateOptionsSheet(parent, settings, startPage);
    sheet->DoModal();
    // Read while the sheet still exists; the unique_ptr destroys it on return.
    return sheet->m_ActivePage;
}

void RunSinglePageSheet(OptionsSinglePage page, QWidget* parent, CIniData* settings) {
    // The temporary sheet lives until the whole statement ends, and so through DoModal.
    CreateSinglePageSheet(page, parent, settings)->DoModal();
}
