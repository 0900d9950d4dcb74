#include "compare/ui/FileCompOpenDlg.h"

#include "compare/CompHistoryFile.h"
#include "compare/ui/FileCompOpenModel.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "framework/globalhelper_ui.h"
#include "model/IniData.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "views/CommentEditDlg.h"

#include <QApplication>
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
#include <cerrno>

namespace {

constexpr unsigned IDS_ASK_DELETE = 244; // "本当に削除しますか？"
constexpr unsigned kIcon = 391;
constexpr int kTemplateWidth = 322, kTemplateHeight = 217;
constexpr int kDefaultWidths[CFileCompOpenModel::COL_COUNT] = {200, 200, 120, 120};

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

CFileCompOpenDlg::CFileCompOpenDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()),
      m_Layout(std::make_unique<CDlgLayout>()), m_Model(new CFileCompOpenModel(this)) {
    if (!m_IniData) {
        m_Defaults = std::make_unique<CIniData>(nullptr);
        m_Defaults->SetDefaults();
        m_IniData = m_Defaults.get();
    }
    BuildControls();
    OnInitDialog();
}

CFileCompOpenDlg::~CFileCompOpenDlg() = default;

void CFileCompOpenDlg::BuildControls() {
    setWindowTitle(QStringLiteral("比較結果を開く"));
    setWindowIcon(LoadIconRes(kIcon));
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
    connect(m_Open, &QPushButton::clicked, this, &CFileCompOpenDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CFileCompOpenDlg::reject);
    connect(m_EditComment, &QPushButton::clicked, this, &CFileCompOpenDlg::OnEditComment);
    connect(m_Delete, &QPushButton::clicked, this, &CFileCompOpenDlg::OnDelete);
    connect(header, &QHeaderView::sectionClicked, this, &CFileCompOpenDlg::OnHeaderItemClick);
    connect(m_List, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_Model->Entry(index) && SelectedEntry())
            accept();
    });
    connect(m_List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFileCompOpenDlg::UpdateControls);
    connect(m_Model, &CFileCompOpenModel::checksChanged, this, &CFileCompOpenDlg::UpdateControls);
    connect(m_Model, &QAbstractItemModel::modelReset, this, &CFileCompOpenDlg::UpdateControls);
    connect(m_Model, &QAbstractItemModel::rowsRemoved, this, &CFileCompOpenDlg::UpdateControls);
}

void CFileCompOpenDlg::OnInitDialog() {
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    m_Layout->RestoreSize(m_IniData->m_CompOpenDlgWidth, m_IniData->m_CompOpenDlgHeight);
    for (int c = 0; c < CFileCompOpenModel::COL_COUNT; ++c) {
        const int saved = m_IniData->m_CompOpenDlgColumnWidth[size_t(c)];
        m_List->setColumnWidth(c, saved > 0 ? saved : kDefaultWidths[c]);
    }
    const int column = m_IniData->m_CompOpenDlgSortColumn;
    if (column >= 0 && column < CFileCompOpenModel::COL_COUNT)
        SetHeaderSortArrow(m_List->header(), column,
                           m_IniData->m_CompOpenDlgSortAsc ? HDF_SORTUP : HDF_SORTDOWN);
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    UpdateControls();
}

void CFileCompOpenDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window paints first; the catalogue is read right after.
    if (!event->spontaneous() && !m_LoadQueued) {
        m_LoadQueued = true;
        QTimer::singleShot(0, this, &CFileCompOpenDlg::LoadCatalogue);
    }
}

void CFileCompOpenDlg::LoadCatalogue() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_History = std::make_unique<CCompHistoryFile>();
    if (m_History->Load())
        FillList();
    else
        m_History.reset();
    QApplication::restoreOverrideCursor();
    m_Loaded = true;
    UpdateControls();
}

