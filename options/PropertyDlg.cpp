/*
 * Runs the part of the property dialogs that does not depend on the kind of item. The first show
 * calls OnInitDialog, which asks the derived class for a reader and runs it on a thread. The
 * thread appends entries to m_Pending and posts a message for each; TakeEntries moves them into
 * m_History and the chart on the UI thread. OnHistoryReady joins the thread and shows the selected
 * entry; later a bar click or another unit shows values from m_History. While the thread is
 * joinable, accept and reject only ask it to stop.
 */
#include "options/PropertyDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/FrameHost.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/Format.h"
#include "model/HistoryFolder.h"
#include "model/IniData.h"
#include "options/NSChartCtrl.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIconProperties = 367;
constexpr unsigned IDS_SIZE_AUTO = 215; // .. 220 "TB 表示", in SIZEDISP_* order
constexpr int kTemplateWidth = 287;
constexpr int kChartWidth = 273, kChartHeight = 101; // dialog units

} // namespace

QLineEdit* MakePropertyField(QWidget* parent, int id) {
    auto* edit = SetControlId(new QLineEdit(parent), id);
    edit->setReadOnly(true);
    return edit;
}

CPropertyDlg::CPropertyDlg(QWidget* parent, CFrameHost* frameHost, int templateHeight)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_pMainWnd(frameHost), m_Form(new QFormLayout),
      m_Path(MakePropertyField(this, IDC_PATH)), m_UnitCombo(SetControlId(new QComboBox(this), IDC_UNIT)),
      m_SizeEdit(MakePropertyField(this, IDC_SIZE)), m_DiskSizeEdit(MakePropertyField(this, IDC_DISK_SIZE)),
      m_LastWrite(MakePropertyField(this, IDC_LAST_WRITE)), m_Creation(MakePropertyField(this, IDC_CREATION)),
      m_LastAccess(MakePropertyField(this, IDC_LAST_ACCESS)), m_OwnerEdit(MakePropertyField(this, IDC_OWNER)),
      m_Chart(SetControlId(new CNSChartCtrl(this), IDC_CHART)) {
    setWindowTitle(QStringLiteral("プロパティ"));
    SetFixedDialogFrame(this);
    setWindowIcon(LoadIconRes(kIconProperties));
    // The list index is passed to FormatSize as the unit, so these six strings must stay in
    // SIZEDISP_* order.
    for (unsigned id = IDS_SIZE_AUTO; id <= IDS_SIZE_AUTO + 5; ++id)
        m_UnitCombo->addItem(LoadResString(id));
    m_Chart->setWindowTitle(QStringLiteral("履歴"));
    m_Chart->setFixedSize(DialogUnitsToPixels(this, kChartWidth, kChartHeight));

    m_Form->addRow(QStringLiteral("パス:"), m_Path);
    m_Form->addRow(QStringLiteral("サイズ表示"), m_UnitCombo);
    m_Form->addRow(QStringLiteral("サイズ:"), m_SizeEdit);
    m_Form->addRow(QStringLiteral("ディスク上サイズ:"), m_DiskSizeEdit);
    m_Form->addRow(QStringLiteral("更新日時:"), m_LastWrite);
    m_Form->addRow(QStringLiteral("作成日時:"), m_Creation);
    m_Form->addRow(QStringLiteral("アクセス日時:"), m_LastAccess);
    // Seven rows are in the form here, so this is 7: a derived dialog inserts its rows there, and
    // the owner row added next moves down below them.
    m_ExtraRow = m_Form->rowCount();
    m_Form->addRow(QStringLiteral("所有者:"), m_OwnerEdit);

    auto* ok = SetControlId(new QPushButton(QStringLiteral("OK"), this), IDOK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CPropertyDlg::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_Form);
    layout->addWidget(m_Chart, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QSize templateSize = DialogUnitsToPixels(this, kTemplateWidth, templateHeight);
    m_Path->setMinimumWidth(templateSize.width() * 3 / 4);

    // Connected after the list is filled, so that adding the items does not call ShowSizes.
    connect(m_UnitCombo, &QComboBox::currentIndexChanged, this, &CPropertyDlg::ShowSizes);
    MapMessage(this, UWM_HISTORY_ENTRY, &CPropertyDlg::OnHistoryEntry);
    MapMessage(this, UWM_HISTORY_READY, &CPropertyDlg::OnHistoryReady);
    MapMessage(this, UWM_CHART_BAR_CLICKED, &CPropertyDlg::OnChartBarClicked);
}

// The derived part is already gone when this runs, so a reader must work on its own copies and not
// on the derived dialog. The join has to come before the members go, as the thread uses m_Stop
// through a pointer.
CPropertyDlg::~CPropertyDlg() {
    m_Stop.store(true, std::memory_order_release);
    if (m_pThread.joinable())
        m_pThread.join();
}

// Starting here and not in the constructor lets the virtual ItemFullPath and MakeReader reach the
// derived class, after the caller has set the item. m_Started keeps a second show from reading the
// history again.
void CPropertyDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_Started) {
        m_Started = true;
        OnInitDialog();
    }
}

