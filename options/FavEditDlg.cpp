/*
 * Runs the dialog that adds a folder or file to the favourites or edits an existing favourite. The
 * group box carries a CFavorite pointer in each entry, and the helpers here translate between rows
 * and groups. Adding works on groups loaded for the dialog, with a copy standing in for the
 * current group, and accept saves them all; editing changes the caller's item and groups directly
 * and saves nothing here. The mode and the source pointers must be set before the first show,
 * which fills the controls.
 */
#include "options/FavEditDlg.h"

#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "platform/Collation.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIconAdd = 373;
constexpr unsigned kIconEdit = 405;
constexpr int kTemplateWidth = 275;

} // namespace

// Inserts after the entries that sort before or equal to the name, so the list stays in collation
// order and equal names keep their order of arrival. The entry holds the bare pointer as an
// integer and owns nothing, so the group must outlive its use through the box.
int AddGroupEntry(QComboBox* combo, CFavorite* group) {
    const platform::CCollator& collator = platform::ThreadCollator();
    int row = 0;
    while (row < combo->count() && collator.Compare(combo->itemText(row), group->GetName()) <= 0)
        ++row;
    combo->insertItem(row, group->GetName(), QVariant::fromValue(reinterpret_cast<quintptr>(group)));
    return row;
}

// An empty selection has row -1 and gives null.
CFavorite* GroupOfEntry(const QComboBox* combo, int row) {
    if (row < 0 || row >= combo->count())
        return nullptr;
    return reinterpret_cast<CFavorite*>(combo->itemData(row).value<quintptr>());
}

// Compares pointers, not names, so two groups with the same name stay distinct. The -1 for no
// match clears the selection when passed to setCurrentIndex.
int EntryOfGroup(const QComboBox* combo, const CFavorite* group) {
    for (int row = 0; row < combo->count(); ++row)
        if (GroupOfEntry(combo, row) == group)
            return row;
    return -1;
}

std::vector<CFavorite*> GroupsInEntryOrder(const QComboBox* combo) {
    std::vector<CFavorite*> groups;
    for (int row = 0; row < combo->count(); ++row)
        groups.push_back(GroupOfEntry(combo, row));
    return groups;
}

// An empty keptAs shows nothing, so the result of a save can be passed on without a check.
void ReportKeptFavoriteFile(QWidget* parent, const QString& keptAs) {
    if (!keptAs.isEmpty())
        AfxMessageBox(LoadResString(IDS_FAVORITES_KEPT, {CFavorite::GetFilePath(), keptAs}),
                      MB_OK | MB_ICONEXCLAMATION, parent);
}

CFavEditDlg::CFavEditDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_Path(SetControlId(new QLineEdit(this), IDC_PATH)),
      m_Name(SetControlId(new QLineEdit(this), IDC_NAME)),
      m_Group(SetControlId(new QComboBox(this), IDC_GROUP)) {
    setWindowTitle(QStringLiteral("お気に入り"));
    SetFixedDialogFrame(this);
    m_Path->setReadOnly(true);
    m_Path->setMinimumWidth(DialogUnitsToPixels(this, kTemplateWidth, 10).width() * 3 / 4);
    m_Group->setMaxVisibleItems(12);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("パス"), m_Path);
    form->addRow(QStringLiteral("表示名"), m_Name);
    form->addRow(QStringLiteral("グループ"), m_Group);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(MakeOkCancel(this)));
    // The dialog cannot be resized by hand: it follows the layout's size hint, which the path
    // field's minimum width above helps to set.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CFavEditDlg::~CFavEditDlg() = default;

