/*
 * Lets the user pick a mounted drive or a folder and hands the choice on as a cleaned path
 * together with the filter for the coming scan. The constructor builds the widgets, then restores
 * layout, history and filter state from the settings and fills the list. Signals from the radios,
 * the list and the folder box meet in UpdateControls(), which decides whether OK can be pressed.
 * The sort arrow in the list header holds the current sort order, and SortList() applies it after
 * each listing or header click. OK runs through accept(), which writes the filter, then checks the
 * choice, then updates the settings. Both ways of closing pass through done(), where the layout is
 * stored.
 */
#include "app/SelectDrive.h"

#include "app/DriveListModel.h"
#include "app/ListCtrlSelectDrive.h"
#include "framework/BrowseFolderDialog.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/FileIcons.h"
#include "framework/HeaderSortArrow.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WaitCursor.h"
#include "model/Format.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "options/OptionsSheet.h"
#include "platform/NameBytes.h"
#include "platform/VolumeQuery.h"
#include "platform/Volumes.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/StringTable.h"
#include "scan/ScanFilter.h"
#include "scan/ScanFilterSettings.h"
#include "scan/ui/FilterDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <memory>

namespace {

// String table ids, passed to LoadResString() and AfxMessageBox().
enum : unsigned {
    IDS_FOLDER_PICKER_TITLE = 167, // "解析フォルダ"
    IDS_LAST_WRITE = 196,
    IDS_SIZE = 270,
    IDS_FOLDER_NOT_FOUND = 302,
    IDS_NOT_SET = 310,
    IDS_FILE_NAME = 311,
    IDS_CREATION = 314,
    IDS_LAST_ACCESS = 316,
};
constexpr unsigned kIconDialog = 388;
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 289, kTemplateHeight = 216;
// Pixel widths by logical column, used where the settings hold no positive width.
constexpr int kDefaultWidths[5] = {100, 90, 90, 80, 80};

// Red is in the lowest byte and blue in the third: 0xFF8040 gives red 64, green 128, blue 255.
// Bits above the third byte are dropped.
QColor FromColorRef(int colorRef) {
    const auto c = static_cast<unsigned>(colorRef);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Blanks around it and every trailing "/" go; "/" itself stays.
QString CleanFolderPath(const QString& text) {
    // " /data// " becomes "/data", and "//" becomes "/" because the loop stops at one character.
    // Blanks inside the path stay, and a blank text gives an empty path.
    QString path = text.trimmed();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

// m_IniData can still be null after the fallback to GetIniData(), so the methods test it before
// they use it. BuildControls() has to run first, since OnInitDialog() uses the widget pointers it
// sets.
CSelectDrive::CSelectDrive(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()),
      m_Layout(new CDlgLayout) {
    BuildControls();
    OnInitDialog();
}

// m_Layout is deleted by hand; the widgets created with the dialog as parent are deleted by Qt.
CSelectDrive::~CSelectDrive() {
    delete m_Layout;
}

// Creates and arranges the widgets and connects their signals, but reads no settings. Slots can
// run as soon as they are connected, so the connections come last, when all the widgets that
// UpdateControls() touches exist.
void CSelectDrive::BuildControls() {
    setWindowTitle(QStringLiteral("ドライブ選択"));
    setWindowIcon(LoadIconRes(kIconDialog));
    m_RadioDrive = SetControlId(new QRadioButton(QStringLiteral("ドライブ"), this), IDC_RADIO_DRIVE);
    m_List = SetControlId(new CListCtrlSelectDrive(this), IDC_LIST);
    m_Network = SetControlId(new QPushButton(QStringLiteral("ネットワーク ドライブの割り当て..."), this),
                             IDC_NETWORK);
    m_Exclude =
        SetControlId(new QPushButton(QStringLiteral("除外フォルダの設定・確認..."), this), IDC_EXCLUDE);
    m_RadioFolder = SetControlId(new QRadioButton(QStringLiteral("フォルダ"), this), IDC_RADIO_FOLDER);
    m_Folder = SetControlId(new QComboBox(this), IDC_FOLDER);
    m_Browse = SetControlId(new QPushButton(QStringLiteral("..."), this), IDC_BROWSE);
    m_ClearHistory = SetControlId(new QPushButton(QStringLiteral("履歴消去"), this), IDC_CLEAR_HISTORY);
    m_Filter = SetControlId(new QPushButton(QStringLiteral("フィルター..."), this), IDC_FILTER);
    m_EnableFilter = SetControlId(new QCheckBox(QStringLiteral("有効"), this), IDC_ENABLE_FILTER);
    const COkCancel okCancel = MakeOkCancel(this);
    m_Ok = okCancel.ok;
    m_Cancel = okCancel.cancel;

    m_Radios = new QButtonGroup(this);
    m_Radios->addButton(m_RadioDrive, IDC_RADIO_DRIVE);
    m_Radios->addButton(m_RadioFolder, IDC_RADIO_FOLDER);
    MakeHistoryCombo(m_Folder);
    m_Folder->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Folder->setMinimumContentsLength(20);
    m_Browse->setMaximumWidth(m_Browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter would press one of
    // these when it has the focus instead of OK.
    for (QPushButton* b : {m_Network, m_Exclude, m_Browse, m_ClearHistory, m_Filter})
        b->setAutoDefault(false);

    // Top to bottom as the template: drive radio, list, the two buttons under
    // it, folder radio, the box with "..." and "履歴消去" under it, then the
    // filter row with OK and Cancel at the right.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_RadioDrive);
    layout->addWidget(m_List, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_Network);
    listButtons->addStretch(1);
    listButtons->addWidget(m_Exclude);
    layout->addLayout(listButtons);
    layout->addSpacing(4);
    layout->addWidget(m_RadioFolder);
    auto* folder = new QGridLayout;
    folder->addWidget(m_Folder, 0, 0);
    folder->addWidget(m_Browse, 0, 1);
    folder->addWidget(m_ClearHistory, 1, 1, 1, 1, Qt::AlignRight);
    folder->setColumnStretch(0, 1);
    layout->addLayout(folder);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_Filter);
    bottom->addWidget(m_EnableFilter);
    bottom->addStretch(1);
    bottom->addWidget(m_Ok);
    bottom->addWidget(m_Cancel);
    layout->addLayout(bottom);
    // This call creates the size grip, so the search for it has to come afterwards.
    setSizeGripEnabled(true);
    if (auto* grip = findChild<QSizeGrip*>())
        SetControlId(grip, IDC_SIZE_GRIP);

    connect(m_List, &QAbstractItemView::clicked, this, &CSelectDrive::OnListClicked);
    connect(m_List, &QAbstractItemView::doubleClicked, this, &CSelectDrive::OnListDoubleClicked);
    connect(m_List, &CListCtrlSelectDrive::rightClicked, this, &CSelectDrive::OnListRightClicked);
    connect(m_List->header(), &QHeaderView::sectionClicked, this, &CSelectDrive::OnHeaderClicked);
    // The connection belongs to the selection model the list has now. Giving the list another
    // model would replace that selection model, and UpdateControls() would no longer hear of
    // selection changes.
    connect(m_List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSelectDrive::UpdateControls);
    connect(m_Radios, &QButtonGroup::idToggled, this, &CSelectDrive::UpdateControls);
    connect(m_Folder, &QComboBox::editTextChanged, this, &CSelectDrive::UpdateControls);
    // Typing (not a text put in by the program) chooses the folder side.
    connect(m_Folder->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_Initialized && !text.trimmed().isEmpty())
            m_RadioFolder->setChecked(true);
    });
    // activated comes only from a choice by the user, so setCurrentIndex() in OnInitDialog() does
    // not switch the radio.
    connect(m_Folder, &QComboBox::activated, this, [this] { m_RadioFolder->setChecked(true); });
    // Entries added to or removed from the box change whether there is a history to clear, so
    // these signals also lead to UpdateControls().
    QAbstractItemModel* history = m_Folder->model();
    connect(history, &QAbstractItemModel::rowsInserted, this, &CSelectDrive::UpdateControls);
    connect(history, &QAbstractItemModel::rowsRemoved, this, &CSelectDrive::UpdateControls);
    connect(history, &QAbstractItemModel::modelReset, this, &CSelectDrive::UpdateControls);
    connect(m_Browse, &QPushButton::clicked, this, &CSelectDrive::OnBrowse);
    connect(m_Filter, &QPushButton::clicked, this, &CSelectDrive::OnFilter);
    connect(m_ClearHistory, &QPushButton::clicked, this, &CSelectDrive::OnClearHistory);
    connect(m_Exclude, &QPushButton::clicked, this, &CSelectDrive::OnExclude);
    connect(m_Network, &QPushButton::clicked, this, &CSelectDrive::OnNetwork);
}

// Brings the settings into the widgets. The order matters towards the end: digit grouping, list
// font and sort arrow must be set before ListDrives(), which measures texts with the first two and
// sorts by the third.
void CSelectDrive::OnInitDialog() {
    // The template size is the minimum; a larger saved size is restored.
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    // Without a settings object (a test's) the dialog opens as designed.
    std::unique_ptr<CIniData> defaults;
    // defaults is declared outside this block because ini refers to it until the method ends.
    if (!m_IniData) {
        defaults = std::make_unique<CIniData>(nullptr);
        defaults->SetDefaults();
    }
    const CIniData& ini = m_IniData ? *m_IniData : *defaults;
    m_Layout->RestoreSize(ini.m_SelectDriveDlgWidth, ini.m_SelectDriveDlgHeight);

    m_List->SetGroupDigits(ini.m_FigureEnd != 0);
    m_List->m_GraphColor = FromColorRef(ini.m_ColGraph[3]);
    m_List->m_FrameColor = FromColorRef(ini.m_ColFrame[3]);
    for (int c = 0; c < CDriveListModel::COL_COUNT; ++c) {
        // Widths are stored by logical column, so they fit whatever order the columns are shown
        // in. A stored 0 for the first column gives 100.
        const int saved = ini.m_SelectDriveDlgColumnWidth[size_t(c)];
        m_List->setColumnWidth(c, saved > 0 ? saved : kDefaultWidths[c]);
    }
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    // The saved order only when it is a permutation of the five columns.
    QHeaderView* header = m_List->header();
    bool seen[CDriveListModel::COL_COUNT] = {};
    bool orderOk = true;
    // The order {0, 1, 1, 3, 4} fails at the second 1, which has been seen already. The header
    // then keeps its own order.
    for (int logical : ini.m_OrderColumn) {
        if (logical < 0 || logical >= CDriveListModel::COL_COUNT || seen[logical])
            orderOk = false;
        else
            seen[logical] = true;
    }
    // Positions left of visual are already final, so each move goes to the left or nowhere. With
    // {2, 0, 1, 3, 4} the first step brings column 2 to the front, and the remaining steps find
    // their columns in place.
    if (orderOk)
        for (int visual = 0; visual < CDriveListModel::COL_COUNT; ++visual)
            header->moveSection(header->visualIndex(ini.m_OrderColumn[size_t(visual)]), visual);
    SetHeaderSortArrow(header, ini.m_SelectDriveDlgSortColumn,
                       ini.m_SelectDriveDlgSortAsc ? HDF_SORTUP : HDF_SORTDOWN);

    (ini.m_SelectDrive ? m_RadioDrive : m_RadioFolder)->setChecked(true);
    // accept() puts the latest folder at the front, so index 0 preselects the one used last.
    m_Folder->addItems(ini.m_FolderString);
    if (m_Folder->count() > 0)
        m_Folder->setCurrentIndex(0);
    else
        m_Folder->setEditText(QString());

    UpdateFilterControls();
    ListDrives();
    // Until here the textEdited handler leaves the radio buttons alone.
    m_Initialized = true;
    UpdateControls();
}

// Reads the mount table, asks for the space of all the mount points in one call, and replaces the
// rows with the drives that pass the checks. It also works out the widths that would fit the texts
// and sorts the new rows.
void CSelectDrive::ListDrives() {
    CWaitCursor wait;
    // Cancel being off also serves as the mark that a listing is under way: UpdateControls() keeps
    // OK off as long as it is, even if emptying the rows triggers it.
    m_Ok->setEnabled(false);
    m_Cancel->setEnabled(false);
    m_List->Model()->SetRows({});
    // Smallest fitting widths; the loop below raises them to the widest text found. The column
    // that is not raised keeps its starting value.
    std::array<int, 5> fit{62, 28, 28, 28, 28};

    const std::vector<platform::CVolume> volumes =
        m_MountInfoPath.isEmpty()
            ? platform::ListVolumes()
            : platform::ParseMountInfo(platform::ReadSystemFile(platform::QStringToName(m_MountInfoPath)));
    std::vector<QString> paths;
    for (const platform::CVolume& v : volumes)
        paths.push_back(v.mountPoint);
    // The loop below pairs volumes[i] with spaces[i], so paths must keep the order and number of
    // volumes. Skipping a volume while filling paths would give drives the figures of their
    // neighbours.
    const std::vector<platform::CTimedVolumeSpace> spaces =
        platform::QueryVolumeSpaces(paths, platform::kVolumeQueryTimeout);
    const QFontMetrics metrics(m_List->font());
    std::vector<CDriveItem> rows;
    for (size_t i = 0; i < volumes.size(); ++i) {
        const platform::CVolume& volume = volumes[i];
        const platform::CTimedVolumeSpace& space = spaces[i];
        // A network drive is listed even when its server does not answer; any
        // other only when it is ready. A file bind-mounted over a file is no drive.
        if (space.answered && space.ok && !space.isFolder)
            continue;
        if (!volume.isNetwork && !(space.answered && space.ok))
            continue;
        CDriveItem item =
            CDriveItem::Make(volume.mountPoint, platform::VolumeLabel(volume),
                             space.ok ? space.space.total : 0, space.ok ? space.space.free : 0,
                             space.ok ? space.space.used : 0, volume.isNetwork ? DRIVE_REMOTE : DRIVE_FIXED);
        int closed = -1;
        // The icon is set only when the lookup succeeds; otherwise the item keeps the one it was
        // made with.
        if (GetFolderIconIndexes(volume.mountPoint, &closed, nullptr))
            item.m_Icon = closed;
        // With a starting width of 62, a name 50 pixels wide plus the margin of 24 raises the
        // column to 74, while a name of 30 leaves it at 62.
        auto raise = [&](int column, const QString& text, int margin) {
            fit[size_t(column)] = std::max(fit[size_t(column)], metrics.horizontalAdvance(text) + margin);
        };
        raise(CDriveListModel::COL_DRIVE, item.GetDisplayName(), 24);
        raise(CDriveListModel::COL_TOTAL,
              CDriveListModel::ColumnText(item, CDriveListModel::COL_TOTAL, m_List->m_GroupDigits), 12);
        raise(CDriveListModel::COL_FREE,
              CDriveListModel::ColumnText(item, CDriveListModel::COL_FREE, m_List->m_GroupDigits), 12);
        raise(CDriveListModel::COL_USAGE,
              CDriveListModel::ColumnText(item, CDriveListModel::COL_USAGE, m_List->m_GroupDigits), 12);
        rows.push_back(std::move(item));
    }
    m_List->Model()->SetRows(std::move(rows));
    m_List->m_FitWidth = fit;
    // The new rows arrive in mount table order, so the sort shown by the header arrow has to be
    // applied again.
    SortList();
    // Must come before UpdateControls(), which would otherwise leave OK disabled.
    m_Cancel->setEnabled(true);
    UpdateControls();
}

// ListDrives() reads only the mount table path; the fstab path is just kept here.
void CSelectDrive::SetVolumeSources(const QString& mountInfoPath, const QString& fstabPath) {
    m_MountInfoPath = mountInfoPath;
    m_FstabPath = fstabPath;
    ListDrives();
}

// Takes column and direction from the header arrow, so there is no second copy of the sort state
// to keep in step. The first section with an arrow decides; the arrow down means descending.
void CSelectDrive::SortList() {
    QHeaderView* header = m_List->header();
    for (int section = 0; section < CDriveListModel::COL_COUNT; ++section) {
        const int arrow = GetHeaderSortArrow(header, section);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            m_List->Model()->Sort(section, arrow == HDF_SORTDOWN);
            return;
        }
    }
    // No arrow: every pair compares equal, the order stays.
}

