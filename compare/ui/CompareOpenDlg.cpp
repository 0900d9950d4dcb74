/*
 * Lets the user choose a saved analysis to compare a folder with, and whether to match the same
 * path or the top path. Once the catalogue is loaded, each entry is tested for the folder and the
 * hits are kept in a set of entry pointers. FillList filters the rows by that set and the checked
 * mode, and UpdateControls then refreshes the target path and the notice over an empty list. The
 * caller sets m_pFolder before the window shows; TakeEntry leaves the result in m_FilePath and
 * g_CompareMode.
 */
#include "compare/ui/CompareOpenDlg.h"

#include "framework/DialogControls.h"
#include "model/IniData.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "model/TreeQueries.h"
#include "res/StringTable.h"
#include "views/CommentEditDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <memory>

int g_CompareMode = COMPARE_SAME_PATH;

namespace {

constexpr unsigned kIcon = 390;
// The template's size in dialog units: the dialog's minimum size.
constexpr int kTemplateWidth = 322, kTemplateHeight = 248;
// One width per model column, in the order of the model's columns; a column added there without a
// width here would get 0.
constexpr int kDefaultWidths[CFileOpenListModel::COL_COUNT] = {265, 120, 75, 75, 120};

// Whether the saved analysis of path (its analysed path analysedPath) holds
// folderPath: only an analysis whose path could lead there is read.
bool ContainsFolder(const QString& file, const QString& analysedPath, const QString& folderPath) {
    const QString top = analysedPath;
    // Equality is tested first, so at() is not asked for a character past the end of an equal
    // path. The separator test keeps out siblings: with "/data" analysed, "/data2/x" begins with
    // it but has '2' at index 5, while "/data/x" has '/' there. A top that ends in '/' needs no
    // such test.
    const bool below = folderPath.compare(top, Qt::CaseInsensitive) == 0 ||
                       (folderPath.startsWith(top, Qt::CaseInsensitive) &&
                        (top.endsWith(u'/') || folderPath.at(top.size()) == u'/'));
    if (!below)
        return false;
    // Reads the whole tree, which is freed on return; the folder found in it serves just as a yes
    // or no. A file that yields no root, or a root without a folder, counts as not holding the
    // path.
    const std::unique_ptr<CItemRoot> root(CItemRoot::Load(file));
    return root && root->m_RootFolder && CCompareOpenDlg::FindSamePathFolder(*root->m_RootFolder, folderPath);
}

} // namespace

CItemFolder* CCompareOpenDlg::FindSamePathFolder(CItemFolder& top, const QString& folderPath) {
    // The exact path goes first, so of two folders that differ only in case the one spelt as asked
    // wins.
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
        // The added separator prunes whole branches: looking for "/data/Src/a", "/data/src/" is a
        // prefix ignoring case and its children are visited, while "/data/lib/" is dropped with
        // everything below it.
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        if (!folderPath.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Pushed in reverse, so the stack hands the children back in their stored order and the
        // first match in tree order is returned.
        for (auto it = folder->m_Folders.rbegin(); it != folder->m_Folders.rend(); ++it)
            pending.push_back(*it);
    }
    return nullptr;
}

CCompareOpenDlg::CCompareOpenDlg(QWidget* parent, CIniData* settings) : CSavedListDlg(parent, settings) {
    m_SamePath =
        SetControlId(new QRadioButton(QStringLiteral("同一パス同士を比較する"), this), COMPARE_SAME_PATH);
    m_TopPath = SetControlId(new QRadioButton(QStringLiteral("先頭パスと比較する"), this), COMPARE_TOP_PATH);
    CreateList(m_Model, QStringLiteral("過去の解析結果と比較する"), kIcon);

    auto* sourceLabel = SetControlId(new QLabel(QStringLiteral("比較元パス"), this), IDC_SOURCE_LABEL);
    m_SourcePath = SetControlId(new QLineEdit(this), IDC_SOURCE_PATH);
    auto* targetLabel = SetControlId(new QLabel(QStringLiteral("比較先パス"), this), IDC_TARGET_LABEL);
    m_TargetPath = SetControlId(new QLineEdit(this), IDC_TARGET_PATH);
    for (QLineEdit* edit : {m_SourcePath, m_TargetPath})
        edit->setReadOnly(true);
    CreateButtons();

    auto* modes = new QHBoxLayout;
    modes->addWidget(m_SamePath);
    modes->addWidget(m_TopPath);
    modes->addStretch(1);
    auto* paths = new QGridLayout;
    paths->addWidget(sourceLabel, 0, 0);
    paths->addWidget(m_SourcePath, 0, 1);
    paths->addWidget(targetLabel, 1, 0);
    paths->addWidget(m_TargetPath, 1, 1);
    paths->setColumnStretch(1, 1);
    LayOut(modes, paths);

    // An empty list says why, in its own area, so that nobody wonders.
    m_Notice = new QLabel(m_List->viewport());
    m_Notice->setObjectName(QStringLiteral("notice"));
    m_Notice->setAlignment(Qt::AlignCenter);
    m_Notice->setWordWrap(true);
    m_Notice->setMargin(12);
    // The label covers the list's viewport, so mouse events have to pass through it to the list.
    m_Notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_Notice->hide();
    // The label belongs to no layout; eventFilter keeps it as large as the viewport. It has to
    // exist before the filter is installed and before the modes are connected, as both handlers
    // use it.
    m_List->viewport()->installEventFilter(this);

    ConnectControls();
    // A mode lists its own analyses; the marks stay as they were computed.
    for (QRadioButton* mode : {m_SamePath, m_TopPath})
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            // Switching modes toggles both radios, one off and one on; refilling on the "on"
            // signal alone fills the list once.
            if (on)
                FillList();
            UpdateControls();
        });

    CIniData& ini = Settings();
    CListLayout layout =
        StoredLayout(ini.m_CompareOpenDlgWidth, ini.m_CompareOpenDlgHeight, ini.m_CompareOpenDlgColumnWidth,
                     ini.m_CompareOpenDlgSortColumn, ini.m_CompareOpenDlgSortAsc, kDefaultWidths);
    layout.fitFirst = CFileOpenListModel::COL_DATE;
    layout.fitLast = CFileOpenListModel::COL_COMMENT;
    // A saved column outside the list shows no arrow: the rows keep no
    // defined order until a header is clicked (the path order is as good).
    layout.unsortedColumn = CFileOpenListModel::COL_PATH;
    RestoreLayout(layout, kTemplateWidth, kTemplateHeight);
    (g_CompareMode == COMPARE_TOP_PATH ? m_TopPath : m_SamePath)->setChecked(true);
    UpdateControls();
}

