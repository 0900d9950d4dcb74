#include "compare/ui/CompareOpenDlg.h"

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
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "views/CommentEditDlg.h"
#include "views/FileOpenDlgModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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
#include <memory>

int g_CompareMode = COMPARE_SAME_PATH;

namespace {

constexpr unsigned IDS_ASK_DELETE = 244; // "本当に削除しますか？"
constexpr unsigned kIcon = 390;
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 322, kTemplateHeight = 248;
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

// Whether the saved analysis of path (its analysed path analysedPath) holds
// folderPath: only an analysis whose path could lead there is read.
bool ContainsFolder(const QString& file, const QString& analysedPath, const QString& folderPath) {
    const QString top = analysedPath;
    const bool below = folderPath.compare(top, Qt::CaseInsensitive) == 0 ||
                       (folderPath.startsWith(top, Qt::CaseInsensitive) &&
                        (top.endsWith(u'/') || folderPath.at(top.size()) == u'/'));
    if (!below)
        return false;
    const std::unique_ptr<CItemRoot> root(CItemRoot::Load(file));
    return root && root->m_RootFolder && CCompareOpenDlg::FindSamePathFolder(*root->m_RootFolder, folderPath);
}

} // namespace

CItemFolder* CCompareOpenDlg::FindSamePathFolder(CItemFolder& top, const QString& folderPath) {
    if (CItemFolder* exact = FindFolder(top, folderPath))
        return exact;
    // Only the folders on the way: those whose path begins the one asked for.
    std::vector<CItemFolder*> pending{&top};
    while (!pending.empty()) {
        CItemFolder* folder = pending.back();
        pending.pop_back();
        const QString path = folder->GetFullPath();
        if (path.compare(folderPath, Qt::CaseInsensitive) == 0)
            return folder;
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        if (!folderPath.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        for (auto it = folder->m_Folders.rbegin(); it != folder->m_Folders.rend(); ++it)
            pending.push_back(*it);
    }
    return nullptr;
}

CCompareOpenDlg::CCompareOpenDlg(QWidget* parent, CIniData* settings)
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

CCompareOpenDlg::~CCompareOpenDlg() = default;

void CCompareOpenDlg::BuildControls() {
    setWindowTitle(QStringLiteral("過去の解析結果と比較する"));
    setWindowIcon(LoadIconRes(kIcon));
    m_SamePath =
        SetControlId(new QRadioButton(QStringLiteral("同一パス同士を比較する"), this), COMPARE_SAME_PATH);
    m_TopPath = SetControlId(new QRadioButton(QStringLiteral("先頭パスと比較する"), this), COMPARE_TOP_PATH);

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

    auto* sourceLabel = SetControlId(new QLabel(QStringLiteral("比較元パス"), this), IDC_SOURCE_LABEL);
    m_SourcePath = SetControlId(new QLineEdit(this), IDC_SOURCE_PATH);
    auto* targetLabel = SetControlId(new QLabel(QStringLiteral("比較先パス"), this), IDC_TARGET_LABEL);
    m_TargetPath = SetControlId(new QLineEdit(this), IDC_TARGET_PATH);
    for (QLineEdit* edit : {m_SourcePath, m_TargetPath})
        edit->setReadOnly(true);

    m_Open = SetControlId(new QPushButton(QStringLiteral("開く"), this), IDOK);
    m_EditComment = SetControlId(new QPushButton(QStringLiteral("コメント編集"), this), IDC_EDIT_COMMENT);
    m_Delete = SetControlId(new QPushButton(QStringLiteral("削除"), this), IDC_DELETE);
    m_Cancel = SetControlId(new QPushButton(QStringLiteral("キャンセル"), this), IDCANCEL);
    m_Open->setDefault(true);
    for (QPushButton* b : {m_EditComment, m_Delete, m_Cancel})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_SamePath);
    modes->addWidget(m_TopPath);
    modes->addStretch(1);
    layout->addLayout(modes);
    layout->addWidget(m_List, 1);
    auto* paths = new QGridLayout;
    paths->addWidget(sourceLabel, 0, 0);
    paths->addWidget(m_SourcePath, 0, 1);
    paths->addWidget(targetLabel, 1, 0);
    paths->addWidget(m_TargetPath, 1, 1);
    paths->setColumnStretch(1, 1);
    layout->addLayout(paths);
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
    connect(m_Open, &QPushButton::clicked, this, &CCompareOpenDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CCompareOpenDlg::reject);
    connect(m_EditComment, &QPushButton::clicked, this, &CCompareOpenDlg::OnEditComment);
    connect(m_Delete, &QPushButton::clicked, this, &CCompareOpenDlg::OnDelete);
    // A mode lists its own analyses; the marks stay as they were computed.
    for (QRadioButton* mode : {m_SamePath, m_TopPath})
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                FillList();
            UpdateControls();
        });
    connect(header, &QHeaderView::sectionClicked, this, &CCompareOpenDlg::OnHeaderItemClick);
    connect(m_List, &QAbstractItemView::doubleClicked, this, &CCompareOpenDlg::OnDblclkList);
    connect(m_List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCompareOpenDlg::UpdateControls);
    connect(m_Model, &CFileOpenListModel::checksChanged, this, &CCompareOpenDlg::UpdateControls);
    connect(m_Model, &QAbstractItemModel::modelReset, this, &CCompareOpenDlg::UpdateControls);
    connect(m_Model, &QAbstractItemModel::rowsRemoved, this, &CCompareOpenDlg::UpdateControls);
}