CPropertyHistoryRequest CPropertyDlg::BaseRequest(const QString& itemPath, const QString& fileName,
                                                  const COleDateTime& shownTime) const {
    CPropertyHistoryRequest request;
    request.m_HistoryFolder = GetHistoryFolder();
    request.m_ItemPath = itemPath;
    request.m_FileName = fileName;
    // IsLoadedFromFile: an analysis opened from a result file, or an opened comparison.
    const int mode = m_pMainWnd ? m_pMainWnd->CurrentMode() : MODE_ANALYZED;
    request.m_LoadedFromFile = mode == MODE_OPENED || mode == MODE_COMPARE_RESULT;
    request.m_ShownTime = shownTime;
    return request;
}

void CPropertyDlg::OnInitDialog() {
    // Kept before ShowEntry changes the title, which is built anew from it each time, as in "プロパティ
    // [Now]".
    m_Caption = windowTitle();
    m_Path->setText(platform::DisplayText(ItemFullPath()));
    m_Path->setCursorPosition(0);
    m_UnitCombo->setCurrentIndex(SIZEDISP_AUTO);
    m_UnitCombo->setEnabled(false);
    HistoryReader reader = MakeReader();
    // Without a reader no thread starts: IsReading stays false, the unit list stays disabled and
    // the dialog closes at once.
    if (!reader)
        return;
    const std::shared_ptr<CPending> pending = m_Pending;
    const QObject* self = this;
    m_pThread = std::thread([reader = std::move(reader), pending, self, stop = &m_Stop] {
        const bool complete = reader(*stop, [&](std::unique_ptr<CPropertyData> entry, bool current) {
            {
                std::lock_guard<std::mutex> lock(pending->lock);
                pending->entries.emplace_back(std::move(entry), current);
            }
            // Posted once the entry is in the list and the lock is released, so that the handler
            // finds the entry there.
            PostWindowMessage(self, UWM_HISTORY_ENTRY);
        });
        PostWindowMessage(self, UWM_HISTORY_READY, complete ? 1 : 0);
    });
}

void CPropertyDlg::TakeEntries() {
    std::vector<std::pair<std::unique_ptr<CPropertyData>, bool>> entries;
    {
        // One swap takes all that is waiting, so the message of a later entry may find the list
        // empty.
        std::lock_guard<std::mutex> lock(m_Pending->lock);
        entries.swap(m_Pending->entries);
    }
    // Bar and entry are added in the same order, so a bar's number is its index in m_History. The
    // size before push_back is the index the entry gets: with two entries held, a current third
    // one sets m_Selected to 2.
    for (auto& [entry, current] : entries) {
        m_Chart->AddValue(entry->m_Size, entry->m_Label, current);
        if (current)
            m_Selected = int(m_History.size());
        m_History.push_back(std::move(entry));
    }
    if (!entries.empty())
        m_Chart->update();
}

LRESULT CPropertyDlg::OnHistoryEntry(WPARAM, LPARAM) {
    TakeEntries();
    return 0;
}

LRESULT CPropertyDlg::OnHistoryReady(WPARAM complete, LPARAM) {
    // The worker has posted its last message: this wait is short.
    if (m_pThread.joinable())
        m_pThread.join();
    TakeEntries();
    // The join has made IsReading false. A close asked for meanwhile is carried out now, with
    // Accepted after OK and cancel alike.
    if (m_bClosing) {
        QDialog::done(QDialog::Accepted);
        return 0;
    }
    if (complete) {
        m_Chart->m_bDataReady = true;
        // An analysis opened from a file whose result is not among the saved
        // ones has no current entry: the last one is shown.
        if (m_Selected < 0 && !m_History.empty()) {
            m_Selected = int(m_History.size()) - 1;
            m_Chart->SelectBar(m_Selected);
        }
        m_Chart->update();
    }
    ShowEntry();
    m_UnitCombo->setEnabled(true);
    return 0;
}

LRESULT CPropertyDlg::OnChartBarClicked(WPARAM bar, LPARAM) {
    if (bar < m_History.size()) {
        m_Selected = int(bar);
        ShowEntry();
    }
    return 0;
}

void CPropertyDlg::ShowEntry() {
    if (m_Selected < 0 || size_t(m_Selected) >= m_History.size())
        return;
    const CPropertyData& e = *m_History[size_t(m_Selected)];
    ShowSizes();
    setWindowTitle(QStringLiteral("%1 [%2]").arg(m_Caption, e.m_Label));
    m_LastWrite->setText(e.m_LastWriteText);
    m_Creation->setText(e.m_CreationText);
    m_LastAccess->setText(e.m_LastAccessText);
    ShowExtraFields(e);
    m_OwnerEdit->setText(e.m_Owner);
}

void CPropertyDlg::ShowSizes() {
    if (m_Selected < 0 || size_t(m_Selected) >= m_History.size())
        return;
    const CPropertyData& e = *m_History[size_t(m_Selected)];
    const int unit = std::max(0, m_UnitCombo->currentIndex());
    m_SizeEdit->setText(FormatSize(unit, 1, e.m_Size));
    m_DiskSizeEdit->setText(FormatSize(unit, 1, e.m_DiskSize));
}

void CPropertyDlg::accept() {
    if (IsReading()) {
        m_bClosing = true;
        m_Stop.store(true, std::memory_order_release);
        return;
    }
    QDialog::accept();
}

// Escape and the title bar's close button come here too, as in any QDialog.
void CPropertyDlg::reject() {
    if (IsReading()) {
        m_bClosing = true;
        m_Stop.store(true, std::memory_order_release);
        return;
    }
    QDialog::reject();
}
