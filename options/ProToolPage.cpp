/*
 * Edits a list of external tools, each a title, a command and an option string, that the settings
 * keep as three parallel string lists. One implementation serves both the file tools and the
 * folder tools: the Lists member holds pointers to the three CIniData members, and the public
 * constructors differ only in those pointers and the caption. While the page is open the tree rows
 * are the only working copy: OnInitDialog fills them, the buttons and drops change them, and
 * OnApply writes the three lists back in row order. Operations that change rows end by refreshing
 * whatever depends on them, such as column widths or button states, and then mark the page
 * modified.
 */
#include "options/ProToolPage.h"

#include "framework/DialogControls.h"
#include "framework/DropAction.h"
#include "framework/FileIcons.h"
#include "framework/IconCache.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "options/DroppedPaths.h"
#include "options/ToolEditDlg.h"
#include "res/StringTable.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    IDS_TITLE = 297,   // "ﾀｲﾄﾙ"
    IDS_COMMAND = 298, // "ｱﾌﾟﾘｹｰｼｮﾝﾊﾟｽ"
    IDS_OPTION = 299,  // "ｵﾌﾟｼｮﾝ"
};

// Starting widths in pixels for the three columns; for the first two they are also the minimum in
// AutoSizeColumns.
constexpr int kColumnWidths[] = {130, 190, 50};

// Goes through the shared icon cache by index, so rows whose commands have the same index ask for
// the same cached icon.
QIcon CommandIcon(const QString& command) {
    return CIconCache::Instance().Icon(GetCommandIconIndex(command));
}

} // namespace

// Binds the page to the file tools. The three pointers must belong to the same set, as row i is
// read from and written to index i of each.
CProToolPage::CProToolPage(CIniData* settings)
    : CProToolPage(QStringLiteral("ファイル外部ツール"), settings,
                   {&CIniData::m_ToolTitle, &CIniData::m_ToolCommand, &CIniData::m_ToolOption}) {}

// The same page over the folder tools' lists; nothing else differs.
CProToolFolderPage::CProToolFolderPage(CIniData* settings)
    : CProToolPage(
          QStringLiteral("フォルダ外部ツール"), settings,
          {&CIniData::m_ToolFolderTitle, &CIniData::m_ToolFolderCommand, &CIniData::m_ToolFolderOption}) {}

// The constructor both pages share. It stores which lists to use but does not read them until
// OnInitDialog.
CProToolPage::CProToolPage(const QString& caption, CIniData* settings, Lists lists)
    : CPropertyPage(caption, 271, 315, settings), m_Lists(lists),
      m_List(SetControlId(new QTreeWidget(this), IDC_LIST)) {
    setAcceptDrops(true);
    m_List->setRootIsDecorated(false);
    m_List->setUniformRowHeights(true);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setHeaderLabels(
        {LoadResString(IDS_TITLE), LoadResString(IDS_COMMAND), LoadResString(IDS_OPTION)});
    for (int c = 0; c < 3; ++c)
        m_List->setColumnWidth(c, kColumnWidths[c]);

    auto button = [this](int id, const QString& text) {
        auto* b = SetControlId(new QPushButton(text, this), id);
        // Keeps Enter in the surrounding dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    m_New = button(IDC_NEW, QStringLiteral("新規"));
    m_Edit = button(IDC_EDIT, QStringLiteral("編集"));
    m_Delete = button(IDC_DELETE, QStringLiteral("削除"));
    m_Up = button(IDC_UP, QStringLiteral("上へ"));
    m_Down = button(IDC_DOWN, QStringLiteral("下へ"));

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_New, m_Edit, m_Delete})
        side->addWidget(b);
    side->addSpacing(12);
    side->addWidget(m_Up);
    side->addWidget(m_Down);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_List, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    for (const QString& note : {QStringLiteral("ファイルマネージャからのドラッグ&ドロップでも指定できます。"),
                                QStringLiteral("最大20個まで登録できます")}) {
        auto* label = new QLabel(note, this);
        // Stops QLabel from guessing whether a note is rich text; it is shown exactly as written.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }

    connect(m_New, &QPushButton::clicked, this, &CProToolPage::OnNew);
    connect(m_Edit, &QPushButton::clicked, this, &CProToolPage::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CProToolPage::OnDelete);
    connect(m_Up, &QPushButton::clicked, this, &CProToolPage::OnUp);
    connect(m_Down, &QPushButton::clicked, this, &CProToolPage::OnDown);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            OnEdit();
    });
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CProToolPage::UpdateControls);
    // No row is selected yet, so this leaves only the button for a new tool enabled.
    UpdateControls();
}