void CCompareOpenDlg::OnInitDialog() {
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    m_Layout->RestoreSize(m_IniData->m_CompareOpenDlgWidth, m_IniData->m_CompareOpenDlgHeight);
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c) {
        const int saved = m_IniData->m_CompareOpenDlgColumnWidth[size_t(c)];
        m_List->setColumnWidth(c, saved > 0 ? saved : kDefaultWidths[c]);
    }
    // A saved column outside the list shows no arrow: the rows keep no
    // defined order until a header is clicked.
    const int column = m_IniData->m_CompareOpenDlgSortColumn;
    if (column >= 0 && column < CFileOpenListModel::COL_COUNT)
        SetHeaderSortArrow(m_List->header(), column,
                           m_IniData->m_CompareOpenDlgSortAsc ? HDF_SORTUP : HDF_SORTDOWN);
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    (g_CompareMode == COMPARE_TOP_PATH ? m_TopPath : m_SamePath)->setChecked(true);
    UpdateControls();
}

void CCompareOpenDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_pFolder)
        m_SourcePath->setText(m_pFolder->GetFullPath());
    // The window paints first; the catalogue and the marks are read right after.
    if (!event->spontaneous() && !m_LoadQueued) {
        m_LoadQueued = true;
        QTimer::singleShot(0, this, &CCompareOpenDlg::LoadCatalogue);
    }
}

void CCompareOpenDlg::LoadCatalogue() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_History = std::make_unique<CHistoryFile>();
    if (m_History->Load()) {
        MarkFolderEntries();
        FillList();
    } else {
        m_History.reset();
    }
    QApplication::restoreOverrideCursor();
    m_Loaded = true;
    UpdateControls();
}

void CCompareOpenDlg::MarkFolderEntries() {
    m_HasFolder.clear();
    if (!m_pFolder || !m_History)
        return;
    const QString folderPath = m_pFolder->GetFullPath();
    for (const CAnalyOpenData* entry : m_History->m_Entries)
        if (ContainsFolder(entry->m_FilePath, entry->m_Path, folderPath))
            m_HasFolder.insert(entry);
}

int CCompareOpenDlg::CheckedMode() const {
    return m_TopPath->isChecked() ? COMPARE_TOP_PATH : COMPARE_SAME_PATH;
}

