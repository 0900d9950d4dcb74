/*
 * Shows one version's number, date, size and notes in a text browser, with a reversed spin box to
 * step through past versions. The caller sets m_pCheck after construction, so filling waits for
 * the first show, where OnInitDialog shows entry 0 and gives the spin its range. From then on a
 * spin change calls ShowEntry, which rebuilds the document and, when called directly, moves the
 * spin to match. The dialog's size goes back to the settings in done.
 */
#include "options/VersionUpDlg.h"

#include "framework/DesktopOpen.h"
#include "framework/DialogControls.h"
#include "framework/DialogUnits.h"
#include "framework/DlgLayout.h"
#include "framework/IconRes.h"
#include "framework/MessageBox.h"
#include "model/IniData.h"
#include "options/VerCheck.h"
#include "res/StringTable.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSizeGrip>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextList>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIconVersionCheck = 408;
constexpr unsigned IDS_NEWEST = 307;     // "最新"
constexpr unsigned IDS_STEPS_BACK = 308; // "%d個前"
constexpr int kTemplateWidth = 313, kTemplateHeight = 227;
// A twip is 1/1440 inch: 100 * 96 / 1440 is 6.67, rounded to 7 pixels.
constexpr int kIndent = 7; // 100 twips at 96 dpi, both sides of every paragraph
const QColor kPastBackground(192, 192, 192);

// A host is required besides the scheme, so a bare "http:" is refused as well as a file address.
bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Appends text to the cursor's block with every http or https address in it
// as a link; nothing else becomes one.
void InsertLinked(QTextCursor& cursor, const QString& text) {
    // An address runs up to white space, an angle bracket, a quote or the ideographic space
    // U+3000. Other punctuation directly after it becomes part of the link.
    static const QRegularExpression address(QStringLiteral("https?://[^\\s<>\"'\\x{3000}]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Passed with every plain piece: without it, text inserted after a link would take over the
    // link's format.
    const QTextCharFormat plain;
    qsizetype from = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        cursor.insertText(text.mid(from, m.capturedStart() - from), plain);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(m.captured());
        link.setForeground(QColor(0, 0, 255));
        link.setFontUnderline(true);
        cursor.insertText(m.captured(), link);
        from = m.capturedEnd();
    }
    // The rest after the last address, or the whole text when there was none.
    cursor.insertText(text.mid(from), plain);
}

} // namespace

// The up-down control with its buddy edit: the value is the number of
// versions back from the newest, and the up arrow moves toward the newest.
class CHistorySpin : public QSpinBox {
public:
    // The range stays 0 to 0, with both arrows off, until OnInitDialog knows how many past
    // versions there are.
    explicit CHistorySpin(QWidget* parent) : QSpinBox(parent) {
        SetControlId(lineEdit(), CVersionUpDlg::IDC_POSITION);
        lineEdit()->setReadOnly(true);
        setRange(0, 0);
    }

    // The up arrow asks for +1 and gets -1: from 3 versions back it goes to 2, nearer the newest.
    void stepBy(int steps) override { QSpinBox::stepBy(-steps); }

protected:
    QString textFromValue(int value) const override {
        return value == 0
                   ? LoadResString(IDS_NEWEST)
                   : LoadResString(IDS_STEPS_BACK).replace(QStringLiteral("%d"), QString::number(value));
    }
    // The text is never parsed: the edit is read-only, and returning the current value keeps the
    // label from changing it.
    int valueFromText(const QString&) const override { return value(); }
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    // Swapped to match stepBy: up lowers the value, so it needs room above the minimum. With three
    // past versions, 0 allows only down, 3 only up, and 1 or 2 both.
    StepEnabled stepEnabled() const override {
        StepEnabled e = StepNone;
        if (value() > minimum())
            e |= StepUpEnabled;
        if (value() < maximum())
            e |= StepDownEnabled;
        return e;
    }
};

CVersionUpDlg::CVersionUpDlg(QWidget* parent, CIniData* settings)
    : QDialog(parent ? parent : AfxGetMainWnd()), m_pSettings(settings ? settings : GetIniData()),
      m_Layout(std::make_unique<CDlgLayout>()), m_RichEdit(SetControlId(new QTextBrowser(this), IDC_NOTES)),
      m_Spin(new CHistorySpin(this)) {
    SetControlId(m_Spin, IDC_SPIN);
    setWindowTitle(QStringLiteral("アップデート情報"));
    setWindowIcon(LoadIconRes(kIconVersionCheck));
    // The browser must not follow links by itself; a click then arrives only as anchorClicked,
    // where OnLinkClicked checks the address.
    m_RichEdit->setOpenLinks(false);
    m_RichEdit->setOpenExternalLinks(false);
    m_RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    m_RichEdit->document()->setDefaultFont(font);

    auto* ok = SetControlId(new QPushButton(QStringLiteral("OK"), this), IDOK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CVersionUpDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SetControlId(new QLabel(QStringLiteral("更新内容"), this), IDC_TITLE));
    layout->addWidget(m_RichEdit, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ok);
    bottom->addStretch(1);
    bottom->addWidget(SetControlId(new QLabel(QStringLiteral("過去の更新内容"), this), IDC_PAST));
    // Wide enough for a three-digit count, with 40 pixels more for what surrounds the text.
    m_Spin->setMinimumWidth(QFontMetrics(m_Spin->font()).horizontalAdvance(QStringLiteral("000個前")) + 40);
    bottom->addWidget(m_Spin);
    layout->addLayout(bottom);
    setSizeGripEnabled(true);
    // The grip exists only once setSizeGripEnabled has made it, so the lookup comes after.
    if (auto* grip = findChild<QSizeGrip*>())
        SetControlId(grip, IDC_SIZE_GRIP);

    connect(m_RichEdit, &QTextBrowser::anchorClicked, this, &CVersionUpDlg::OnLinkClicked);
    connect(m_Spin, &QSpinBox::valueChanged, this, &CVersionUpDlg::ShowEntry);
}

