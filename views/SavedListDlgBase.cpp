/*
 * Builds and runs the common part of a dialog that shows saved entries in groups, as a tree view
 * of two levels with a row of buttons. CreateList and CreateButtons must run before LayOut and
 * ConnectControls, which use their widgets, and RestoreLayout needs the list. The first show
 * queues LoadCatalogue; BeginRebuild and EndRebuild enclose each refill of the model. The header's
 * arrow is the only record of the sort while the dialog is open, and done writes size, columns and
 * sort back through the pointers in m_ListLayout.
 */
#include "views/SavedListDlgBase.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/HeaderSortArrow.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/PercentBarDelegate.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "model/IniData.h"
#include "platform/FileOps.h"
#include "platform/NameBytes.h"
#include "views/DeleteQuestion.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

namespace {

constexpr int kTextMargin = 14; // the cell's margins around its text

// Group headers in bold, in the list's own font.
class CGroupHeaderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it can replace the font with the model's. A row
        // without a parent is a group; entries lie one level below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.parent().isValid())
            option->font.setBold(true);
    }
};

} // namespace

bool AskDeleteSavedFiles(QWidget* parent, const QString& first, size_t others) {
    // The last argument must fit RemoveSavedFile, which deletes the file itself without the trash.
    return AskDelete(parent, first, others, false);
}

bool RemoveSavedFile(const QString& path) {
    // Removed for good, as the question before it says (AskDelete, not to the
    // trash); a file that is already gone is what the user asked for.
    const int error = platform::RemoveFile(platform::QStringToName(path));
    return error == 0 || error == ENOENT;
}

// Qt stacks override cursors, so each call needs exactly one EndWaitCursor, on early returns too.
void BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

// Settings come from the argument, else from GetIniData, else from a private set of defaults, so
// m_IniData is not null after construction. Only that private set is owned here.
CSavedListDlgBase::CSavedListDlgBase(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_IniData(settings ? settings : GetIniData()),
      m_Layout(std::make_unique<CDlgLayout>()) {
    if (!m_IniData) {
        m_Defaults = std::make_unique<CIniData>(nullptr);
        m_Defaults->SetDefaults();
        m_IniData = m_Defaults.get();
    }
}

// Defined here, where CDlgLayout and CIniData are complete types, as unique_ptr needs for deleting
// them.
CSavedListDlgBase::~CSavedListDlgBase() = default;

void CSavedListDlgBase::CreateList(QAbstractItemModel* model, const QString& title, unsigned icon) {
    setWindowTitle(title);
    setWindowIcon(LoadIconRes(icon));
    // Neither this pointer nor setModel takes ownership; the model must stay alive as long as the
    // list uses it.
    m_ItemModel = model;
    m_List = SetControlId(new QTreeView(this), IDC_LIST);
    m_List->setModel(model);
    m_List->setItemDelegate(new CGroupHeaderDelegate(m_List));
    m_List->setRootIsDecorated(false);
    // The user cannot fold a group; EndRebuild opens them all after each refill.
    m_List->setItemsExpandable(false);
    m_List->setExpandsOnDoubleClick(false);
    // Lets the view measure one row for all, which holds only while group and entry rows are
    // equally high.
    m_List->setUniformRowHeights(true);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setAllColumnsShowFocus(true);
    m_List->setSortingEnabled(false); // the model sorts itself by the header's arrow
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setIconSize(QSize(16, 16));
    QHeaderView* header = m_List->header();
    // With the view's own sorting off, the header must be made clickable here, or sectionClicked
    // would not arrive.
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
}

void CSavedListDlgBase::CreateButtons() {
    m_Open = SetControlId(new QPushButton(QStringLiteral("開く"), this), IDOK);
    m_EditComment = SetControlId(new QPushButton(QStringLiteral("コメント編集"), this), IDC_EDIT_COMMENT);
    m_Delete = SetControlId(new QPushButton(QStringLiteral("削除"), this), IDC_DELETE);
    m_Cancel = SetControlId(new QPushButton(QStringLiteral("キャンセル"), this), IDCANCEL);
    m_Open->setDefault(true);
    // An auto-default button takes over Enter when it has the focus. Switched off, Enter keeps
    // meaning Open, even with the focus on Delete.
    for (QPushButton* b : {m_EditComment, m_Delete, m_Cancel})
        b->setAutoDefault(false);
}

// Either extra layout may be null. The list has the only stretch in the column, so it takes the
// added height when the dialog grows.
void CSavedListDlgBase::LayOut(QLayout* above, QLayout* below) {
    auto* layout = new QVBoxLayout(this);
    if (above)
        layout->addLayout(above);
    layout->addWidget(m_List, 1);
    if (below)
        layout->addLayout(below);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_Open, m_EditComment, m_Delete, m_Cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    // The grip exists only after setSizeGripEnabled, so the search has to follow it.
    if (auto* grip = findChild<QSizeGrip*>())
        SetControlId(grip, IDC_SIZE_GRIP);
}

void CSavedListDlgBase::ConnectControls() {
    auto* deleteKey = new QShortcut(QKeySequence::Delete, this);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        // The shortcut does not go through the button, so it has to respect the button's disabled
        // state itself.
        if (m_Delete->isEnabled())
            OnDelete();
    });
    connect(m_Open, &QPushButton::clicked, this, &CSavedListDlgBase::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CSavedListDlgBase::reject);
    connect(m_EditComment, &QPushButton::clicked, this, &CSavedListDlgBase::OnEditComment);
    connect(m_Delete, &QPushButton::clicked, this, &CSavedListDlgBase::OnDelete);
    connect(m_List->header(), &QHeaderView::sectionClicked, this, &CSavedListDlgBase::OnHeaderItemClick);
    connect(m_List, &QAbstractItemView::doubleClicked, this, &CSavedListDlgBase::OnDblclkList);
    // The selection model is created by setModel. Giving the list another model later would leave
    // this connection on the old one.
    connect(m_List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CSavedListDlgBase::UpdateControls);
    // A reset clears the selection without selectionChanged, so the buttons have to follow the
    // model's signal.
    connect(m_ItemModel, &QAbstractItemModel::modelReset, this, &CSavedListDlgBase::UpdateControls);
    connect(m_ItemModel, &QAbstractItemModel::rowsRemoved, this, &CSavedListDlgBase::UpdateControls);
}

