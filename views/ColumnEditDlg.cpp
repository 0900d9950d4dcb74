/*
 * Edits a column set's layout as checkable rows: the row number is the display position and
 * Qt::UserRole holds the column id. OnInitDialog fills the rows from the settings record, the
 * buttons and ticks change only the rows, and accept writes them back. The record is held by
 * pointer in between, so the settings object must live until the dialog has closed.
 */
#include "views/ColumnEditDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/ColumnInfo.h"
#include "model/IniData.h"
#include "res/StringTable.h"
#include "views/ColumnSets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

// Builds only what is the same for every set. The caption, rows and graph box depend on m_Mode,
// which the caller sets after construction, so they wait for OnInitDialog.
CColumnEditDlg::CColumnEditDlg(QWidget* parent) : QDialog(parent) {
    m_List = SetControlId(new QTreeWidget(this), IDC_LIST);
    m_List->setRootIsDecorated(false);
    m_List->setUniformRowHeights(true);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->header()->setStretchLastSection(false);
    m_GraphCheck =
        SetControlId(new QCheckBox(QStringLiteral("グラフ上に数値を表示する"), this), IDC_GRAPH_TEXT);

    auto button = [this](int id, const QString& text) {
        auto* b = SetControlId(new QPushButton(text, this), id);
        // Buttons in a QDialog are auto-default otherwise, and Enter could then press the focused
        // one instead of OK.
        b->setAutoDefault(false);
        return b;
    };
    m_Up = button(IDC_UP, QStringLiteral("上へ"));
    m_Down = button(IDC_DOWN, QStringLiteral("下へ"));
    m_Reset = button(IDC_RESET, QStringLiteral("初期化"));
    const COkCancel okCancel = MakeOkCancel(this);

    auto* side = new QVBoxLayout;
    side->addWidget(m_Up);
    side->addWidget(m_Down);
    side->addSpacing(DialogUnitsToPixels(this, 0, 12).height());
    side->addWidget(m_Reset);
    side->addStretch(1);
    side->addWidget(okCancel.ok);
    side->addWidget(okCancel.cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(m_List, 1);
    left->addWidget(m_GraphCheck);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);

    // The template's 219 x 207 dialog units are the least it needs.
    setMinimumSize(DialogUnitsToPixels(this, 219, 207));

    connect(m_Up, &QPushButton::clicked, this, &CColumnEditDlg::OnUp);
    connect(m_Down, &QPushButton::clicked, this, &CColumnEditDlg::OnDown);
    connect(m_Reset, &QPushButton::clicked, this, &CColumnEditDlg::OnReset);
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CColumnEditDlg::UpdateControls);
    connect(m_List, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { OnItemChanged(item); });
}

int CColumnEditDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

bool CColumnEditDlg::OnInitDialog() {
    setWindowTitle(LoadResString(GetColumnSetCaptionId(m_Mode)));
    m_List->clear();
    m_List->setHeaderLabels({LoadResString(166)}); // "項目"
    m_List->setColumnWidth(0, 200);
    if (!m_Settings)
        m_Settings = GetIniData();
    // The count comes from the set, not from the record, which may hold fewer or more ids.
    m_Count = GetColumnSetCount(m_Mode);
    m_ColumnInfo = m_Settings ? GetColumnSetRecord(*m_Settings, m_Mode) : nullptr;
    m_Titles = GetColumnSetTitles(m_Mode);
    const CColumnInfo* info = m_ColumnInfo;
    // How many ids the record can give a position for; 0 without a record, which also keeps info
    // from being read below.
    const int known = info ? std::min(info->m_Count, int(info->m_Order.size())) : 0;
    // The id at each display position, the first id (from 0 up) that has it.
    // Positions of a damaged record that no id has get the ids left over, in id
    // order, so that every column stays listed once and OK stores a clean order.
    std::vector<int> atPosition(size_t(m_Count), -1);
    std::vector<bool> placed(size_t(m_Count), false);
    for (int id = 0; id < std::min(known, m_Count); ++id) {
        const int position = info->m_Order[size_t(id)];
        // Example with four columns and the order {0, 2, 2, 9}: id 0 takes position 0 and id 1
        // position 2; id 2 comes too late and id 3 is out of range. The next loop puts id 2 at
        // position 1 and id 3 at position 3, so the rows read 0, 2, 1, 3.
        if (position >= 0 && position < m_Count && atPosition[size_t(position)] < 0) {
            atPosition[size_t(position)] = id;
            placed[size_t(id)] = true;
        }
    }
    int next = 0;
    for (int position = 0; position < m_Count; ++position) {
        int id = atPosition[size_t(position)];
        if (id < 0) {
            // Stays in range: there are as many empty positions as unplaced ids, so a free one is
            // still ahead whenever a position lacks its id.
            while (placed[size_t(next)])
                ++next;
            id = next;
            placed[size_t(id)] = true;
        }
        // An id the record doesn't cover starts unticked, apart from column 0, which InsertRow
        // ticks anyway.
        const bool shown = id < known && id < int(info->m_Visible.size()) && info->m_Visible[size_t(id)] != 0;
        InsertRow(position, id, shown);
    }
    const bool graph = ColumnSetHasGraphText(m_Mode);
    m_GraphCheck->setEnabled(graph);
    // The flag sits with column 1, so both the count and the array must reach that far before it
    // is read.
    m_GraphCheck->setChecked(graph && info && info->m_Count > 1 && info->m_Flags.size() > 1 &&
                             (info->m_Flags[1] & COLUMNFLAG_GRAPH_TEXT) != 0);
    SendWindowMessage(AfxGetMainWnd(), UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
    UpdateControls();
    return true;
}

// The item is filled before it joins the list, so setting its text and tick does not raise
// itemChanged.
void CColumnEditDlg::InsertRow(int row, int id, bool checked) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, m_Titles.value(id));
    item->setData(0, Qt::UserRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked || id == 0 ? Qt::Checked : Qt::Unchecked);
    m_List->insertTopLevelItem(row, item);
}

