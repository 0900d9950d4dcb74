/*
 * Builds the wizard's six pages and turns what the user enters on them into pieces of the command
 * line. Each page creates its controls inside m_Frame and keeps its own state; where it
 * contributes text, GetCommandLinePart hands that state to a matching ...CommandLinePart function.
 * The target and output pages also send the wizard a message after a change, once their own state
 * is up to date. The exclusion page holds its folders twice, in the tree and in m_Folders, and the
 * two have to change together. The last page just shows the text it is given.
 */
#include "app/CommandLinePage.h"

#include "app/CommandLineWizardText.h"
#include "framework/BrowseFolderDialog.h"
#include "framework/DialogControls.h"
#include "framework/DropAction.h"
#include "framework/MessageBox.h"
#include "framework/UserMessages.h"
#include "model/globalhelper.h"
#include "options/ProExcludePage.h"
#include "platform/NameBytes.h"
#include "res/StringTable.h"
#include "scan/ui/ExcludeEditDlg.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Item data under this role holds the folder's KeyOf string, the same one that indexes m_Folders;
// editing and deleting use it to find the map entry.
constexpr int kKeyRole = Qt::UserRole;

// Without word wrap a note breaks only at the "\n" written in its text.
QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(false);
    return label;
}

// A note under a control, indented as the templates place them.
QHBoxLayout* Indented(QWidget* w) {
    // The row has no owner until the caller passes it to addLayout, so each result must be added
    // to a layout.
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(w, 1);
    return row;
}

