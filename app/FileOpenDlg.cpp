#include "app/FileOpenDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "framework/globalhelper_ui.h"
#include "model/HistoryFile.h"
#include "model/IniData.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"
#include "views/CommentEditDlg.h"
#include "views/FileOpenDlgModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

namespace {

enum : unsigned {
    IDS_ASK_DELETE = 244, // "本当に削除しますか？"
};
constexpr unsigned kIconOpen = 387; // the open-result command's icon
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 400, kTemplateHeight = 220;
constexpr int kDefaultWidths[CFileOpenListModel::COL_COUNT] = {265, 120, 75, 75, 120};
constexpr int kTextMargin = 14; // the cell's margins around its text

// Group headers in bold, in the list's own font.
class CGroupHeaderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.parent().isValid())
            option->font.setBold(true);
    }
};

} // namespace

CFileOpenDlg::CFileOpenDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()),
      m_Layout(std::make_unique<CDlgLayout>()), m_Model(new CFileOpenListModel(this)) {
    if (!m_IniData) {
        m_Defaults = std::make_unique<CIniData>(nullptr);
        m_Defaults->SetDefaults();
        m_IniData = m_Defaults.get();
    }
    BuildControls();
    OnInitDialog();
}

CFileOpenDlg::~CFileOpenDlg() = default;

void CFileOpenDlg::BuildControls() {
    setWindowTitle(QStringLiteral("過去の解析結果を開く"));
    setWindowIcon(LoadIconRes(kIconOpen));
    m_List = SetControlId(new QTreeView(this), IDC_LIST);
    m_List->setModel(m_Model);
    m_List->setItemDelegate(new CGroupHeaderDelegate(m_List));
    m_List->setRootIsDecorated(false);
    m_List->setItemsExpandable(false);
    m_List->setExpandsOnDoubleClick(false);
    m_List->setUniformRowHeights(true);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setAllColumnsShowFocus(true);
    m_List->setSortingEnabled(false); // the model sorts itself by the header's arrow
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setIconSize(QSize(16, 16));
    QHeaderView* header = m_List->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);

    m_Open = SetControlId(new QPushButton(QStringLiteral("開く"), this), IDOK);
    m_EditComment = SetControlId(new QPushButton(QStringLiteral("コメント編集"), this), IDC_EDIT_COMMENT);
    m_Delete = SetControlId(new QPushButton(QStringLiteral("削除"), this), IDC_DELETE);
    m_Cancel = SetControlId(new QPushButton(QStringLiteral("キャンセル"), this), IDCANCEL);
    m_Open->setDefault(true);
    for (QPushButton* b : {m_EditComment, m_Delete, m_Cancel})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_Open, m_EditComment, m_Delete, m_Cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    if (auto* grip = findChild<QSizeGrip*>())
        SetControlId(grip, IDC_SIZE_GRIP);

    auto* deleteKey = new QShortcut(QKeySequence::Delete, this);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (m_Delete->isEnabled())
            OnDelete();
    });
    connect(m_Open, &QPushButton::clicked, this, &CFileOpenDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CFileOpenDlg::reject);
    connect(m_EditComment, &QPushButton::clicked, this, &CFileOpenDlg::OnEditComment);
    connect(m_Delete, &QPushButton::clicked, this, &CFileOpenDlg::OnDelete);
    connect(header, &QHeaderView::sectionClicked, this, &CFileOpenDlg::OnHeaderItemClick);
    connect(m_List, &QAbstractItemView::doubleClicked, this, &CFileOpenDlg::OnDblclkList);
    connect(m_List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFileOpenDlg::UpdateButtons);
    connect(m_Model, &CFileOpenListModel::checksChanged, this, &CFileOpenDlg::UpdateButtons);
    connect(m_Model, &QAbstractItemModel::modelReset, this, &CFileOpenDlg::UpdateButtons);
    connect(m_Model, &QAbstractItemModel::rowsRemoved, this, &CFileOpenDlg::UpdateButtons);
}

void CFileOpenDlg::OnInitDialog() {
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    m_Layout->RestoreSize(m_IniData->m_AnalyOpenDlgWidth, m_IniData->m_AnalyOpenDlgHeight);
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c) {
        const int saved = m_IniData->m_AnalyOpenDlgColumnWidth[size_t(c)];
        m_List->setColumnWidth(c, saved > 0 ? saved : kDefaultWidths[c]);
    }
    // A saved column that the list does not have sorts by the path.
    int column = m_IniData->m_AnalyOpenDlgSortColumn;
    if (column < 0 || column >= CFileOpenListModel::COL_COUNT)
        column = CFileOpenListModel::COL_PATH;
    SetHeaderSortArrow(m_List->header(), column,
                       m_IniData->m_AnalyOpenDlgSortAsc ? HDF_SORTUP : HDF_SORTDOWN);
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    UpdateButtons();
}

void CFileOpenDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window paints first; the catalogue is read right after.
    if (!event->spontaneous() && !m_LoadQueued) {
        m_LoadQueued = true;
        QTimer::singleShot(0, this, &CFileOpenDlg::LoadCatalogue);
    }
}

void CFileOpenDlg::LoadCatalogue() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_History = std::make_unique<CHistoryFile>();
    if (m_History->Load())
        FillList();
    else
        m_History.reset();
    QApplication::restoreOverrideCursor();
    m_Loaded = true;
    UpdateButtons();
}

void CFileOpenDlg::SortState(int& column, bool& ascending) const {
    column = CFileOpenListModel::COL_PATH;
    ascending = true;
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c) {
        const int arrow = GetHeaderSortArrow(m_List->header(), c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            column = c;
            ascending = arrow == HDF_SORTUP;
            return;
        }
    }
}