CCompareOpenDlg::~CCompareOpenDlg() = default;

void CCompareOpenDlg::showEvent(QShowEvent* event) {
    // The window paints first; the catalogue and the marks are read right after.
    CSavedListDlg::showEvent(event);
    // The folder is set after construction, so its path can't be shown any earlier than this.
    if (m_pFolder)
        m_SourcePath->setText(m_pFolder->GetFullPath());
}

void CCompareOpenDlg::CatalogueLoaded() {
    MarkFolderEntries();
}

// Reading an analysis whole is slow, so the answers are worked out once here and a change of mode
// just looks them up. Without a folder the set stays empty, and the same-path mode lists nothing.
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

// Returns early while there is no catalogue, as when the constructor checks the first mode. The
// check marks are cleared on all entries and not just the listed ones, so an entry hidden by the
// mode can't stay checked.
void CCompareOpenDlg::FillList() {
    if (!m_History)
        return;
    std::vector<CAnalyOpenData*> entries;
    const bool samePath = CheckedMode() == COMPARE_SAME_PATH;
    for (CAnalyOpenData* entry : m_History->m_Entries)
        if (!samePath || HasFolder(entry))
            entries.push_back(entry);
    // A refill clears every check box.
    for (CAnalyOpenData* entry : m_History->m_Entries)
        m_Model->SetChecked(entry, false);
    FillRows(entries);
}

QString CCompareOpenDlg::NoticeText() const {
    if (!IsLoaded() || m_Model->rowCount() > 0)
        return QString();
    if (!History() || History()->m_Entries.empty())
        return LoadResString(IDS_NO_SAVED_ANALYSES);
    // In the top-path mode no entry is filtered out, so an empty list with saved entries has no
    // reason to give.
    return CheckedMode() == COMPARE_SAME_PATH ? LoadResString(IDS_NONE_HOLDS_THE_FOLDER) : QString();
}

bool CCompareOpenDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_List->viewport() && event->type() == QEvent::Resize)
        m_Notice->setGeometry(m_List->viewport()->rect());
    return CSavedListDlg::eventFilter(watched, event);
}

void CCompareOpenDlg::UpdateControls() {
    CSavedListDlg::UpdateControls();
    const QString notice = NoticeText();
    m_Notice->setText(notice);
    m_Notice->setGeometry(m_List->viewport()->rect());
    m_Notice->setVisible(!notice.isEmpty());
    // The folder it will be compared with.
    const CAnalyOpenData* selected = SelectedEntry();
    // In the same-path mode this is the compared folder's own path, not the one found in the saved
    // tree, which may differ in case. It stays empty with no row selected.
    QString target;
    if (selected)
        target = CheckedMode() == COMPARE_TOP_PATH ? selected->m_Path
                                                   : (m_pFolder ? m_pFolder->GetFullPath() : QString());
    m_TargetPath->setText(target);
}

void CCompareOpenDlg::TakeEntry(const CAnalyOpenData& entry) {
    // File and mode are taken together, so the caller reads a pair that belongs to one choice.
    m_FilePath = entry.m_FilePath;
    g_CompareMode = CheckedMode();
}

bool CCompareOpenDlg::EditComment(CAnalyOpenData& entry) {
    CCommentEditDlg dlg(this);
    dlg.m_AnalyEntry = &entry;
    dlg.exec();
    return true;
}

void CCompareOpenDlg::EntryRemoved(const CAnalyOpenData* entry) {
    // The set holds bare pointers; a mark left behind could later match a new entry allocated at
    // the same address.
    m_HasFolder.erase(entry);
}