void CSelectDrive::OnHeaderClicked(int section) {
    // The arrow is changed first because SortList() reads it.
    ToggleHeaderSortArrow(m_List->header(), section, 0);
    SortList();
}

// The drive side needs exactly one selected row, the folder side a text that is not blank. Whether
// the folder exists is tested in accept(), not at each keystroke.
void CSelectDrive::UpdateControls() {
    bool ok = false;
    if (m_RadioDrive->isChecked())
        ok = m_List->SelectedCount() == 1;
    else if (m_RadioFolder->isChecked())
        ok = !m_Folder->currentText().trimmed().isEmpty();
    // While the drives are listed both buttons wait (Cancel is off only then).
    m_Ok->setEnabled(ok && m_Cancel->isEnabled());
    m_ClearHistory->setEnabled(m_Folder->count() > 0);
}

// Builds the text from the settings alone. Just the first stored pattern is shown, and a limit
// counts only when its check flag is set. With one limit the range sign stays open on the other
// side, and with none the text for "not set" stands there.
QString CSelectDrive::GetFilterSummary(const CIniData& ini) {
    const QString colon = QStringLiteral("："), range = QStringLiteral("～");
    const QString notSet = LoadResString(IDS_NOT_SET);
    QString pattern = ini.m_FilterString.isEmpty() ? QString() : ini.m_FilterString.first();
    if (pattern.isEmpty())
        pattern = notSet;
    QString text = LoadResString(IDS_FILE_NAME) + colon + pattern + QStringLiteral("\r\n");

    QString label;
    switch (ini.m_FilterDate) {
    case 0:
        label = LoadResString(IDS_LAST_WRITE);
        break;
    case 1:
        label = LoadResString(IDS_CREATION);
        break;
    case 2:
        label = LoadResString(IDS_LAST_ACCESS);
        break;
    // An unknown value leaves the label empty, so the date line starts with the colon.
    default:
        break;
    }
    // The stored texts are cut by position, as they are stored: no conversion.
    auto stamp = [](const QString& t) {
        // "20240131235959" becomes "2024/01/31 23:59:59". The seconds are the last two characters,
        // wherever the text ends. The arguments are filled in together, so a "%" in one is not
        // taken for a placeholder.
        return QStringLiteral("%1/%2/%3 %4:%5:%6")
            .arg(t.left(4), t.mid(4, 2), t.mid(6, 2), t.mid(8, 2), t.mid(10, 2), t.right(2));
    };
    const bool from = ini.m_FilterCheckFromDate, to = ini.m_FilterCheckToDate;
    if (from && to)
        text += label + colon + stamp(ini.m_FilterFromDate) + range + stamp(ini.m_FilterToDate);
    else if (from)
        text += label + colon + stamp(ini.m_FilterFromDate) + range;
    else if (to)
        text += label + colon + range + stamp(ini.m_FilterToDate);
    else
        text += label + colon + notSet;
    text += QStringLiteral("\r\n");

    const QString size = LoadResString(IDS_SIZE);
    // The stored number text is joined to its unit name as it is, without any calculation.
    const QString minText = ini.m_FilterFromSize + GetUnitName(ini.m_FilterUnitFromSize);
    const QString maxText = ini.m_FilterToSize + GetUnitName(ini.m_FilterUnitToSize);
    const bool min = ini.m_FilterCheckFromSize, max = ini.m_FilterCheckToSize;
    if (min && max)
        text += size + colon + minText + range + maxText;
    else if (min)
        text += size + colon + minText + range;
    else if (max)
        text += size + colon + range + maxText;
    else
        text += size + colon + notSet;
    return text;
}

