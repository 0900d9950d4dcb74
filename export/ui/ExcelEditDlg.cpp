/*
 * Lets the user reorder, rename and switch on or off the columns of an export, along with a marker
 * row for the frozen panes and a box for ruled lines. The constructor only builds the widgets;
 * exec fills them through OnInitDialog from the data that m_Columns, m_Fixed and m_Line point to,
 * each of which may be null. While the dialog is open the list itself holds the state, and the
 * buttons change nothing else. Only accept writes back through the pointers, so cancelling leaves
 * the caller's data as it was.
 */
#include "export/ui/ExcelEditDlg.h"

#include "export/ExportKinds.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "res/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Only the title (column 0) is edited in place.
class CTitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editable flag of an item covers its whole row, so the original title in column 1 is kept
    // read-only here: without an editor the view starts no edit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }
};

QString MarkerText() {
    return QStringLiteral("ウィンドウ枠の固定");
}

// Names a widget after its control id, 7 giving "id7", so that it can be looked up by that id.
QString IdName(int id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace

CExcelEditDlg::CExcelEditDlg(QWidget* parent) : QDialog(parent) {
    m_List = new QTreeWidget(this);
    m_List->setObjectName(IdName(IDC_LIST));
    m_List->setRootIsDecorated(false);
    m_List->setUniformRowHeights(true);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // A view does not own its delegate; the list is given as parent so that it is deleted along
    // with it.
    m_List->setItemDelegate(new CTitleDelegate(m_List));
    m_List->setHeaderLabels({LoadResString(237), LoadResString(238)}); // "列名", "元の列名"
    m_List->header()->setStretchLastSection(false);
    m_List->setColumnWidth(0, 200);
    m_List->setColumnWidth(1, 200);

    auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(IdName(id));
        // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
        // then take the Enter key from OK.
        b->setAutoDefault(false);
        return b;
    };
    m_Up = button(IDC_UP, QStringLiteral("上へ"));
    m_Down = button(IDC_DOWN, QStringLiteral("下へ"));
    m_EditTitle = button(IDC_EDIT_TITLE, QStringLiteral("列名の編集"));
    m_Reset = button(IDC_RESET, QStringLiteral("初期化"));
    m_LineBox = new QCheckBox(QStringLiteral("罫線"), this);
    m_LineBox->setObjectName(IdName(IDC_LINE));

    auto* box = new QDialogButtonBox(this);
    m_Ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_Ok->setObjectName(IdName(IDOK));
    m_Ok->setDefault(true);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(IdName(IDCANCEL));
    cancel->setAutoDefault(false);
    connect(box, &QDialogButtonBox::accepted, this, &CExcelEditDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CExcelEditDlg::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(m_Up);
    side->addWidget(m_Down);
    side->addSpacing(8);
    side->addWidget(m_EditTitle);
    side->addWidget(m_Reset);
    side->addSpacing(8);
    side->addWidget(m_LineBox);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_List, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(box);

    // The template's 315 x 242 dialog units are the least it needs.
    setMinimumSize(DialogUnitsToPixels(this, 315, 242));

    connect(m_Up, &QPushButton::clicked, this, &CExcelEditDlg::OnUp);
    connect(m_Down, &QPushButton::clicked, this, &CExcelEditDlg::OnDown);
    connect(m_EditTitle, &QPushButton::clicked, this, &CExcelEditDlg::OnEditTitle);
    connect(m_Reset, &QPushButton::clicked, this, &CExcelEditDlg::OnReset);
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CExcelEditDlg::UpdateControls);
}

// The list is filled anew on each call, so the kind, the caption and the data pointers must be set
// before it.
int CExcelEditDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

bool CExcelEditDlg::OnInitDialog() {
    setWindowTitle(m_Caption);
    m_List->clear();
    m_Count = GetExportKindCount(m_Kind);
    m_DefaultTitles = &GetExportKindTitles(m_Kind);
    // Bounded by both the kind's column count and the stored records, whichever is smaller;
    // without m_Columns no column rows appear.
    const int records = m_Columns ? std::min(m_Count, int(m_Columns->size())) : 0;
    for (int i = 0; i < records; ++i) {
        const CExportData& column = (*m_Columns)[size_t(i)];
        // The original title is looked up by the record's id, not by i, because the records are in
        // the user's order: a first record with id 3 shows default title 3.
        InsertRow(i, column.m_Title, m_DefaultTitles->value(column.m_Id), column.m_Enable != 0, column.m_Id);
    }
    if (m_Fixed) {
        // A stored 0 (never written by this dialog) puts the marker first.
        const int f = *m_Fixed;
        // The size of f is the marker's row counted from 1 and its sign tells whether it is
        // checked: 4 gives row 3 checked, -1 gives row 0 unchecked. The limit is the number of
        // column rows, so these must be inserted first; 9 with five columns puts the marker at the
        // end.
        const int at = std::min(std::max(std::abs(f) - 1, 0), m_List->topLevelItemCount());
        InsertRow(at, MarkerText(), QString(), f > 0, kMarkerData);
    }
    m_LineBox->setEnabled(m_Line != nullptr);
    m_LineBox->setChecked(m_Line && *m_Line != 0);
    SendWindowMessage(AfxGetMainWnd(), UWM_SET_LIST_FONT, 0, ToLParam(m_List));
    UpdateControls();
    return true;
}