QString DroppedPath(const QUrl& url) {
    if (!url.isLocalFile())
        return QString();
    // Decodes the escapes to raw bytes instead of asking QUrl for text, so a file name that is not
    // valid UTF-8 survives: "%E9" becomes the single byte 0xE9, which NameToQString then converts.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
    return platform::NameToQString(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString WithoutTrailingSlashes(QString path) {
    // "/data//" becomes "/data"; the size test keeps "/" itself from shrinking to an empty string.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

// --- CPathLabel ---

CPathLabel::CPathLabel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumWidth(60);
    // Ignored makes the layout disregard the text's width. Otherwise a long path would widen the
    // window, and every elided text would change the size hint again.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A folder name may contain "<b>" or the like; as plain text it is shown literally instead of
    // being read as markup.
    setTextFormat(Qt::PlainText);
}

void CPathLabel::SetPath(const QString& path) {
    // The full path is kept because the label's text may be a shortened form of it; Elide starts
    // from m_Path each time.
    m_Path = path;
    setToolTip(path);
    Elide();
}

void CPathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Working from m_Path again lets characters cut earlier come back when the label grows.
    Elide();
}

void CPathLabel::Elide() {
    // A contents width of 200 with no margin leaves 196 pixels for the text. The floor of 10 keeps
    // the room positive while the label is very narrow or not laid out yet.
    const int room = std::max(contentsRect().width() - 2 * margin() - 4, 10);
    setText(fontMetrics().elidedText(m_Path, Qt::ElideMiddle, room));
}

// --- The page frame ---

CCommandLinePage::CCommandLinePage(QWidget* wizard, const QString& title)
    : QWidget(wizard), m_Wizard(wizard) {
    // The outer layout has no margins, so the group box fills the page. Derived pages install
    // their own layout on m_Frame, not on the page, which already has this one.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_Frame = new QGroupBox(title, this);
    outer->addWidget(m_Frame);
}

// --- Step 0 ---

CCommandLine1Dlg::CCommandLine1Dlg(QWidget* wizard) : CCommandLinePage(wizard, QStringLiteral("解析対象")) {
    m_Browse =
        SetControlId(new QPushButton(QStringLiteral("解析ドライブ・フォルダ..."), m_Frame), IDC_BROWSE);
    m_Browse->setAutoDefault(true); // Enter on it opens the picker, and goes no further
    m_TargetLabel = SetControlId(new CPathLabel(m_Frame), IDC_TARGET);
    auto* layout = new QVBoxLayout(m_Frame);
    auto* row = new QHBoxLayout;
    row->addWidget(m_Browse);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(m_TargetLabel);
    layout->addStretch();
    // A click, or Enter while the button has the focus.
    connect(m_Browse, &QPushButton::clicked, this, &CCommandLine1Dlg::OnBrowse);
}

QString CCommandLine1Dlg::GetCommandLinePart() const {
    // Works from m_Target, not from the label, whose text may be elided.
    return TargetCommandLinePart(m_Target);
}

// Cancelling the picker leaves target and label as they were and sends nothing. On OK the target
// is stored before the message goes out, so a handler that asks this page for it finds the new
// value.
void CCommandLine1Dlg::OnBrowse() {
    CBrowseFolderDialog picker(this, LoadResString(167)); // "解析フォルダ"
    if (picker.DoModal(m_Target) != IDOK)
        return;
    m_Target = picker.GetResultPath();
    m_TargetLabel->SetPath(m_Target);
    SendWindowMessage(m_Wizard, UWM_WIZARD_TARGET_SET);
}

// --- Step 1 ---

CCommandLine2Dlg::CCommandLine2Dlg(QWidget* wizard) : CCommandLinePage(wizard, QStringLiteral("実行方法")) {
    // Both radio buttons share the parent m_Frame, which makes them exclude each other. Neither is
    // checked here, so IsBackground returns false until the first one is.
    m_Background =
        SetControlId(new QRadioButton(QStringLiteral("バックグラウンド実行"), m_Frame), IDC_BACKGROUND);
    m_Normal = SetControlId(new QRadioButton(QStringLiteral("通常実行"), m_Frame), IDC_NORMAL);
    auto* layout = new QVBoxLayout(m_Frame);
    layout->addWidget(m_Background);
    layout->addLayout(Indented(
        Note(QStringLiteral("画面を表示しないで解析を実行し、解析結果を保存やエクスポートして\n終了します。"),
             m_Frame)));
    layout->addSpacing(12);
    layout->addWidget(m_Normal);
    layout->addLayout(Indented(Note(QStringLiteral("起動後、画面を表示して解析を実行します。"), m_Frame)));
    layout->addStretch();
}

bool CCommandLine2Dlg::IsBackground() const {
    return m_Background->isChecked();
}

// --- Step 2 ---

CCommandLine3Dlg::CCommandLine3Dlg(QWidget* wizard) : CCommandLinePage(wizard, QStringLiteral("保存・出力")) {
    m_Save = SetControlId(new QCheckBox(QStringLiteral("解析結果を保存する"), m_Frame), IDC_SAVE);
    m_CommentCheck =
        SetControlId(new QCheckBox(QStringLiteral("コメントを付ける"), m_Frame), IDC_COMMENT_CHECK);
    m_CommentEdit = SetControlId(new QLineEdit(m_Frame), IDC_COMMENT);
    m_SaveFolderCheck =
        SetControlId(new QCheckBox(QStringLiteral("保存先を指定する"), m_Frame), IDC_SAVE_FOLDER_CHECK);
    m_SaveFolderLabel = SetControlId(new CPathLabel(m_Frame), IDC_SAVE_FOLDER);
    m_Export = SetControlId(
        new QCheckBox(QStringLiteral("解析結果をテキストファイルにエクスポートする"), m_Frame), IDC_EXPORT);
    m_ExportFolderLabel = SetControlId(new CPathLabel(m_Frame), IDC_EXPORT_FOLDER);
    // These five depend on m_Save or m_Export, which both start unticked; OnSave,
    // OnSaveFolderCheck and OnExport enable them later.
    for (QWidget* w : std::initializer_list<QWidget*>{m_CommentCheck, m_CommentEdit, m_SaveFolderCheck,
                                                      m_SaveFolderLabel, m_ExportFolderLabel})
        w->setEnabled(false);

    auto* layout = new QVBoxLayout(m_Frame);
    layout->addWidget(m_Save);
    auto* comment = new QHBoxLayout;
    comment->addSpacing(20);
    comment->addWidget(m_CommentCheck);
    comment->addWidget(m_CommentEdit, 1);
    layout->addLayout(comment);
    layout->addLayout(Indented(m_SaveFolderCheck));
    auto* saveFolder = Indented(m_SaveFolderLabel);
    // A second 20 pixels in front, 40 in all, set the folder below its check box, which is itself
    // indented by 20.
    saveFolder->insertSpacing(0, 20);
    layout->addLayout(saveFolder);
    layout->addLayout(
        Indented(Note(QStringLiteral("保存先を指定しない場合は、Velmorak本体の設定に従います。"), m_Frame)));
    layout->addSpacing(8);
    layout->addWidget(m_Export);
    layout->addLayout(Indented(m_ExportFolderLabel));
    layout->addSpacing(8);
    layout->addWidget(
        Note(QStringLiteral("「解析結果を保存する」「解析結果をテキストファイルにエクスポートする」の\n"
                            "少なくとも一方は指定してください。"),
             m_Frame));
    layout->addStretch();

    // clicked, unlike toggled, does not fire on setChecked, so a handler can take back a tick
    // without being called again. Code that changes a box itself has to call the handler to bring
    // the dependent controls into line.
    connect(m_Save, &QCheckBox::clicked, this, &CCommandLine3Dlg::OnSave);
    connect(m_CommentCheck, &QCheckBox::clicked, this, &CCommandLine3Dlg::OnCommentCheck);
    connect(m_SaveFolderCheck, &QCheckBox::clicked, this, &CCommandLine3Dlg::OnSaveFolderCheck);
    connect(m_Export, &QCheckBox::clicked, this, &CCommandLine3Dlg::OnExport);
    // m_Comment follows the edit box on every change, typed or set by code, and GetCommandLinePart
    // reads the member.
    connect(m_CommentEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_Comment = text; });
}