template <class F> void CFileOpenDlg::KeepView(F rebuild) {
    const CAnalyOpenData* current = m_Model->Entry(m_List->currentIndex());
    const CAnalyOpenData* selected = SelectedEntry();
    const int h = m_List->horizontalScrollBar()->value();
    const int v = m_List->verticalScrollBar()->value();
    m_List->setUpdatesEnabled(false);
    rebuild();
    m_List->expandAll();
    for (int g = 0; g < m_Model->GroupCount(); ++g)
        m_List->setFirstColumnSpanned(g, QModelIndex(), true);
    QItemSelectionModel* selection = m_List->selectionModel();
    // The focus rests on a row, never on a group header.
    const std::vector<CAnalyOpenData*> rows = m_Model->EntriesInOrder();
    if (!current && !rows.empty())
        current = rows.front();
    if (const QModelIndex at = m_Model->IndexOf(current); at.isValid())
        selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    if (const QModelIndex at = m_Model->IndexOf(selected); at.isValid())
        selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_List->horizontalScrollBar()->setValue(h);
    m_List->verticalScrollBar()->setValue(v);
    m_List->setUpdatesEnabled(true);
    UpdateButtons();
}

void CFileOpenDlg::FillList() {
    if (!m_History)
        return;
    int column;
    bool ascending;
    SortState(column, ascending);
    KeepView([&] { m_Model->Fill(m_History->m_Entries, column, ascending); });
    if (!m_Fitted) {
        // The default widths suit a narrower font than most desktops have: a
        // date, count or size column that nobody has sized yet shows its texts whole.
        m_Fitted = true;
        const QFontMetrics metrics(m_List->font());
        for (int c = CFileOpenListModel::COL_DATE; c <= CFileOpenListModel::COL_SIZE; ++c) {
            if (m_List->columnWidth(c) != kDefaultWidths[c])
                continue;
            int width = kDefaultWidths[c];
            for (int g = 0; g < m_Model->GroupCount(); ++g) {
                const QModelIndex group = m_Model->index(g, 0);
                for (int r = 0; r < m_Model->rowCount(group); ++r) {
                    const QString text = m_Model->data(m_Model->index(r, c, group)).toString();
                    width = std::max(width, metrics.horizontalAdvance(text) + kTextMargin);
                }
            }
            m_List->setColumnWidth(c, width);
        }
    }
}

void CFileOpenDlg::OnHeaderItemClick(int section) {
    ToggleHeaderSortArrow(m_List->header(), section, 0);
    FillList();
}

CAnalyOpenData* CFileOpenDlg::SelectedEntry() const {
    for (const QModelIndex& row : m_List->selectionModel()->selectedRows())
        if (CAnalyOpenData* entry = m_Model->Entry(row))
            return entry;
    return nullptr;
}

void CFileOpenDlg::UpdateButtons() {
    // OnUpdateSingleSelection and OnUpdateDelete.
    const bool single = SelectedEntry() != nullptr;
    m_Open->setEnabled(single);
    m_EditComment->setEnabled(single);
    m_Delete->setEnabled(m_Model->CheckedCount() > 0);
}

void CFileOpenDlg::OnDblclkList(const QModelIndex& index) {
    if (m_Model->Entry(index) && SelectedEntry())
        accept();
}

void CFileOpenDlg::accept() {
    const CAnalyOpenData* entry = SelectedEntry();
    if (!entry)
        return; // nothing selected: the dialog stays
    m_FilePath = entry->m_FilePath;
    m_Time = entry->m_Time;
    QDialog::accept();
}

void CFileOpenDlg::OnDelete() {
    if (AfxMessageBox(IDS_ASK_DELETE, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != IDYES)
        return;
    if (!m_History)
        return;
    const std::vector<CAnalyOpenData*> rows = m_Model->EntriesInOrder();
    m_List->setUpdatesEnabled(false);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        CAnalyOpenData* entry = *it;
        if (!m_Model->IsChecked(entry))
            continue;
        // Removed for good, as the results have always been; a file that is
        // already gone is what the user asked for.
        const int error = platform::RemoveFile(platform::QStringToName(entry->m_FilePath));
        if (error != 0 && error != ENOENT)
            break; // this row and the ones above stay as they are
        m_Model->RemoveEntry(entry);
        m_History->RemoveEntry(entry);
    }
    m_List->setUpdatesEnabled(true);
    UpdateButtons();
}

void CFileOpenDlg::OnEditComment() {
    CAnalyOpenData* entry = SelectedEntry();
    if (!entry)
        return;
    CCommentEditDlg dlg(this);
    dlg.m_AnalyEntry = entry;
    dlg.exec();
    // The entry says what the file holds now, whether the write went through or not.
    m_Model->EntryChanged(entry);
    int column;
    bool ascending;
    SortState(column, ascending);
    KeepView([&] { m_Model->SortRows(column, ascending); });
}

void CFileOpenDlg::StoreLayout() {
    CIniData& ini = *m_IniData;
    ini.m_AnalyOpenDlgWidth = width();
    ini.m_AnalyOpenDlgHeight = height();
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c)
        ini.m_AnalyOpenDlgColumnWidth[size_t(c)] = m_List->columnWidth(c);
    int column;
    bool ascending;
    SortState(column, ascending);
    ini.m_AnalyOpenDlgSortColumn = column;
    ini.m_AnalyOpenDlgSortAsc = ascending ? 1 : 0;
}

void CFileOpenDlg::done(int result) {
    StoreLayout();
    QDialog::done(result);
}