void CFavEditDlg::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. m_Started keeps a later show from adding the groups twice and overwriting what was
    // typed.
    if (!event->spontaneous() && !m_Started) {
        m_Started = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CFavEditDlg::OnInitDialog() {
    if (m_Mode == MODE_ADD) {
        setWindowTitle(QStringLiteral("お気に入り 追加"));
        setWindowIcon(LoadIconRes(kIconAdd));
        const QString path = m_pFolder ? m_pFolder->GetFullPath()
                             : m_pFile ? m_pFile->GetFullPath()
                                       : QString();
        m_Path->setText(path);
        m_Name->setText(path);
        // LoadAll takes ownership of the group it is given, so it gets a copy and the caller keeps
        // the original. Without a current group the copy is a default one.
        auto copy = std::make_unique<CFavorite>();
        if (m_pGroup)
            *copy = *m_pGroup;
        // Taken before the move below, which leaves copy null; accept uses this pointer to
        // recognise the current group's entry.
        m_pCopy = copy.get();
        CFavorite::LoadAll(m_Loaded, std::move(copy));
        for (const auto& group : m_Loaded)
            AddGroupEntry(m_Group, group.get());
        m_Group->setCurrentIndex(EntryOfGroup(m_Group, m_pCopy));
    } else {
        setWindowTitle(QStringLiteral("お気に入り 編集"));
        setWindowIcon(LoadIconRes(kIconEdit));
        if (m_pItem) {
            m_Name->setText(m_pItem->m_Name);
            m_Path->setText(m_pItem->m_Path);
        }
        if (m_pGroups)
            for (CFavorite* group : *m_pGroups)
                AddGroupEntry(m_Group, group);
        m_Group->setCurrentIndex(EntryOfGroup(m_Group, m_pGroup));
    }
    // setText leaves the cursor at the end, which would show only the tail of a long path.
    m_Path->setCursorPosition(0);
    m_Name->selectAll();
    m_Name->setFocus(Qt::OtherFocusReason);
}

void CFavEditDlg::accept() {
    const QString name = m_Name->text();
    // Returning without QDialog::accept keeps the dialog open with its input.
    if (name.isEmpty()) {
        AfxMessageBox(QStringLiteral("表示名を入力してください"), MB_OK | MB_ICONSTOP, this);
        m_Name->setFocus(Qt::OtherFocusReason);
        return;
    }
    CFavorite* chosen = GroupOfEntry(m_Group, m_Group->currentIndex());
    if (m_Mode == MODE_ADD) {
        // With no group chosen or nothing to add, the dialog closes as accepted and saves nothing.
        if (!chosen || (!m_pFolder && !m_pFile)) {
            QDialog::accept();
            return;
        }
        // The current group itself, so that the menu lists the favourite at once.
        const bool toCurrent = chosen == m_pCopy && m_pGroup;
        // The other groups were loaded for this dialog only, so a favourite added to one of them
        // is kept through the save below.
        CFavorite* target = toCurrent ? m_pGroup : chosen;
        if (m_pFolder) {
            const QString path = m_pFolder->GetFullPath();
            // A folder passes its path twice and an empty last argument, where a file passes its
            // own path, its folder's path and its name.
            target->AddItem(name, path, path, QString());
        } else {
            target->AddItem(name, m_pFile->GetFullPath(), m_pFile->GetFolderPath(), m_pFile->GetName());
        }
        // The file gets the new favourite now too, not only when the main
        // window closes: a program that ends otherwise keeps it.
        if (toCurrent)
            *m_pCopy = *m_pGroup;
        // Rows follow the collation order, so saving also puts the groups into that order.
        const std::vector<CFavorite*> groups = GroupsInEntryOrder(m_Group);
        QString kept;
        CFavorite::SaveAll(groups, &kept);
        ReportKeptFavoriteFile(this, kept);
        // The file now holds the groups in the list's order: the current group
        // is written back later to the place it has there.
        if (m_pGroup)
            m_pGroup->m_Index = EntryOfGroup(m_Group, m_pCopy);
    } else if (m_pItem && m_pGroup) {
        // Renamed before any move, so that the copy attached to another group carries the new
        // name.
        m_pItem->m_Name = name;
        if (chosen && chosen != m_pGroup) {
            // The copy is made while m_pItem is still in its old group. Only then is the item
            // removed, and the pointer is cleared so that it is not followed afterwards.
            chosen->AttachItem(std::make_unique<CFavoriteData>(*m_pItem));
            m_pGroup->RemoveItem(m_pItem);
            m_pItem = nullptr;
        }
    }
    QDialog::accept();
}