void CFileCompOpenDlg::SortState(int& column, bool& ascending) const {
    column = -1; // no arrow: every row compares equal
    ascending = true;
    for (int c = 0; c < CFileCompOpenModel::COL_COUNT; ++c) {
        const int arrow = GetHeaderSortArrow(m_List->header(), c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            column = c;
            ascending = arrow == HDF_SORTUP;
            return;
        }
    }
}

template <class F> void CFileCompOpenDlg::KeepView(F rebuild) {
    const CCompOpenData* current = m_Model->Entry(m_List->currentIndex());
    const CCompOpenData* selected = SelectedEntry();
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

void CFileCompOpenDlg::FillList() {
    if (!m_History)
        return;
    int column;
    bool ascending;
    SortState(column, ascending);
    KeepView([&] { m_Model->Fill(m_History->m_Entries, column, ascending); });
}

void CFileCompOpenDlg::OnHeaderItemClick(int section) {
    ToggleHeaderSortArrow(m_List->header(), section, 0);
    int column;
    bool ascending;
    SortState(column, ascending);
    KeepView([&] { m_Model->SortRows(column, ascending); });
}

CCompOpenData* CFileCompOpenDlg::SelectedEntry() const {
    for (const QModelIndex& row : m_List->selectionModel()->selectedRows())
        if (CCompOpenData* entry = m_Model->Entry(row))
            return entry;
    return nullptr;
}

void CFileCompOpenDlg::UpdateControls() {
    const bool selected = SelectedEntry() != nullptr;
    m_Open->setEnabled(selected);
    m_EditComment->setEnabled(selected);
    m_Delete->setEnabled(m_Model->CheckedCount() > 0);
}

void CFileCompOpenDlg::accept() {
    const CCompOpenData* entry = SelectedEntry();
    if (!entry)
        return;
    m_FilePath = entry->m_FilePath;
    QDialog::accept();
}

void CFileCompOpenDlg::OnDelete() {
    if (AfxMessageBox(IDS_ASK_DELETE, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != IDYES)
        return;
    if (!m_History)
        return;
    const std::vector<CCompOpenData*> rows = m_Model->EntriesInOrder();
    m_List->setUpdatesEnabled(false);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        CCompOpenData* entry = *it;
        if (!m_Model->IsChecked(entry))
            continue;
        const int error = platform::RemoveFile(platform::QStringToName(entry->m_FilePath));
        if (error != 0 && error != ENOENT)
            break; // this row and the ones above stay
        m_Model->RemoveEntry(entry);
        m_History->RemoveEntry(entry);
    }
    m_List->setUpdatesEnabled(true);
    UpdateControls();
}

void CFileCompOpenDlg::OnEditComment() {
    CCompOpenData* entry = SelectedEntry();
    if (!entry || !m_History)
        return;
    CCommentEditDlg dlg(this);
    dlg.m_Comment = entry->m_Comment;
    dlg.m_RewriteComment = [this, entry](const QString& comment) {
        entry->m_Comment = comment;
        return m_History->UpdateComment(entry); // the entry then holds what the file holds
    };
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_Model->EntryChanged(entry);
    int column;
    bool ascending;
    SortState(column, ascending);
    KeepView([&] { m_Model->SortRows(column, ascending); });
}

void CFileCompOpenDlg::StoreLayout() {
    CIniData& ini = *m_IniData;
    ini.m_CompOpenDlgWidth = width();
    ini.m_CompOpenDlgHeight = height();
    for (int c = 0; c < CFileCompOpenModel::COL_COUNT; ++c)
        ini.m_CompOpenDlgColumnWidth[size_t(c)] = m_List->columnWidth(c);
    for (int c = 0; c < CFileCompOpenModel::COL_COUNT; ++c) {
        const int arrow = GetHeaderSortArrow(m_List->header(), c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            ini.m_CompOpenDlgSortColumn = c;
            ini.m_CompOpenDlgSortAsc = arrow == HDF_SORTUP ? 1 : 0;
            break;
        }
    }
}

void CFileCompOpenDlg::done(int result) {
    StoreLayout();
    QDialog::done(result);
}