bool CCommandLine3Dlg::HasOutput() const {
    return m_Save->isChecked() || m_Export->isChecked();
}

QString CCommandLine3Dlg::GetCommandLinePart() const {
    // The ticks are passed as they stand. The boxes under m_Save keep theirs while it is off, so
    // the comment and save folder flags can be true here with the save flag false.
    return OutputCommandLinePart(m_Save->isChecked(), m_CommentCheck->isChecked(), m_Comment,
                                 m_SaveFolderCheck->isChecked(), m_SaveFolder, m_Export->isChecked(),
                                 m_ExportFolder);
}

// The edit box and the folder label need two ticks, m_Save and their own. Unticking m_Save only
// disables the controls below it, so ticking it again restores the earlier choices.
void CCommandLine3Dlg::OnSave() {
    const bool on = m_Save->isChecked();
    m_CommentCheck->setEnabled(on);
    m_SaveFolderCheck->setEnabled(on);
    m_CommentEdit->setEnabled(on && m_CommentCheck->isChecked());
    m_SaveFolderLabel->setEnabled(on && m_SaveFolderCheck->isChecked());
    SendWindowMessage(m_Wizard, UWM_WIZARD_OUTPUT_CHANGED);
}

// m_Save need not be tested: this box can be clicked only while m_Save has enabled it. Unticking
// leaves the comment text in place.
void CCommandLine3Dlg::OnCommentCheck() {
    m_CommentEdit->setEnabled(m_CommentCheck->isChecked());
}

// Each ticking opens the picker. Cancelling it falls back on the folder chosen before; if there is
// none, the tick is taken back, so the box does not stay ticked without a folder. Unticking keeps
// m_SaveFolder for the next time.
void CCommandLine3Dlg::OnSaveFolderCheck() {
    if (m_SaveFolderCheck->isChecked()) {
        CBrowseFolderDialog picker(this, LoadResString(341)); // "保存先"
        if (picker.DoModal(m_SaveFolder) == IDOK)
            m_SaveFolder = picker.GetResultPath();
        if (m_SaveFolder.isEmpty())
            m_SaveFolderCheck->setChecked(false);
    }
    // Asks the box again instead of assuming it is on, because the lines above may have unticked
    // it.
    m_SaveFolderLabel->setEnabled(m_SaveFolderCheck->isChecked());
    m_SaveFolderLabel->SetPath(m_SaveFolder);
    m_ExportFolderLabel->SetPath(m_ExportFolder);
}

