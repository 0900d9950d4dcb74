/*
 * Keeps the excluded folders in two places that must agree: the tree shows one checkable row per
 * folder, and m_Folders maps each row's key to the path as written. AddItem is where new rows
 * enter both, whether they come from the settings, the dialog or a drop, and it refuses a key that
 * is already there. Callers then sort the rows and report the change. m_Filling is raised while
 * the code itself touches rows, so that the tree's itemChanged signal counts as a user's change
 * only when a check box was switched. OnApply turns the rows back into flag-and-path strings, and
 * until then the settings stay as they were.
 */
#include "options/ProExcludePage.h"

#include "framework/DialogControls.h"
#include "framework/DropAction.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/IniData.h"
#include "model/globalhelper.h"
#include "options/DroppedPaths.h"
#include "platform/Collation.h"
#include "res/StringTable.h"
#include "scan/ui/ExcludeEditDlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr unsigned IDS_EXCLUDE_FOLDER = 240; // "除外フォルダ"
// Each row carries its folder key under this role in column 0, beside the visible path. Sorting,
// editing, deleting and applying go by this key and not by the text.
constexpr int kKeyRole = Qt::UserRole;

// Shared by OnAdd and OnEdit. A drop that hits a listed folder is skipped without this message.
QString AlreadyListed() {
    return QStringLiteral("同じフォルダが登録されています");
}

// Strips every trailing "/" but never the last remaining character: "/home/user//" becomes
// "/home/user", while "/" stays "/" and an empty path stays empty.
QString WithoutTrailingSlashes(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

// Builds the controls and connections only; the rows are read from the settings in OnInitDialog.
CProExcludePage::CProExcludePage(CIniData* settings)
    : CPropertyPage(QStringLiteral("除外フォルダ"), 271, 315, settings),
      m_List(SetControlId(new QTreeWidget(this), IDC_LIST)) {
    setAcceptDrops(true);
    m_List->setRootIsDecorated(false);
    m_List->setUniformRowHeights(true);
    // SelectedItem relies on single selection: it takes the first selected row as the only one.
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setHeaderLabels({LoadResString(IDS_EXCLUDE_FOLDER)});
    m_List->setColumnWidth(0, 320);

    auto button = [this](int id, const QString& text) {
        auto* b = SetControlId(new QPushButton(text, this), id);
        // Without this, Qt would let Enter in the surrounding dialog press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    m_Add = button(IDC_ADD, QStringLiteral("新規"));
    m_Edit = button(IDC_EDIT, QStringLiteral("編集"));
    m_Delete = button(IDC_DELETE, QStringLiteral("削除"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_Add);
    side->addWidget(m_Edit);
    side->addWidget(m_Delete);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_List, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    for (const QString& note :
         {QStringLiteral("ファイルマネージャからのドラッグ&ドロップでも指定できます。"),
          QStringLiteral(
              "ルート（/）やネットワーク共有のマウント先より下のフォルダを絶対パスで指定してください。"),
          QStringLiteral("フォルダ再解析では、この設定は無視されます。")}) {
        auto* label = new QLabel(note, this);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }

    connect(m_Add, &QPushButton::clicked, this, &CProExcludePage::OnAdd);
    connect(m_Edit, &QPushButton::clicked, this, &CProExcludePage::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CProExcludePage::OnDelete);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            OnEdit();
    });
    // itemChanged reports any change to a row's data, not just the check box, hence the test of
    // m_Filling.
    connect(m_List, &QTreeWidget::itemChanged, this, [this] {
        if (!m_Filling)
            SetModified(); // a check box was switched
    });
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CProExcludePage::UpdateControls);
    UpdateControls();
}

QString CProExcludePage::FolderKey(const QString& path) {
    return WithoutTrailingSlashes(path);
}

// Reduces the collator's result to its sign. A result of 0 means equal in sort order only; whether
// two folders are the same is decided by the exact key in m_Folders.
int CProExcludePage::CompareItems(const QString& key1, const QString& key2) {
    const int c = platform::ThreadCollator().Compare(key1, key2);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The flag is the entry's first character and the path is the rest: "1/home/a" gives a checked row
// for "/home/a". When two entries have the same key, the first one is kept, because AddItem
// refuses the second.
void CProExcludePage::OnInitDialog() {
    m_Filling = true;
    // An entry without a path (a hand-edited file) excludes nothing: left out.
    for (const QString& entry : m_Settings->m_ExcludeFolder)
        if (entry.size() > 1)
            AddItem(entry.mid(1), entry.at(0));
    SortItems();
    m_Filling = false;
    SendWindowMessage(AfxGetMainWnd(), UWM_SET_LIST_FONT, 0, ToLParam<QWidget>(m_List));
    UpdateControls();
}

// The duplicate test comes before anything is changed, so a refusal leaves both the map and the
// tree as they were. Any flag other than '1' gives an unchecked row.
bool CProExcludePage::AddItem(const QString& path, QChar flag) {
    const QString key = FolderKey(path);
    if (m_Folders.contains(key))
        return false;
    m_Folders.insert(key, path);
    // The old value is put back instead of false, because OnInitDialog calls this with the flag
    // already raised and needs it to stay so until its own work is done.
    const bool filling = m_Filling;
    m_Filling = true;
    auto* item = new QTreeWidgetItem;
    item->setText(0, path);
    item->setData(0, kKeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, flag == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked);
    // Inserting at the top is only provisional; the caller's SortItems gives the row its place.
    m_List->insertTopLevelItem(0, item);
    m_Filling = filling;
    return true;
}

// Sorts by detaching all rows, ordering the pointers and adding them back. The items are neither
// copied nor deleted, so their check states, keys and any pointer a caller holds stay valid.
void CProExcludePage::SortItems() {
    QTreeWidgetItem* selected = SelectedItem();
    const bool filling = m_Filling;
    m_Filling = true;
    // Detaching the rows loses the selection, which is why the selected item was fetched before
    // this and is made current again at the end.
    QList<QTreeWidgetItem*> items = m_List->invisibleRootItem()->takeChildren();
    // Stable, so that different keys the collator treats as equal keep their relative order.
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareItems(a->data(0, kKeyRole).toString(), b->data(0, kKeyRole).toString()) < 0;
    });
    m_List->addTopLevelItems(items);
    m_Filling = filling;
    if (selected) {
        m_List->setCurrentItem(selected);
        m_List->scrollToItem(selected);
    }
}