void CSelectDrive::UpdateFilterTooltip() {
    if (!m_IniData)
        return;
    // Qt's tooltips have no title line of their own: the title goes first, in bold.
    QStringList lines;
    // The tooltip is rich text, so "<" or "&" in a file name pattern must be escaped or it would
    // be read as markup. The line ends are replaced by <br>.
    for (const QString& line : GetFilterSummary(*m_IniData).split(QStringLiteral("\r\n")))
        lines << line.toHtmlEscaped();
    m_Filter->setToolTip(QStringLiteral("<p style='white-space:pre'><b>設定内容</b><br>%1</p>")
                             .arg(lines.join(QStringLiteral("<br>"))));
    // In milliseconds: the tooltip stays for up to 30 seconds.
    m_Filter->setToolTipDuration(30000);
}

// Shows the stored state when the dialog opens: the box can be ticked only if the filter has a
// condition. A false condition also covers missing settings, so m_Enable is not read through a
// null pointer.
void CSelectDrive::UpdateFilterControls() {
    const bool condition = m_IniData && FilterHasCondition(*m_IniData);
    m_EnableFilter->setEnabled(condition);
    m_EnableFilter->setChecked(condition && m_IniData->m_Enable != 0);
    UpdateFilterTooltip();
}

// Accepting a filter with a condition ticks the box even if it was off before; m_Enable itself
// follows in accept(). If no condition is left, m_Enable is cleared at once, and cancelling this
// dialog later does not bring it back.
void CSelectDrive::OnFilter() {
    CFilterDlg dlg(this, m_IniData);
    if (dlg.exec() != QDialog::Accepted)
        return;
    UpdateFilterTooltip();
    if (m_IniData && FilterHasCondition(*m_IniData)) {
        m_EnableFilter->setEnabled(true);
        m_EnableFilter->setChecked(true);
    } else {
        m_EnableFilter->setChecked(false);
        m_EnableFilter->setEnabled(false);
        if (m_IniData)
            m_IniData->m_Enable = 0;
    }
}