// Keeps a copy of layout, but the values behind its pointers stay the caller's; they must outlive
// the dialog, since StoreLayout writes to them.
void CSavedListDlgBase::RestoreLayout(const CListLayout& layout, int templateWidth, int templateHeight) {
    m_ListLayout = layout;
    resize(DialogUnitsToPixels(this, templateWidth, templateHeight).expandedTo(minimumSizeHint()));
    // Init comes after the resize to the template and before the saved size is applied;
    // FitColumnsOnce later compares the saved width with the template's.
    m_Layout->Init(this);
    m_Layout->RestoreSize(*layout.width, *layout.height);
    for (int c = 0; c < layout.columnCount; ++c) {
        const int saved = layout.columnWidths[c];
        // A saved width of 0 or less counts as never set and gives way to the default.
        m_List->setColumnWidth(c, saved > 0 ? saved : layout.defaultWidths[c]);
    }
    int column = *layout.sortColumn;
    // With 5 columns, a saved -1 or 5 names no column. The arrow then goes to unsortedColumn if
    // the layout asks for it; otherwise the header shows none.
    if ((column < 0 || column >= layout.columnCount) && layout.arrowOnUnsorted)
        column = layout.unsortedColumn;
    if (column >= 0 && column < layout.columnCount)
        SetHeaderSortArrow(m_List->header(), column, *layout.sortAsc ? HDF_SORTUP : HDF_SORTDOWN);
    if (QWidget* main = AfxGetMainWnd(); main && main != this)
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
}

void CSavedListDlgBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window paints first; the catalogue is read right after.
    if (!event->spontaneous() && !m_LoadQueued) {
        m_LoadQueued = true;
        QTimer::singleShot(0, this, &CSavedListDlgBase::LoadCatalogue);
    }
}

void CSavedListDlgBase::SortState(int& column, bool& ascending) const {
    // Stands when the header has no arrow; otherwise the first column with one wins.
    column = m_ListLayout.unsortedColumn;
    ascending = true;
    for (int c = 0; c < m_ListLayout.columnCount; ++c) {
        const int arrow = GetHeaderSortArrow(m_List->header(), c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            column = c;
            ascending = arrow == HDF_SORTUP;
            return;
        }
    }
}