QTreeWidgetItem* CProExcludePage::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = m_List->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Edit and Delete need a selected row. Runs on each selection change, and directly where the list
// is filled, emptied or loses a row.
void CProExcludePage::UpdateControls() {
    const bool selected = SelectedItem() != nullptr;
    m_Edit->setEnabled(selected);
    m_Delete->setEnabled(selected);
}

// A folder added by hand starts checked, that is, excluded. Cancelling or naming a listed folder
// leaves the page unmodified.
void CProExcludePage::OnAdd() {
    CExcludeEditDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (!AddItem(dlg.m_Folder, QLatin1Char('1'))) {
        AfxMessageBox(AlreadyListed(), MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    SortItems();
    SetModified();
}

// Changes the row in place, so its check state survives the edit. The new key is tested against
// the map only after it is known to differ from the old one; otherwise the row would collide with
// itself.
void CProExcludePage::OnEdit() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    CExcludeEditDlg dlg(this);
    dlg.m_Folder = item->text(0);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString oldKey = item->data(0, kKeyRole).toString();
    const QString key = FolderKey(dlg.m_Folder);
    // The same folder written otherwise (a trailing "/") is no change.
    if (key == oldKey)
        return;
    if (m_Folders.contains(key)) {
        AfxMessageBox(AlreadyListed(), MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    // Map and row must move to the new key together: OnApply looks up each path by the row's key,
    // and a key missing from the map would give an empty path.
    m_Folders.remove(oldKey);
    m_Folders.insert(key, dlg.m_Folder);
    m_Filling = true;
    item->setData(0, kKeyRole, key);
    item->setText(0, dlg.m_Folder);
    m_Filling = false;
    SortItems();
    SetModified();
}

void CProExcludePage::OnDelete() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    // The position and the key are both read before the item is deleted. The selection then moves
    // to the row that took its place, or to the new last row: after deleting row 2 of rows 0 to 2,
    // count is 2 and min(2, 1) selects row 1.
    const int row = m_List->indexOfTopLevelItem(item);
    m_Folders.remove(item->data(0, kKeyRole).toString());
    delete item;
    const int count = m_List->topLevelItemCount();
    if (count > 0)
        m_List->setCurrentItem(m_List->topLevelItem(std::min(row, count - 1)));
    UpdateControls();
    SetModified();
}

// Works in two passes: names are first reduced to folders and merged by key, then added in the
// order in which their keys first appeared. Folders already listed are passed over, and the page
// is sorted and marked modified only if at least one row was new.
void CProExcludePage::OnDropFiles(const QStringList& names) {
    // Collected first: the same folder dropped twice (as itself and through a
    // file in it) is added once, the later path winning.
    QStringList order;
    QHash<QString, QString> collected;
    for (const QString& name : names) {
        QString path = WithoutTrailingSlashes(GetLongPath(name));
        int isFile = 0;
        if (!FolderExists(path, &isFile)) {
            if (!isFile)
                continue; // gone
            // A file is replaced by its folder: "/data/a.txt" is cut at index 5 to "/data". For
            // "/a.txt" the last slash is at 0, so the minimum of 1 keeps "/", which the next test
            // then drops.
            path = path.left(std::max<qsizetype>(1, path.lastIndexOf(QLatin1Char('/'))));
        }
        if (path == QStringLiteral("/"))
            continue;
        const QString key = FolderKey(path);
        if (!collected.contains(key))
            order.append(key);
        collected.insert(key, path);
    }
    bool added = false;
    // AddItem stands on the left of || so that it runs for every key; the other way round, the
    // first success would stop further rows from being added.
    for (const QString& key : order)
        added = AddItem(collected.value(key), QLatin1Char('1')) || added;
    if (added) {
        SortItems();
        SetModified();
    }
}

void CProExcludePage::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        AcceptDropAsCopy(event);
}

// The paths are extracted before the drop is accepted, so a drag that had URLs but yields no local
// paths is left unaccepted.
void CProExcludePage::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedLocalPaths(event->mimeData());
    if (paths.isEmpty() || !AcceptDropAsCopy(event))
        return;
    OnDropFiles(paths);
}

// Rebuilds the whole list in display order; a checked row for "/home/a" becomes "1/home/a".
// Unchecked rows are written too, with "0", so they return on the next load.
bool CProExcludePage::OnApply() {
    QStringList entries;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_List->topLevelItem(i);
        const QString path = m_Folders.value(item->data(0, kKeyRole).toString());
        entries.append((item->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")) +
                       path);
    }
    m_Settings->m_ExcludeFolder = entries;
    return true;
}

// The default is an empty list. Tree and map are cleared together, or folders removed here would
// still be refused as already listed.
void CProExcludePage::OnReset() {
    m_Filling = true;
    m_List->clear();
    m_Folders.clear();
    m_Filling = false;
    UpdateControls();
    SetModified();
}