// A click that leaves nothing selected does not change the chosen side.
void CSelectDrive::OnListClicked() {
    if (m_List->SelectedCount() > 0)
        m_RadioDrive->setChecked(true);
}

// Works as a choice of the drive followed by OK, so the filter is stored here as well.
void CSelectDrive::OnListDoubleClicked() {
    if (m_List->SelectedCount() == 0)
        return;
    m_RadioDrive->setChecked(true);
    accept();
}

// row is negative when the click hit no drive. OK is set by the row for as long as the menu is
// open, and UpdateControls() at the end returns it to the usual rule.
void CSelectDrive::OnListRightClicked(const QPoint& globalPos, int row) {
    m_Ok->setEnabled(row >= 0 && m_Cancel->isEnabled());
    const CMenuItemRes* res = LoadMenuRes(IDR_POPUP_DRIVE_SELECT);
    if (!res || res->items.empty())
        return;
    QMenu menu(this);
    QAction* disconnect = nullptr;
    // The first top-level entry of the menu resource is the popup; its children become the menu
    // items.
    for (const CMenuItemRes& item : res->items.front().items) {
        if (item.kind == CMenuItemRes::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.Label());
        if (item.id == ID_DRIVE_DISCONNECT) {
            disconnect = action;
            // The row is tested first, so the model is not asked for a negative row.
            action->setEnabled(row >= 0 && m_List->Model()->Item(row).m_DriveType == DRIVE_REMOTE);
        }
    }
    QAction* chosen = menu.exec(globalPos);
    // exec() returns null when the menu is dismissed, and disconnect is null if the resource lacks
    // that item. Without the first test those two nulls would match and call OnDisconnect().
    if (chosen && chosen == disconnect)
        OnDisconnect(row);
    UpdateControls();
}

