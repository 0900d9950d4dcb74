/*
 * Joins a line edit and a button into one control whose text lives in the line edit alone. A click
 * on the button reaches OnBrowse, which runs the folder picker or the open-file dialog according
 * to m_FolderMode and puts an accepted choice back through setText. Typed and picked text both end
 * in the edit's textChanged, which the control forwards as its own signal. The title, filter and
 * default extension are read at each click, so they may be set at any time before it.
 */
#include "framework/EditBrowse.h"

#include "framework/BrowseFolderDialog.h"
#include "framework/MessageBox.h"
#include "framework/QtJapanese.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

CEditBrowse::CEditBrowse(QWidget* parent)
    : QWidget(parent), m_Edit(new QLineEdit(this)), m_Button(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_Edit, 1);
    layout->addWidget(m_Button);
    m_Button->setObjectName(QStringLiteral("browse"));
    m_Button->hide();
    setFocusProxy(m_Edit);
    // The lambda makes a virtual call, so a subclass that overrides OnBrowse gets the click.
    connect(m_Button, &QToolButton::clicked, this, [this] { OnBrowse(); });
    connect(m_Edit, &QLineEdit::textChanged, this, &CEditBrowse::textChanged);
}

QString CEditBrowse::text() const {
    return m_Edit->text();
}

void CEditBrowse::setText(const QString& text) {
    m_Edit->setText(text);
}

void CEditBrowse::EnableBrowseButton(bool enable, const QString& label) {
    m_Button->setText(label);
    m_Button->setVisible(enable);
}

QString CEditBrowse::QtNameFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    // "Program File (*.exe)|*.exe|All (*.*)|*.*||" splits with two empty parts at the end; they
    // go, and the two pairs left give "Program File (*.exe);;All (*)".
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList out;
    // A description left without a pattern after it fails i + 1 < size and is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Qt takes the patterns from the last "(...)": give it ours, not the
        // description's own.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*"); // on Windows every name; here only names with a dot
        }
        out << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

void CEditBrowse::OnBrowse() {
    if (m_FolderMode) {
        CBrowseFolderDialog picker(this, m_BrowseTitle);
        picker.Reset();
        if (!text().isEmpty())
            picker.SetInitialPath(text());
        if (picker.Browse() == IDOK)
            setText(picker.GetResultPath());
        return;
    }
    QFileDialog dialog(this, m_BrowseTitle);
    dialog.setObjectName(QStringLiteral("BrowseFileDialog"));
    UseJapaneseFileViews(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!m_DefaultExt.isEmpty())
        dialog.setDefaultSuffix(m_DefaultExt);
    if (!m_Filter.isEmpty())
        dialog.setNameFilters(QtNameFilters(m_Filter).split(QStringLiteral(";;")));
    if (!text().isEmpty()) {
        // The text is taken as a file's path: the dialog opens in its parent directory with the
        // name preselected.
        const QFileInfo current(text());
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setText(dialog.selectedFiles().first());
}
