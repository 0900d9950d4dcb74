/*
 * Asks whether folders or files are exported and how many levels deep. Two global values carry the
 * choice: OnInitDialog copies them into the controls and accept writes them back. Cancelling goes
 * through reject and leaves them alone, so the next dialog shows the last confirmed choice.
 */
#include "export/ui/FolderFileDlg.h"

#include "framework/DialogControls.h"
#include "framework/MessageBox.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The first dialog opens with folders chosen.
int g_TextExportFolderMode = 1;
// Starts at 0, all levels.
int g_TextExportLevels = 0;

namespace {

QString IdName(int id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace

CFolderFile::CFolderFile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("テキストエクスポート"));
    SetFixedDialogFrame(this);
    // Both radio buttons have the dialog as parent, which makes them one exclusive group: checking
    // one clears the other.
    m_Folders = new QRadioButton(QStringLiteral("フォルダ情報"), this);
    m_Folders->setObjectName(IdName(IDC_FOLDERS));
    m_Files = new QRadioButton(QStringLiteral("ファイル情報"), this);
    m_Files->setObjectName(IdName(IDC_FILES));

    auto* group = new QGroupBox(QStringLiteral("エクスポートする階層数"), this);
    m_LevelsSpin = new QSpinBox(group);
    m_LevelsSpin->setObjectName(IdName(IDC_LEVELS_SPIN));
    m_LevelsSpin->setRange(0, 9999); // at most four digits, no grouping
    m_LevelsSpin->setAlignment(Qt::AlignRight);
    m_LevelsSpin->setGroupSeparatorShown(false);
    // The spin box's inner line edit gets an id name of its own, so the field can be found
    // separately from the spin box.
    if (auto* edit = m_LevelsSpin->findChild<QLineEdit*>())
        edit->setObjectName(IdName(IDC_LEVELS));
    auto* hint = new QLabel(QStringLiteral("「0」で全階層を対象"), group);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(m_LevelsSpin);
    groupLayout->addWidget(hint);
    groupLayout->addStretch();

    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(IdName(IDOK));
    ok->setDefault(true);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(IdName(IDCANCEL));
    connect(box, &QDialogButtonBox::accepted, this, &CFolderFile::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CFolderFile::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Folders);
    layout->addWidget(m_Files);
    layout->addWidget(group);
    layout->addWidget(box);
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Loads the controls on every run, so a dialog object used again drops edits that were cancelled
// before.
int CFolderFile::exec() {
    OnInitDialog();
    return QDialog::exec();
}

bool CFolderFile::OnInitDialog() {
    (g_TextExportFolderMode ? m_Folders : m_Files)->setChecked(true);
    // setValue keeps the number within 0 to 9999, and the text below is taken from the spin box,
    // so it shows the value after that limit.
    m_LevelsSpin->setValue(g_TextExportLevels);
    m_LevelsText = QString::number(m_LevelsSpin->value());
    return true;
}

// Commits the typed text first, since the value read below must match what the field shows. Both
// globals are set before the base class closes the dialog, so they are ready when exec returns.
void CFolderFile::accept() {
    m_LevelsSpin->interpretText(); // a number typed but not yet taken
    g_TextExportFolderMode = m_Folders->isChecked() ? 1 : 0;
    g_TextExportLevels = m_LevelsSpin->value();
    m_LevelsText = m_LevelsSpin->text();
    QDialog::accept();
}