void CProToolPage::OnInitDialog() {
    // Sent before the rows are measured, since the widths found by AutoSizeColumns depend on the
    // list's font.
    SendWindowMessage(AfxGetMainWnd(), UWM_SET_LIST_FONT, 0, ToLParam<QWidget>(m_List));
    const QStringList& titles = m_Settings->*m_Lists.titles;
    const QStringList& commands = m_Settings->*m_Lists.commands;
    const QStringList& options = m_Settings->*m_Lists.options;
    // The titles decide how many rows there are. value(i) gives an empty string where a command or
    // option list is shorter, so lists of unequal length still load. The limit on the number of
    // tools is not applied here; a longer list is shown whole.
    for (qsizetype i = 0; i < titles.size(); ++i)
        AppendRow(titles[i], commands.value(i), options.value(i));
    AutoSizeColumns();
    UpdateControls();
}

// Adds an empty row and lets SetRow fill it, so new and edited rows get their texts and icon in
// the same way.
void CProToolPage::AppendRow(const QString& title, const QString& command, const QString& option) {
    m_List->addTopLevelItem(new QTreeWidgetItem);
    SetRow(m_List->topLevelItemCount() - 1, title, command, option);
}

// The icon is derived from the command, so it is set again with every change of the row. The row
// must exist: the item is used without a null test.
void CProToolPage::SetRow(int row, const QString& title, const QString& command, const QString& option) {
    QTreeWidgetItem* item = m_List->topLevelItem(row);
    item->setText(0, title);
    item->setIcon(0, CommandIcon(command));
    item->setText(1, command);
    item->setText(2, option);
}

void CProToolPage::AutoSizeColumns() {
    // To the contents and the header, but not narrower than the columns
    // start: an empty list would otherwise show slivers. The last column
    // takes the rest of the width.
    for (int c = 0; c < m_List->columnCount() - 1; ++c) {
        m_List->resizeColumnToContents(c);
        // With a starting width of 130, contents needing 90 leave the column at 130, while
        // contents needing 240 widen it to 240.
        m_List->setColumnWidth(c, std::max(m_List->columnWidth(c), kColumnWidths[c]));
    }
}

// Negative when no row is selected; the callers test for that.
int CProToolPage::SelectedRow() const {
    return SelectedTopLevelRow(m_List);
}

// Depends on the selected row and on the row count, so it must run after either changes, including
// moves, where the same item stays selected at another position.
void CProToolPage::UpdateControls() {
    const int row = SelectedRow();
    const int count = m_List->topLevelItemCount();
    m_New->setEnabled(count < kMaxTools);
    m_Edit->setEnabled(row >= 0);
    m_Delete->setEnabled(row >= 0);
    m_Up->setEnabled(row > 0);
    // The test row >= 0 is needed here: with no selection, -1 would still be less than count - 1
    // in a list that has rows.
    m_Down->setEnabled(row >= 0 && row < count - 1);
}

void CProToolPage::OnNew() {
    // Repeats the limit that UpdateControls applies to the button, so a direct call cannot exceed
    // it either.
    if (m_List->topLevelItemCount() >= kMaxTools)
        return;
    CToolEditDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // New tools go to the end; the order is the user's, and the list is never sorted.
    AppendRow(dlg.m_Title, dlg.m_Command, dlg.m_Option);
    AutoSizeColumns();
    UpdateControls();
    SetModified();
}