// data is the column's id, or kMarkerData for the marker. It is stored in the item and so stays
// with it when rows move, which is how accept and IsMarker tell the rows apart whatever their
// titles say.
void CExcelEditDlg::InsertRow(int row, const QString& title, const QString& original, bool checked,
                              int data) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, title);
    item->setText(1, original);
    item->setData(0, Qt::UserRole, data);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    if (data != kMarkerData)
        flags |= Qt::ItemIsEditable; // the marker's label is never edited
    item->setFlags(flags);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_List->insertTopLevelItem(row, item);
}

bool CExcelEditDlg::IsMarker(const QTreeWidgetItem* item) const {
    return item && item->data(0, Qt::UserRole).toInt() == kMarkerData;
}

int CExcelEditDlg::SelectedRow() const {
    return SelectedTopLevelRow(m_List);
}

void CExcelEditDlg::UpdateControls() {
    const int s = SelectedRow();
    const int count = m_List->topLevelItemCount();
    const bool marker = s >= 0 && IsMarker(m_List->topLevelItem(s));
    // The marker never moves into the last row by itself.
    m_Up->setEnabled(s > 0);
    // With five rows a column can move down from rows 0 to 3, the marker only from rows 0 to 2.
    // The marker can still end up last when the last column is moved up past it.
    m_Down->setEnabled(s >= 0 && (marker ? s < count - 2 : s < count - 1));
    m_EditTitle->setEnabled(s >= 0 && !marker);
}

// The buttons depend on the row as well as on the item selected, so they are set again after a
// move.
void CExcelEditDlg::MoveSelected(int step) {
    if (MoveTopLevelRow(m_List, SelectedRow(), step))
        UpdateControls();
}

void CExcelEditDlg::OnUp() {
    MoveSelected(-1);
}

void CExcelEditDlg::OnDown() {
    MoveSelected(1);
}

void CExcelEditDlg::OnEditTitle() {
    const int s = SelectedRow();
    QTreeWidgetItem* item = s >= 0 ? m_List->topLevelItem(s) : nullptr;
    // Checked here as well as in UpdateControls, since neither a missing selection nor the marker
    // has a title to edit.
    if (!item || IsMarker(item))
        return;
    m_List->setFocus();
    m_Ok->setDefault(true);
    m_List->editItem(item, 0);
}

// Rebuilds the list from the default titles, with each id equal to its row and every column
// checked. The line box keeps its state, and the stored columns change only on accept.
void CExcelEditDlg::OnReset() {
    m_List->clear();
    for (int i = 0; i < m_Count; ++i) {
        const QString title = m_DefaultTitles ? m_DefaultTitles->value(i) : QString();
        InsertRow(i, title, title, true, i);
    }
    // The marker goes unchecked below the first column, or to row 0 if there are no columns.
    // Accepted like this, row 1 is stored as -2.
    if (m_Fixed)
        InsertRow(std::min(1, m_List->topLevelItemCount()), MarkerText(), QString(), false, kMarkerData);
    UpdateControls();
}

void CExcelEditDlg::accept() {
    // An edit still open is taken as finished.
    if (QWidget* editor = m_List->focusWidget(); editor && editor != m_List)
        m_List->setFocus();
    // Counts column rows only, so that the marker uses up no record: with the marker in row 1,
    // rows 0, 2 and 3 fill records 0, 1 and 2.
    size_t j = 0;
    for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_List->topLevelItem(row);
        const bool checked = item->checkState(0) == Qt::Checked;
        // The reverse of the reading in OnInitDialog. Counting from 1 lets the sign carry the
        // check mark even for row 0, stored as 1 or -1.
        if (IsMarker(item)) {
            if (m_Fixed)
                *m_Fixed = checked ? row + 1 : -(row + 1);
        } else if (m_Columns && j < m_Columns->size()) {
            CExportData& column = (*m_Columns)[j++];
            column.m_Id = item->data(0, Qt::UserRole).toInt();
            column.m_Enable = checked ? 1 : 0;
            column.m_Title = item->text(0);
        }
    }
    if (m_Line)
        *m_Line = m_LineBox->isChecked() ? 1 : 0;
    // Comes last because it ends exec, after which the caller reads the values written above.
    QDialog::accept();
}
