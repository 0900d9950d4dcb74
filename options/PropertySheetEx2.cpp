/*
 * Runs the tabs and buttons around a list of pages. Showing the sheet or changing the tab
 * initialises the page that comes into view, and a page's modified signal leads back to the Apply
 * button's state. OK and Apply share one path: write the shown pages, clear their marks, notify
 * the window, then save the file. Pages are found by tab index, so the page list and the tabs must
 * keep the same order.
 */
#include "options/PropertySheetEx2.h"

#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "options/PropertyPage.h"
#include "res/StringTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIconOptions = 403; // the icon of the options command

} // namespace

CPropertySheetEx2::CPropertySheetEx2(const QString& caption, QWidget* parent, int selectPage,
                                     CIniData* settings)
    : QDialog(parent), m_Settings(settings), m_SelectPage(selectPage),
      m_Tabs(SetControlId(new QTabWidget(this), AFX_IDC_TAB_CONTROL)) {
    setWindowTitle(caption);
    setWindowIcon(LoadIconRes(kIconOptions));
    // Every tab in view at once: scroll arrows would hide pages a user looks for.
    m_Tabs->setUsesScrollButtons(false);

    const COkCancel okCancel = MakeOkCancel(this);
    m_Ok = okCancel.ok;
    m_Cancel = okCancel.cancel;
    m_Reset = SetControlId(new QPushButton(QStringLiteral("&初期化"), this), IDC_RESET);
    // Push buttons in a QDialog are auto-default; without this, Enter could press the button while
    // it has the focus.
    m_Reset->setAutoDefault(false);
    m_Reset->setToolTip(QStringLiteral("表示されているタブの設定を初期化します。"));
    m_Apply = SetControlId(new QPushButton(QStringLiteral("適用(&A)"), this), ID_APPLY_NOW);
    m_Apply->setAutoDefault(false);
    m_Apply->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_Ok, m_Cancel, m_Reset, m_Apply})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Tabs, 1);
    layout->addLayout(buttons);

    connect(m_Tabs, &QTabWidget::currentChanged, this, &CPropertySheetEx2::OnCurrentChanged);
    connect(m_Reset, &QPushButton::clicked, this, &CPropertySheetEx2::OnReset);
    connect(m_Apply, &QPushButton::clicked, this, [this] { Apply(); });
}

CPropertySheetEx2::~CPropertySheetEx2() = default;

void CPropertySheetEx2::AddPage(CPropertyPage* page) {
    page->m_Sheet = this;
    m_Pages.push_back(page);
    // Adding the first page makes it current before the sheet is shown;
    // its OnInitDialog waits for the show.
    const QSignalBlocker block(m_Tabs);
    m_Tabs->addTab(page, page->Caption());
    connect(page, &CPropertyPage::modifiedChanged, this, &CPropertySheetEx2::UpdateApplyButton);
}

int CPropertySheetEx2::PageCount() const {
    return int(m_Pages.size());
}

CPropertyPage* CPropertySheetEx2::Page(int index) const {
    return index >= 0 && index < PageCount() ? m_Pages[size_t(index)] : nullptr;
}

CPropertyPage* CPropertySheetEx2::ActivePage() const {
    return Page(m_Tabs->currentIndex());
}

void CPropertySheetEx2::SetActivePage(int index) {
    if (Page(index))
        m_Tabs->setCurrentIndex(index);
}

// Spontaneous shows come from the window system, such as a restore, and must not switch the page.
// The wanted index is clamped: 9 with four pages gives 3. When that tab is already current,
// setCurrentIndex would emit nothing, so OnCurrentChanged is called directly to fill the page.
void CPropertySheetEx2::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && PageCount() > 0) {
        const int start = std::clamp(m_SelectPage, 0, PageCount() - 1);
        if (m_Tabs->currentIndex() != start)
            m_Tabs->setCurrentIndex(start); // initialises it
        else
            OnCurrentChanged(start);
    }
    QDialog::showEvent(event);
}

void CPropertySheetEx2::OnCurrentChanged(int index) {
    if (CPropertyPage* page = Page(index))
        page->InitOnce();
}

void CPropertySheetEx2::OnReset() {
    if (CPropertyPage* page = ActivePage())
        page->OnReset();
}

void CPropertySheetEx2::UpdateApplyButton() {
    bool modified = false;
    // Asks every page, since the signal reports only one and another may still be modified.
    for (const CPropertyPage* page : m_Pages)
        modified = modified || page->IsModified();
    m_Apply->setEnabled(modified);
}

bool CPropertySheetEx2::Apply() {
    // Drops a request left by an earlier apply that a page refused.
    m_NoticeRequested = false;
    for (CPropertyPage* page : m_Pages) {
        // The controls of a page never shown were not filled from the settings, so applying it
        // would write values nobody chose.
        if (!page->IsInitialized())
            continue;
        if (!page->OnApply()) {
            if (ActivePage() != page)
                m_Tabs->setCurrentWidget(page);
            // Leaves before the marks are cleared and the file is saved; with three shown pages
            // and the second refusing, the first has already run OnApply and the third has not.
            return false;
        }
    }
    for (CPropertyPage* page : m_Pages)
        page->SetModified(false);
    if (m_NoticeRequested) {
        m_NoticeRequested = false;
        // The QPointer becomes null when its window is destroyed, and the main window is used
        // then.
        QObject* target = m_NotifyWindow ? m_NotifyWindow.data() : AfxGetMainWnd();
        if (target)
            SendWindowMessage(target, UWM_SETTINGS_CHANGED);
    }
    // The settings used to reach the file only at exit, so that a crash or a
    // killed session lost every option the user had set meanwhile.
    if (m_Settings && !m_Settings->Save())
        AfxMessageBox(
            LoadResString(IDS_SETTINGS_NOT_SAVED, {CIniData::GetIniFilePath(), m_Settings->m_SaveError}),
            MB_OK | MB_ICONSTOP, this);
    // Reached after a failed save too, so OK still closes the sheet.
    return true;
}

void CPropertySheetEx2::accept() {
    if (Apply())
        QDialog::accept();
}

void CPropertySheetEx2::done(int result) {
    // QDialog's accept and reject both end here, so Cancel records the page as well; currentIndex
    // is -1 without pages, hence the lower bound.
    m_ActivePage = std::max(0, m_Tabs->currentIndex());
    QDialog::done(result);
}