void CSelectDrive::OnBrowse() {
    CBrowseFolderDialog picker(this, LoadResString(IDS_FOLDER_PICKER_TITLE));
    if (picker.DoModal(m_Folder->currentText()) != IDOK)
        return;
    // Text set by the program does not raise textEdited, so the folder radio has to be checked
    // explicitly.
    m_Folder->setEditText(picker.GetResultPath());
    m_RadioFolder->setChecked(true);
}

void CSelectDrive::OnClearHistory() {
    // Clearing an editable combo box also empties its edit line, so the typed text is saved here
    // and put back at the end. The history in the settings is emptied at once and stays so after
    // Cancel.
    const QString text = m_Folder->currentText();
    m_Folder->clear();
    if (m_IniData)
        m_IniData->m_FolderString.clear();
    m_Folder->setEditText(text);
}

void CSelectDrive::OnExclude() {
    // The list the page stores is the one the analysis started next uses.
    RunSinglePageSheet(OptionsSinglePage::Exclude, this, m_IniData ? m_IniData : GetIniData());
}

// A plain return leaves the dialog open; the call of QDialog::accept() at the end is what closes
// it. m_Path is set only once a choice has passed its checks.
void CSelectDrive::accept() {
    // The filter first, on every OK, also one that then stays open.
    const int enable = m_EnableFilter->isChecked() ? 1 : 0;
    g_ScanFilter.m_Enable = enable;
    if (m_IniData) {
        // Stored before the load below, so that the filter is read from settings that already
        // agree with the check box.
        m_IniData->m_Enable = enable;
        LoadScanFilterFromSettings(g_ScanFilter, *m_IniData);
    }

    if (m_RadioDrive->isChecked()) {
        const int row = m_List->SelectedRow();
        if (row < 0)
            return;
        m_Path = m_List->Model()->Item(row).m_Drive;
        if (m_IniData)
            m_IniData->m_SelectDrive = 1;
    } else if (m_RadioFolder->isChecked()) {
        CWaitCursor wait;
        const QString typed = m_Folder->currentText();
        // Tested as it will be analysed: on Linux a blank is part of a name, so
        // "/data " is not "/data" (Windows dropped trailing blanks itself).
        const QString path = CleanFolderPath(typed);
        if (!FolderExists(path)) {
            // Qt keeps override cursors on a stack. The wait cursor is taken off while the message
            // is shown and pushed again afterwards, so that the restore when wait goes out of
            // scope has an entry to remove.
            QApplication::restoreOverrideCursor();
            AfxMessageBox(IDS_FOLDER_NOT_FOUND, MB_OK | MB_ICONSTOP, this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_Folder->setFocus(Qt::OtherFocusReason);
            m_Folder->lineEdit()->selectAll();
            return;
        }
        if (m_IniData) {
            // Paths are case-sensitive here: only the same text moves to the top.
            QStringList& history = m_IniData->m_FolderString;
            // The history keeps the text as typed while m_Path gets the cleaned one, so "/data"
            // and "/data/" are separate entries. A new text on a full history makes eleven entries
            // and the oldest goes; one that is already there just moves up.
            history.removeOne(typed);
            history.insert(0, typed);
            while (history.size() > kMaxFolderHistory)
                history.removeLast();
            m_IniData->m_SelectDrive = 0;
        }
        m_Path = path;
    } else {
        return;
    }
    // Qt's accept() calls the virtual done(), which stores the layout.
    QDialog::accept();
}

// The counterpart of OnInitDialog(): what is written here is restored there at the next opening.
void CSelectDrive::StoreLayout() {
    if (!m_IniData)
        return;
    CIniData& ini = *m_IniData;
    ini.m_SelectDriveDlgWidth = width();
    ini.m_SelectDriveDlgHeight = height();
    QHeaderView* header = m_List->header();
    for (int c = 0; c < CDriveListModel::COL_COUNT; ++c) {
        // The two arrays are indexed differently: widths by logical column, the order by visual
        // position. With column 2 dragged to the front, m_OrderColumn[0] is 2, but its width is
        // still stored at index 2.
        ini.m_SelectDriveDlgColumnWidth[size_t(c)] = m_List->columnWidth(c);
        ini.m_OrderColumn[size_t(c)] = header->logicalIndex(c);
    }
    // If no column has an arrow, the sort stored earlier stays in the settings.
    for (int c = 0; c < CDriveListModel::COL_COUNT; ++c) {
        const int arrow = GetHeaderSortArrow(header, c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            ini.m_SelectDriveDlgSortColumn = c;
            ini.m_SelectDriveDlgSortAsc = arrow == HDF_SORTUP ? 1 : 0;
            break;
        }
    }
}

// QDialog sends both accept() and reject() through here, so this one override covers OK and
// Cancel.
void CSelectDrive::done(int result) {
    StoreLayout();
    QDialog::done(result);
}