void CSavedListDlgBase::FitColumnsOnce() {
    if (m_Fitted)
        return;
    // The default widths suit a narrower font than most desktops have: a
    // column that nobody has sized yet shows its texts whole.
    m_Fitted = true;
    const QFontMetricsF metrics(m_List->font(), m_List->viewport());
    for (int c = m_ListLayout.fitFirst; c <= m_ListLayout.fitLast; ++c) {
        const int byDefault = m_ListLayout.defaultWidths[c];
        // A column at exactly its default width counts as not sized by anyone; any other width is
        // kept.
        if (m_List->columnWidth(c) != byDefault)
            continue;
        int width = byDefault;
        // Only entries are measured. A group's text spans all the columns and says nothing about
        // the width of one.
        for (int g = 0; g < m_ItemModel->rowCount(); ++g) {
            const QModelIndex group = m_ItemModel->index(g, 0);
            for (int r = 0; r < m_ItemModel->rowCount(group); ++r) {
                const QString text = m_ItemModel->data(m_ItemModel->index(r, c, group)).toString();
                width = std::max(width, CPercentBarDelegate::TextWidth(metrics, text) + kTextMargin);
            }
        }
        // A long comment takes no more than twice its default width.
        m_List->setColumnWidth(c, std::min(width, 2 * byDefault));
    }
    // A dialog nobody has widened yet shows every column whole.
    if (*m_ListLayout.width <= m_Layout->TemplateSize().width())
        WidenToShowEveryColumn();
}

void CSavedListDlgBase::WidenToShowEveryColumn() {
    int columns = 0;
    for (int c = 0; c < m_ListLayout.columnCount; ++c)
        columns += m_List->columnWidth(c);
    // The viewport leaves out frame and scroll bar, so the difference is just what the dialog
    // lacks: columns of 700 in a viewport of 640 need 60 more.
    const int missing = columns - m_List->viewport()->width();
    if (missing <= 0)
        return;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    int width = this->width() + missing;
    if (screen.isValid())
        width = std::min(width, screen.width());
    // Grows only. A width of 900 lacking 200 stops at 1000 on a screen that wide, but on a screen
    // of 800 it stays 900 and does not shrink.
    resize(std::max(width, this->width()), height());
    // Kept on the screen when it grew past its right edge.
    if (screen.isValid() && isVisible() && frameGeometry().right() > screen.right())
        move(std::max(screen.left(), x() - (frameGeometry().right() - screen.right())), y());
}

// Call before the model changes, while the scroll positions still hold. Painting stays off until
// EndRebuild, so each call needs its partner.
CSavedListDlgBase::CScroll CSavedListDlgBase::BeginRebuild() {
    const CScroll scroll{m_List->horizontalScrollBar()->value(), m_List->verticalScrollBar()->value()};
    m_List->setUpdatesEnabled(false);
    return scroll;
}

void CSavedListDlgBase::EndRebuild(const CScroll& scroll, const QModelIndex& current,
                                   const QModelIndex& selected) {
    // Expansion and spanning are lost when the model resets, so both are set anew. The two indexes
    // passed in must come from the refilled model.
    m_List->expandAll();
    for (int g = 0; g < m_ItemModel->rowCount(); ++g)
        m_List->setFirstColumnSpanned(g, QModelIndex(), true);
    QItemSelectionModel* selection = m_List->selectionModel();
    if (current.isValid())
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (selected.isValid())
        selection->select(selected, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Comes after setCurrentIndex, which can itself scroll to the current row.
    m_List->horizontalScrollBar()->setValue(scroll.h);
    m_List->verticalScrollBar()->setValue(scroll.v);
    m_List->setUpdatesEnabled(true);
    // Needed even without a selection to restore, when no selectionChanged would arrive.
    UpdateControls();
}

void CSavedListDlgBase::OnHeaderItemClick(int section) {
    // SortState reads the arrow back from the header, so it must be switched before SortChanged
    // runs.
    ToggleHeaderSortArrow(m_List->header(), section, 0);
    SortChanged();
}

void CSavedListDlgBase::UpdateControls() {
    const bool single = HasSelectedEntry();
    m_Open->setEnabled(single);
    m_EditComment->setEnabled(single);
    // Delete depends on the number of checked entries, whereas Open and the comment button need a
    // selected one.
    m_Delete->setEnabled(CheckedCount() > 0);
}

void CSavedListDlgBase::StoreLayout() {
    if (!m_ListLayout.width)
        return; // never restored: nothing to store
    *m_ListLayout.width = width();
    *m_ListLayout.height = height();
    for (int c = 0; c < m_ListLayout.columnCount; ++c)
        m_ListLayout.columnWidths[c] = m_List->columnWidth(c);
    // Without any arrow the saved sort stays as it was.
    for (int c = 0; c < m_ListLayout.columnCount; ++c) {
        const int arrow = GetHeaderSortArrow(m_List->header(), c);
        if (arrow == HDF_SORTUP || arrow == HDF_SORTDOWN) {
            *m_ListLayout.sortColumn = c;
            *m_ListLayout.sortAsc = arrow == HDF_SORTUP ? 1 : 0;
            break;
        }
    }
}

void CSavedListDlgBase::done(int result) {
    // Both accept and reject end in done, so the layout is kept after a cancel too. It is read
    // before the base class hides the dialog.
    StoreLayout();
    QDialog::done(result);
}
