/*
 * Shows the properties of one folder pair or file pair as a four-column table in a chosen size
 * unit. The constructor builds the controls only; the pair is set by the caller afterwards and
 * read on the first show, which fills title and path and calls Refresh. A change of unit runs
 * Refresh again. Refresh and TableText ask the same functions for their rows with the same unit,
 * so the copied text agrees with the table. If both pointers were set, the folder would win
 * throughout.
 */
#include "compare/ui/CompPropertyFolderDlg.h"

#include "compare/CompareItemFile.h"
#include "compare/CompareItemFolder.h"
#include "compare/CompareProperties.h"
#include "framework/Clipboard.h"
#include "framework/DialogControls.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "framework/WindowMessage.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIcon = 367;
constexpr unsigned IDS_CAPTION = 207; // "%sのプロパティ"
// The combo's index is passed on as the unit of the property rows, so the order of these ids
// carries meaning and must not be changed alone.
constexpr unsigned kUnitNames[] = {215, 216, 217, 218, 219, 220};

// Grid lines between the cells, as the table has them.
const char* const kGridStyle = "QTreeView::item { border-right: 1px solid palette(mid); "
                               "border-bottom: 1px solid palette(mid); }";

} // namespace

CCompPropertyFolderDlg::CCompPropertyFolderDlg(QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_List(SetControlId(new QTreeWidget(this), IDC_LIST)),
      m_PathEdit(SetControlId(new QLineEdit(this), IDC_PATH)),
      m_UnitCombo(SetControlId(new QComboBox(this), IDC_UNIT)) {
    setWindowIcon(LoadIconRes(kIcon));
    m_PathEdit->setReadOnly(true);
    m_List->setRootIsDecorated(false);
    m_List->setItemsExpandable(false);
    m_List->setUniformRowHeights(true);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setAllColumnsShowFocus(true);
    m_List->setStyleSheet(QString::fromLatin1(kGridStyle));
    m_List->setHeaderLabels(compare::PropertyColumnTitles());
    m_List->header()->setStretchLastSection(false);
    m_List->header()->setSectionsMovable(false);
    // Columns 1 to 3 hold the values and are right-aligned, as their cells are in Refresh; column
    // 0, the property's name, stays on the left.
    for (int c = 1; c < 4; ++c)
        m_List->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Adding the first item already makes index 0 current. The signal is connected only at the end
    // of the constructor, so this does not call Refresh.
    for (unsigned id : kUnitNames)
        m_UnitCombo->addItem(LoadResString(id));

    auto* copy = SetControlId(new QPushButton(QStringLiteral("コピー"), this), IDC_COPY);
    auto* ok = SetControlId(new QPushButton(QStringLiteral("OK"), this), IDOK);
    // Buttons in a QDialog are auto-default unless told otherwise; with the focus on this one,
    // Enter would copy instead of pressing OK.
    copy->setAutoDefault(false);
    ok->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("パス:"), this));
    top->addWidget(m_PathEdit, 1);
    auto* unitRow = new QHBoxLayout;
    unitRow->addStretch(1);
    auto* unitLabel = new QLabel(QStringLiteral("サイズ表示"), this);
    unitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unitRow->addWidget(unitLabel);
    unitRow->addWidget(m_UnitCombo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(unitRow);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    resize(560, 440);

    connect(copy, &QPushButton::clicked, this, &CCompPropertyFolderDlg::OnCopy);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_UnitCombo, &QComboBox::currentIndexChanged, this, &CCompPropertyFolderDlg::Refresh);
}

void CCompPropertyFolderDlg::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, such as a restore after minimising.
    // Together with the flag this limits the filling to the first real show, so the unit the user
    // chose survives later ones.
    if (!event->spontaneous() && !m_Initialised) {
        m_Initialised = true;
        const QString name = m_pFolder ? m_pFolder->GetName() : (m_pFile ? m_pFile->GetName() : QString());
        // The title as the path field renders the name: U+FFFD for a byte that is not UTF-8.
        setWindowTitle(LoadResString(IDS_CAPTION).replace(QStringLiteral("%s"), platform::DisplayText(name)));
        m_PathEdit->setText(platform::DisplayText(
            m_pFolder ? m_pFolder->GetFullPath() : (m_pFile ? m_pFile->GetFullPath() : QString())));
        // Sent before Refresh, so that a font set in answer is already in place when the columns
        // are fitted to their contents.
        if (QWidget* main = AfxGetMainWnd(); main && main != this)
            SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam(static_cast<QWidget*>(m_List)));
        // The index is normally 0 already, and then no change signal is emitted; the explicit
        // Refresh fills the table in that case.
        m_UnitCombo->setCurrentIndex(0);
        Refresh();
    }
    QDialog::showEvent(event);
}

void CCompPropertyFolderDlg::Refresh() {
    if (!m_pFolder && !m_pFile)
        return;
    // currentIndex is -1 when nothing is chosen; that counts as the first unit.
    const int unit = std::max(0, m_UnitCombo->currentIndex());
    const std::vector<compare::PropertyRow> rows =
        m_pFolder ? compare::FolderPropertyRows(*m_pFolder, unit) : compare::FilePropertyRows(*m_pFile, unit);
    m_List->setUpdatesEnabled(false);
    // Deletes the old items, which the tree owns; the new ones join it through their constructor's
    // parent argument.
    m_List->clear();
    for (const compare::PropertyRow& row : rows) {
        auto* item = new QTreeWidgetItem(m_List, {row[0], row[1], row[2], row[3]});
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Fitted only once all rows are in, and again after each change of unit, as the value texts
    // change in length.
    for (int c = 0; c < 4; ++c)
        m_List->resizeColumnToContents(c);
    m_List->setUpdatesEnabled(true);
}

// Builds the rows anew instead of reading the widget's cells; without a pair the text is empty.
QString CCompPropertyFolderDlg::TableText() const {
    if (!m_pFolder && !m_pFile)
        return {};
    const int unit = std::max(0, m_UnitCombo->currentIndex());
    return compare::PropertyTableText(m_pFolder ? compare::FolderPropertyRows(*m_pFolder, unit)
                                                : compare::FilePropertyRows(*m_pFile, unit));
}

void CCompPropertyFolderDlg::OnCopy() {
    CopyTextToClipboard(TableText());
}