// Also reached by double-clicking a row. The dialog works on copies of the texts, so cancelling
// leaves the row alone. The buttons need no update, as neither the row count nor the selection
// changes.
void CProToolPage::OnEdit() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QTreeWidgetItem* item = m_List->topLevelItem(row);
    CToolEditDlg dlg(this);
    dlg.m_Title = item->text(0);
    dlg.m_Command = item->text(1);
    dlg.m_Option = item->text(2);
    if (dlg.exec() != QDialog::Accepted)
        return;
    SetRow(row, dlg.m_Title, dlg.m_Command, dlg.m_Option);
    AutoSizeColumns();
    SetModified();
}

void CProToolPage::OnDelete() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    // takeTopLevelItem hands the item over to the caller, who has to delete it.
    delete m_List->takeTopLevelItem(row);
    const int count = m_List->topLevelItemCount();
    // Selects the row that moved up into the gap, or the new last one: deleting row 4 of five
    // leaves four, and min(4, 3) selects row 3. Delete can so be pressed repeatedly.
    if (count > 0)
        m_List->setCurrentItem(m_List->topLevelItem(std::min(row, count - 1)));
    AutoSizeColumns();
    UpdateControls();
    SetModified();
}

// Shared by OnUp and OnDown; -1 moves towards the top. When the helper reports that nothing was
// moved, the page is not marked as changed.
void CProToolPage::Move(int step) {
    if (!MoveTopLevelRow(m_List, SelectedRow(), step))
        return;
    UpdateControls();
    SetModified();
}

void CProToolPage::OnUp() {
    Move(-1);
}

void CProToolPage::OnDown() {
    Move(+1);
}

// Adds a row for each dropped file as long as there is room; folders and names that no longer
// exist are skipped. The limit is tested anew for each name, because earlier files in the same
// drop have already taken rows.
void CProToolPage::OnDropFiles(const QStringList& names) {
    bool added = false;
    for (const QString& name : names) {
        const QString path = GetLongPath(name);
        int isFile = 0;
        // FolderExists answers two questions: its result says whether the path is a folder, and
        // isFile whether it is a file. Only a path that is no folder but is a file goes on. The
        // converted form serves this test alone; the row gets the plain path.
        if (FolderExists(GetLongPathForm(path), &isFile) || !isFile)
            continue;
        // Files beyond the twentieth row are ignored without a word: the
        // page's note gives the limit.
        if (m_List->topLevelItemCount() >= kMaxTools || !path.contains(QLatin1Char('/')))
            continue;
        // The title is derived from the path and the option starts empty; both can be changed
        // later with Edit.
        AppendRow(ToolTitleFromPath(path), path, QString());
        added = true;
    }
    // A drop that added nothing leaves the page's modified state as it was.
    if (!added)
        return;
    AutoSizeColumns();
    UpdateControls();
    SetModified();
}

void CProToolPage::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        AcceptDropAsCopy(event);
}

// A drop without local paths passes an empty list, for which OnDropFiles does nothing.
void CProToolPage::dropEvent(QDropEvent* event) {
    if (AcceptDropAsCopy(event))
        OnDropFiles(DroppedLocalPaths(event->mimeData()));
}

// Builds the three lists in one pass, so they come out equally long and index i means the same
// tool in each. Row order becomes the stored order, which is how moves up and down are saved.
bool CProToolPage::OnApply() {
    QStringList titles, commands, options;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_List->topLevelItem(i);
        titles.append(item->text(0));
        commands.append(item->text(1));
        options.append(item->text(2));
    }
    m_Settings->*m_Lists.titles = titles;
    m_Settings->*m_Lists.commands = commands;
    m_Settings->*m_Lists.options = options;
    return true;
}

// Resetting means no tools at all. The widths return to the header's or the starting width, and
// the button for a new tool is enabled again if the list was full.
void CProToolPage::OnReset() {
    m_List->clear();
    AutoSizeColumns();
    UpdateControls();
    SetModified();
}