CVersionUpDlg::~CVersionUpDlg() = default;

void CVersionUpDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !m_Started) {
        m_Started = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CVersionUpDlg::OnInitDialog() {
    // The template size is in dialog units; it is enlarged where the layout needs more room than
    // that.
    resize(DialogUnitsToPixels(this, kTemplateWidth, kTemplateHeight).expandedTo(minimumSizeHint()));
    m_Layout->Init(this);
    if (m_pSettings)
        m_Layout->RestoreSize(m_pSettings->m_VersionUpDlgWidth, m_pSettings->m_VersionUpDlgHeight);
    if (!m_pCheck)
        return;
    // Called directly, because the spin already stands at 0 and setting it to 0 again would emit
    // no valueChanged.
    ShowEntry(0);
    const int past = int(m_pCheck->m_HistoryKeys.size());
    // Blocks valueChanged during the set-up, so that a change of range or value does not fill the
    // document again.
    const QSignalBlocker quiet(m_Spin);
    m_Spin->setRange(0, past);
    m_Spin->setValue(0);
    m_Spin->setEnabled(past > 0);
}

int CVersionUpDlg::Position() const {
    return m_Spin->value();
}

void CVersionUpDlg::ShowEntry(int index) {
    if (!m_pCheck || index < 0)
        return;
    QString version, date, size;
    QStringList notes;
    if (index == 0) {
        version = m_pCheck->GetVersionText();
        date = m_pCheck->GetDate();
        size = m_pCheck->GetSizeText();
        notes = m_pCheck->m_Notes;
    } else {
        // Index 1 is m_HistoryKeys[0]. With three keys, 3 is the last index accepted; 4 returns
        // here, before the document is touched, so the entry on show stays.
        if (index > m_pCheck->m_HistoryKeys.size())
            return;
        const CVerHistory* past = m_pCheck->FindHistory(m_pCheck->m_HistoryKeys[index - 1]);
        if (!past)
            return;
        version = past->GetVersionText();
        date = past->m_Date;
        size = past->GetSizeText();
        notes = past->m_Notes;
    }

    QTextDocument* doc = m_RichEdit->document();
    // A cleared document still has one empty block. The first line formats and fills that block;
    // inserting a new one would leave a blank line on top.
    doc->clear();
    QTextCursor cursor(doc);
    QTextBlockFormat paragraph;
    paragraph.setLeftMargin(kIndent);
    paragraph.setRightMargin(kIndent);
    cursor.setBlockFormat(paragraph);
    InsertLinked(cursor, QStringLiteral("【バージョン】") + version);
    cursor.insertBlock(paragraph);
    InsertLinked(cursor, QStringLiteral("【更  新  日】") + date);
    cursor.insertBlock(paragraph);
    InsertLinked(cursor, QStringLiteral("【サ  イ  ズ】") + size);
    // The notes as a bulleted list, then an empty last paragraph without a bullet.
    QTextList* list = nullptr;
    // Each note gets its own block. The first one creates the list and the later ones join it, so
    // that all share one list; without notes none is made.
    for (const QString& note : notes) {
        cursor.insertBlock(paragraph);
        if (!list) {
            QTextListFormat bullets;
            bullets.setStyle(QTextListFormat::ListDisc);
            bullets.setIndent(1);
            list = cursor.createList(bullets);
        } else {
            list->add(cursor.block());
        }
        InsertLinked(cursor, note);
    }
    cursor.insertBlock(paragraph);
    if (QTextList* last = cursor.currentList())
        last->remove(cursor.block());
    // Taking a block out of a list leaves the list's indent on the block, so the plain paragraph
    // format is set again.
    cursor.setBlockFormat(paragraph);

    QPalette palette = m_RichEdit->palette();
    // The normal colour comes from the dialog's palette, since the browser's own may still hold
    // the grey of a past version.
    palette.setColor(QPalette::Base, index == 0 ? this->palette().color(QPalette::Base) : kPastBackground);
    m_RichEdit->setPalette(palette);
    // Brings the view back to the top, wherever the previous entry was scrolled to.
    m_RichEdit->moveCursor(QTextCursor::Start);
    // The values differ when ShowEntry was called from outside rather than by the spin. The
    // blocker keeps setValue from calling ShowEntry again through valueChanged.
    if (m_Spin->value() != index) {
        const QSignalBlocker quiet(m_Spin);
        m_Spin->setValue(index);
    }
}

void CVersionUpDlg::OnLinkClicked(const QUrl& url) {
    // Only web addresses: a document from the network must not open files or
    // start other handlers on this machine.
    if (IsWebAddress(url))
        OpenWebPage(url, this);
}

// OK, Esc and the close box all end in done, so the size is stored whichever way the dialog
// closes.
void CVersionUpDlg::done(int result) {
    if (m_pSettings) {
        m_pSettings->m_VersionUpDlgWidth = width();
        m_pSettings->m_VersionUpDlgHeight = height();
    }
    QDialog::done(result);
}