// Follows the same rule as the save folder: a cancelled picker keeps an earlier folder, and
// without one the tick is withdrawn.
void CCommandLine3Dlg::OnExport() {
    if (m_Export->isChecked()) {
        CBrowseFolderDialog picker(this, LoadResString(168)); // "エクスポート先"
        if (picker.DoModal(m_ExportFolder) == IDOK)
            m_ExportFolder = picker.GetResultPath();
        if (m_ExportFolder.isEmpty())
            m_Export->setChecked(false);
        else
            m_ExportFolderLabel->setEnabled(true);
    } else {
        m_ExportFolderLabel->setEnabled(false);
    }
    m_SaveFolderLabel->SetPath(m_SaveFolder);
    m_ExportFolderLabel->SetPath(m_ExportFolder);
    // Sent last, after a possible withdrawal of the tick, so that a handler calling HasOutput gets
    // the final state. It goes out after a cancelled picker as well.
    SendWindowMessage(m_Wizard, UWM_WIZARD_OUTPUT_CHANGED);
}

// --- Step 3 ---

CCommandLine4Dlg::CCommandLine4Dlg(QWidget* wizard)
    : CCommandLinePage(wizard, QStringLiteral("除外フォルダ")) {
    // The whole page takes drops, not just the list.
    setAcceptDrops(true);
    m_Exclude = SetControlId(new QCheckBox(QStringLiteral("除外フォルダを指定する"), m_Frame), IDC_EXCLUDE);
    m_FromSettings =
        SetControlId(new QRadioButton(QStringLiteral("Velmorak本体の設定"), m_Frame), IDC_FROM_SETTINGS);
    m_ListedHere = SetControlId(new QRadioButton(QStringLiteral("ここで設定"), m_Frame), IDC_LISTED_HERE);
    m_List = SetControlId(new QTreeWidget(m_Frame), IDC_LIST);
    m_New = SetControlId(new QPushButton(QStringLiteral("新規"), m_Frame), IDC_NEW);
    m_Edit = SetControlId(new QPushButton(QStringLiteral("編集"), m_Frame), IDC_EDIT);
    m_Delete = SetControlId(new QPushButton(QStringLiteral("削除"), m_Frame), IDC_DELETE);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of these.
    for (QPushButton* b : {m_New, m_Edit, m_Delete})
        b->setAutoDefault(false);
    m_FromSettings->setEnabled(false);
    m_ListedHere->setEnabled(false);

    auto* layout = new QVBoxLayout(m_Frame);
    layout->addWidget(m_Exclude);
    layout->addLayout(Indented(m_FromSettings));
    layout->addLayout(Indented(m_ListedHere));
    auto* listRow = new QHBoxLayout;
    listRow->addSpacing(40);
    listRow->addWidget(m_List, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_New);
    buttons->addWidget(m_Edit);
    buttons->addWidget(m_Delete);
    buttons->addStretch();
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1);

    // The radio buttons depend on m_Exclude alone and are switched here; everything below them
    // also depends on which one is chosen, so that is left to UpdateControls.
    connect(m_Exclude, &QCheckBox::clicked, this, [this] {
        m_FromSettings->setEnabled(m_Exclude->isChecked());
        m_ListedHere->setEnabled(m_Exclude->isChecked());
        UpdateControls();
    });
    connect(m_FromSettings, &QRadioButton::clicked, this, &CCommandLine4Dlg::UpdateControls);
    connect(m_ListedHere, &QRadioButton::clicked, this, &CCommandLine4Dlg::UpdateControls);
    connect(m_List, &QTreeWidget::itemSelectionChanged, this, &CCommandLine4Dlg::UpdateControls);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &CCommandLine4Dlg::OnEdit);
    connect(m_New, &QPushButton::clicked, this, &CCommandLine4Dlg::OnNew);
    connect(m_Edit, &QPushButton::clicked, this, &CCommandLine4Dlg::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CCommandLine4Dlg::OnDelete);
    // Nothing is ticked yet, so this first call disables the list and its three buttons.
    UpdateControls();
}