void CColumnEditDlg::OnItemChanged(QTreeWidgetItem* item) {
    // Column 0 is always shown: its box is ticked again at once.
    if (item && item->data(0, Qt::UserRole).toInt() == 0 && item->checkState(0) != Qt::Checked)
        item->setCheckState(0, Qt::Checked);
}

int CColumnEditDlg::SelectedRow() const {
    return SelectedTopLevelRow(m_List);
}

void CColumnEditDlg::UpdateControls() {
    const int s = SelectedRow();
    // The first row can't go up and the last can't go down; a negative row, meaning no selection,
    // disables both.
    m_Up->setEnabled(s > 0);
    m_Down->setEnabled(s >= 0 && s < m_List->topLevelItemCount() - 1);
}

void CColumnEditDlg::MoveSelected(int step) {
    if (MoveTopLevelRow(m_List, SelectedRow(), step))
        UpdateControls();
}

void CColumnEditDlg::OnUp() {
    MoveSelected(-1);
}

void CColumnEditDlg::OnDown() {
    MoveSelected(1);
}

// Goes back to id order with every column ticked and the graph text off. Only the rows change, so
// Cancel still leaves the record as it was.
void CColumnEditDlg::OnReset() {
    m_List->clear();
    for (int id = 0; id < m_Count; ++id)
        InsertRow(id, id, true);
    m_GraphCheck->setChecked(false);
    UpdateControls();
}

void CColumnEditDlg::accept() {
    // Without a record there is nothing to store, and OK just closes the dialog.
    if (CColumnInfo* info = m_ColumnInfo) {
        for (int row = 0; row < m_List->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = m_List->topLevelItem(row);
            const int id = item->data(0, Qt::UserRole).toInt();
            if (id < 0 || id >= info->m_Count || id >= int(info->m_Order.size()) ||
                id >= int(info->m_Visible.size()))
                continue;
            // The record is indexed by id, the list by position, so this turns the mapping round:
            // rows with the ids 0, 2, 1 give m_Order[2] = 1 and m_Order[1] = 2.
            info->m_Order[size_t(id)] = row;
            info->m_Visible[size_t(id)] = item->checkState(0) == Qt::Checked ? 1 : 0;
        }
        if (ColumnSetHasGraphText(m_Mode) && info->m_Count > 1 && info->m_Flags.size() > 1) {
            int& flags = info->m_Flags[1];
            // Changes this one bit and keeps the column's other flags.
            flags = m_GraphCheck->isChecked() ? (flags | COLUMNFLAG_GRAPH_TEXT)
                                              : (flags & ~COLUMNFLAG_GRAPH_TEXT);
        }
    }
    // Comes last, because the caller rebuilds its columns from the record once exec returns.
    QDialog::accept();
}