void CCompareOpenDlg::SortState(int& column, bool& ascending) const {
    // Without an arrow the rows compare equal: the path order is as good.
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

template <class F> void CCompareOpenDlg::KeepView(F rebuild) {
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
    if (const QModelIndex at = m_Model->IndexOf(current); at.isValid())
        selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    if (const QModelIndex at = m_Model->IndexOf(selected); at.isValid())
        selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_List->horizontalScrollBar()->setValue(h);
    m_List->verticalScrollBar()->setValue(v);
    m_List->setUpdatesEnabled(true);
    UpdateControls();
}

void CCompareOpenDlg::FillList() {
    if (!m_History)
        return;
    std::vector<CAnalyOpenData*> entries;
    const bool samePath = CheckedMode() == COMPARE_SAME_PATH;
    for (CAnalyOpenData* entry : m_History->m_Entries)
        if (!samePath || HasFolder(entry))
            entries.push_back(entry);
    int column;
    bool ascending;
    SortState(column, ascending);
    // A refill clears every check box.
    for (CAnalyOpenData* entry : m_History->m_Entries)
        m_Model->SetChecked(entry, false);
    KeepView([&] { m_Model->Fill(entries, column, ascending); });
    if (!m_Fitted) {
        // The default widths suit a narrower font than most desktops have: a
        // date, count or size column nobody has sized yet shows its texts whole.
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

void CCompareOpenDlg::OnHeaderItemClick(int section) {
    ToggleHeaderSortArrow(m_List->header(), section, 0);
    FillList();
}

CAnalyOpenData* CCompareOpenDlg::SelectedEntry() const {
    for (const QModelIndex& row : m_List->selectionModel()->selectedRows())
        if (CAnalyOpenData* entry = m_Model->Entry(row))
            return entry;
    return nullptr;
}

void CCompareOpenDlg::UpdateControls() {
    const CAnalyOpenData* selected = SelectedEntry();
    m_Open->setEnabled(selected != nullptr);
    m_EditComment->setEnabled(selected != nullptr);
    m_Delete->setEnabled(m_Model->CheckedCount() > 0);
    // The folder it will be compared with.
    QString target;
    if (selected)
        target = CheckedMode() == COMPARE_TOP_PATH ? selected->m_Path
                                                   : (m_pFolder ? m_pFolder->GetFullPath() : QString());
    m_TargetPath->setText(target);
}

void CCompareOpenDlg::OnDblclkList(const QModelIndex& index) {
    if (m_Model->Entry(index) && SelectedEntry())
        accept();
}

void CCompareOpenDlg::accept() {
    const CAnalyOpenData* entry = SelectedEntry();
    if (!entry)
        return;
    m_FilePath = entry->m_FilePath;
    g_CompareMode = CheckedMode();
    QDialog::accept();
}

void CCompareOpenDlg::OnDelete() {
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
        const int error = platform::RemoveFile(platform::QStringToName(entry->m_FilePath));
        if (error != 0 && error != ENOENT)
            break; // this row and the ones above stay
        m_Model->RemoveEntry(entry);
        m_HasFolder.erase(entry);
        m_History->RemoveEntry(entry);
    }
    m_List->setUpdatesEnabled(true);
    UpdateControls();
}

void CCompareOpenDlg::OnEditComment() {
    CAnalyOpenData* entry = SelectedEntry();
    if (!entry)
        return;
    CCommentEditDlg dlg(this);
    dlg.m_AnalyEntry = entry;
    dlg.exec();
    m_Model->EntryChanged(entry);
    int column;
    bool ascending;
    SortState(column, ascending);
    KeepView([&] { m_Model->SortRows(column, ascending); });
}

void CCompareOpenDlg::StoreLayout() {
    CIniData& ini = *m_IniData;
    ini.m_CompareOpenDlgWidth = width();
    ini.m_CompareOpenDlgHeight = height();
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c)
        ini.m_CompareOpenDlgColumnWidth[size_t(c)] = m_List->columnWidth(c);
    // Without any arrow the saved sort stays as it was.
    for (int c = 0; c < CFileOpenListModel::COL_COUNT; ++c) {
        const int arrow = GetHeaderSortArrow(m_List->header(), c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            ini.m_CompareOpenDlgSortColumn = c;
            ini.m_CompareOpenDlgSortAsc = arrow == HDF_SORTUP ? 1 : 0;
            break;
        }
    }
}

void CCompareOpenDlg::done(int result) {
    StoreLayout();
    QDialog::done(result);
}