void CCommandLine4Dlg::PrepareList() {
    // Puts the choice back on the program's settings, so calling this again later would discard a
    // choice of the list on this page.
    m_FromSettings->setChecked(true);
    m_List->setColumnCount(1);
    m_List->setHeaderLabels({LoadResString(240)}); // "除外フォルダ"
    m_List->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_List->setColumnWidth(0, 265);
    m_List->setRootIsDecorated(false);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setMouseTracking(true); // info tips: the whole folder when it is cut off
    // Without a main window, as when the wizard runs on its own, the list keeps its present font.
    if (QWidget* main = AfxGetMainWnd())
        SendWindowMessage(main, UWM_SET_LIST_FONT, 0, ToLParam<QWidget>(m_List));
}

// The one place that enables the list and its buttons, called after every change of a tick, radio
// button or selection. Adding needs the list to be in use; editing and deleting also need a
// selected row. Disabling leaves the entries in place.
void CCommandLine4Dlg::UpdateControls() {
    const bool here = m_Exclude->isChecked() && m_ListedHere->isChecked();
    const bool selected = here && !m_List->selectedItems().isEmpty();
    m_List->setEnabled(here);
    m_New->setEnabled(here);
    m_Edit->setEnabled(selected);
    m_Delete->setEnabled(selected);
}

// Two spellings that differ only in trailing slashes share a key: "/data/" and "/data" both give
// "/data". Case counts.
QString CCommandLine4Dlg::KeyOf(const QString& folder) {
    return WithoutTrailingSlashes(folder);
}

// Reads the rows from top to bottom, so the command line names the folders in the order shown.
QStringList CCommandLine4Dlg::Folders() const {
    QStringList folders;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        folders << m_List->topLevelItem(i)->text(0);
    return folders;
}

QString CCommandLine4Dlg::GetCommandLinePart() const {
    return ExclusionCommandLinePart(m_Exclude->isChecked(), m_ListedHere->isChecked(), Folders());
}

// Returns false and changes nothing when the key is already listed. The row shows the folder as
// given, the map is indexed by its key. A new row goes to the end and ";" is not looked for:
// callers do the sorting and the refusing.
bool CCommandLine4Dlg::AddFolder(const QString& folder) {
    const QString key = KeyOf(folder);
    if (m_Folders.contains(key))
        return false;
    m_Folders.insert(key, folder);
    auto* item = new QTreeWidgetItem(m_List, {folder});
    item->setData(0, kKeyRole, key);
    item->setToolTip(0, folder);
    return true;
}

// Takes the rows out, sorts the pointers and puts the same items back, so a pointer held by the
// caller stays valid. The selection does not survive being taken out; a caller that needs it must
// set it again, as OnEdit does.
void CCommandLine4Dlg::Sort() {
    m_List->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    // Between this loop and addTopLevelItems the tree does not own the items, so an early exit
    // there would leak them.
    while (m_List->topLevelItemCount() > 0)
        items << m_List->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CProExcludePage::CompareItems(a->data(0, kKeyRole).toString(),
                                             b->data(0, kKeyRole).toString()) < 0;
    });
    m_List->addTopLevelItems(items);
    m_List->setUpdatesEnabled(true);
}

bool CCommandLine4Dlg::RefuseUncarried(const QStringList& folders) {
    // The command line's list is split at every ";", with no escape: such a
    // folder would arrive in pieces and exclude nothing.
    QStringList refused;
    for (const QString& folder : folders)
        if (folder.contains(u';'))
            refused << folder;
    // An empty result shows no box and returns false, which callers read as "go on". Otherwise one
    // box lists all refused folders, one per line.
    if (refused.isEmpty())
        return false;
    AfxMessageBox(LoadResString(IDS_SEMICOLON_FOLDER, {refused.join(u'\n')}), MB_OK | MB_ICONEXCLAMATION,
                  this);
    return true;
}

void CCommandLine4Dlg::OnNew() {
    CExcludeEditDlg dlg(this);
    // The order matters: the folder is examined only after the dialog was accepted, so a cancel
    // brings up no warning.
    if (dlg.exec() != QDialog::Accepted || RefuseUncarried({dlg.m_Folder}))
        return;
    if (!AddFolder(dlg.m_Folder)) {
        AfxMessageBox(IDS_SAME_FOLDER_LISTED, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    Sort();
}

void CCommandLine4Dlg::OnEdit() {
    QTreeWidgetItem* item = m_List->currentItem();
    // The current item can be unselected, and the edit button goes by the selection, so both are
    // tested.
    if (!item || !item->isSelected())
        return;
    CExcludeEditDlg dlg(this);
    dlg.m_Folder = item->text(0);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString oldKey = item->data(0, kKeyRole).toString();
    const QString key = KeyOf(dlg.m_Folder);
    if (key == oldKey || RefuseUncarried({dlg.m_Folder}))
        return; // only the trailing "/" differs: nothing to take
    // Tested before anything is changed, so a refusal leaves the old entry whole in both the tree
    // and the map.
    if (m_Folders.contains(key)) {
        AfxMessageBox(IDS_SAME_FOLDER_LISTED, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    // The map entry, the row's text and its stored key are replaced together; a stale key would
    // make a later edit or delete miss the map entry.
    m_Folders.remove(oldKey);
    m_Folders.insert(key, dlg.m_Folder);
    item->setText(0, dlg.m_Folder);
    item->setToolTip(0, dlg.m_Folder);
    item->setData(0, kKeyRole, key);
    Sort();
    // Sorting has dropped the selection; the edited row is selected again at its new place.
    m_List->setCurrentItem(item);
}

void CCommandLine4Dlg::OnDelete() {
    QTreeWidgetItem* item = m_List->currentItem();
    if (!item || !item->isSelected())
        return;
    // Row and key are both read before the item is deleted.
    const int row = m_List->indexOfTopLevelItem(item);
    m_Folders.remove(item->data(0, kKeyRole).toString());
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete item;
    const int count = m_List->topLevelItemCount();
    if (count > 0) {
        // The row that moves up gets selected, or the new last one: deleting row 2 of 3 leaves 2
        // rows, and min(2, 1) selects row 1.
        QTreeWidgetItem* next = m_List->topLevelItem(std::min(row, count - 1));
        m_List->setCurrentItem(next);
        m_List->scrollToItem(next);
    }
    UpdateControls();
}

void CCommandLine4Dlg::AddDroppedPaths(const QStringList& paths) {
    // Gathered by key first: a later duplicate replaces an earlier one.
    QMap<QString, QString> taken;
    // Remembers the keys in the order dropped, since a QMap iterates in key order.
    QStringList order;
    for (const QString& dropped : paths) {
        const QString path = WithoutTrailingSlashes(GetLongPath(dropped));
        if (path.isEmpty() || path == QStringLiteral("/"))
            continue; // the whole file system is no folder to leave out
        int isFile = 0;
        QString folder;
        // A dropped file stands for the folder it lies in: "/home/a.txt" has its last slash at 5
        // and gives "/home". For "/a.txt" the slash is at 0 and the minimum of 1 yields "/", which
        // the next test skips. A path that is neither leaves folder empty and is skipped too.
        if (FolderExists(path, &isFile))
            folder = path;
        else if (isFile)
            folder = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1));
        if (folder.isEmpty() || folder == QStringLiteral("/"))
            continue;
        const QString key = KeyOf(folder);
        if (!taken.contains(key))
            order << key;
        taken.insert(key, folder);
    }
    QStringList uncarried;
    for (const QString& key : order) {
        // Folders with ";" are set aside so that they do not hold up the others. AddFolder's
        // result is ignored: a dropped folder that is already listed passes without a message.
        if (taken.value(key).contains(u';'))
            uncarried << taken.value(key);
        else
            AddFolder(taken.value(key));
    }
    Sort();
    UpdateControls();
    // The warning comes last, when the accepted folders are already listed and sorted behind it.
    RefuseUncarried(uncarried);
}

void CCommandLine4Dlg::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without URLs, such as plain text, is not accepted here.
    if (event->mimeData() && event->mimeData()->hasUrls())
        AcceptDropAsCopy(event);
}

void CCommandLine4Dlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (const QString path = DroppedPath(url); !path.isEmpty())
            paths << path;
    if (AcceptDropAsCopy(event))
        AddDroppedPaths(paths);
}

// --- Step 4 ---

CCommandLine5Dlg::CCommandLine5Dlg(QWidget* wizard) : CCommandLinePage(wizard, QStringLiteral("オプション")) {
    m_Parallel = SetControlId(new QCheckBox(QStringLiteral("並列処理（CPUが高負荷になります）"), m_Frame),
                              IDC_PARALLEL);
    m_Links = SetControlId(
        new QCheckBox(QStringLiteral("シンボリックリンク、マウントポイントはサイズ0として取得する"), m_Frame),
        IDC_LINKS);
    m_Owner = SetControlId(new QCheckBox(QStringLiteral("所有者を取得する"), m_Frame), IDC_OWNER);
    m_NoEmpty = SetControlId(new QCheckBox(QStringLiteral("空フォルダを取得しない"), m_Frame), IDC_NO_EMPTY);
    m_Levels = SetControlId(new QSpinBox(m_Frame), IDC_LEVELS);
    m_Levels->setAlignment(Qt::AlignRight);
    m_Levels->setGroupSeparatorShown(false);
    // 0 is part of the range because it stands for all levels.
    m_Levels->setRange(0, 9999);
    m_Summary = SetControlId(new QCheckBox(QStringLiteral("指定階層数以下のサマリーは取得する"), m_Frame),
                             IDC_SUMMARY);
    // Matches the starting value 0: with no level limit there is nothing below it to sum up.
    m_Summary->setEnabled(false);

    auto* layout = new QVBoxLayout(m_Frame);
    for (QCheckBox* c : {m_Parallel, m_Links, m_Owner, m_NoEmpty})
        layout->addWidget(c);
    layout->addSpacing(8);
    auto* levels = new QHBoxLayout;
    levels->addWidget(new QLabel(QStringLiteral("解析階層数"), m_Frame));
    levels->addWidget(m_Levels);
    levels->addWidget(Note(QStringLiteral("「0」で全階層を解析する"), m_Frame));
    levels->addStretch();
    layout->addLayout(levels);
    layout->addLayout(Indented(m_Summary));
    layout->addStretch();
    connect(m_Levels, &QSpinBox::valueChanged, this, &CCommandLine5Dlg::OnLevelsChanged);
}

void CCommandLine5Dlg::OnLevelsChanged() {
    // Until m_Initialized is set, a change of the value leaves m_Summary alone; valueChanged also
    // fires when code sets the number. Returning to 0 disables the box but keeps its tick.
    if (m_Initialized)
        m_Summary->setEnabled(m_Levels->value() != 0);
}

QString CCommandLine5Dlg::GetCommandLinePart() const {
    // Because of that kept tick, the summary flag can be true here while the level is 0.
    return OptionCommandLinePart(m_Levels->value(), m_Summary->isChecked(), m_Parallel->isChecked(),
                                 m_Links->isChecked(), m_Owner->isChecked(), m_NoEmpty->isChecked());
}

// --- Step 5 ---

CCommandLine6Dlg::CCommandLine6Dlg(QWidget* wizard)
    : CCommandLinePage(wizard, QStringLiteral("コマンドライン")) {
    m_Edit = SetControlId(new QPlainTextEdit(m_Frame), IDC_COMMAND_LINE);
    // Read-only still lets the user select the text and copy part of it.
    m_Edit->setReadOnly(true);
    auto* layout = new QVBoxLayout(m_Frame);
    layout->addWidget(m_Edit);
}

void CCommandLine6Dlg::SetCommandLine(const QString& text) {
    // Keeps the line exactly as given beside the copy in the edit box; each call replaces both.
    m_CommandLine = text;
    m_Edit->setPlainText(text);
}
