#include "app/FolderStatusBar.h"

#include "res/StringTable.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {

// The room a framed QLabel keeps around its text: its frame and margin on
// both sides, and the indent it puts before the text (half an "x" of its
// font when none is set), given again after the text so that it stands in
// the middle of its pane.
int PaneChrome(const QLabel* label) {
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0
                     ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin()
                     : 0;
    return 2 * (label->frameWidth() + label->margin() + std::max(indent, 0));
}

int TextWidthIn(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
}

} // namespace

CFolderStatusBar::CFolderStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

bool CFolderStatusBar::eventFilter(QObject* watched, QEvent* event) {
    // A pane got another font (the bar's, the desktop's or the application's
    // changed): it takes the width of its text in that font.
    if (event->type() == QEvent::FontChange)
        for (int i = 0; i < GetCount(); ++i)
            if (const PaneInfo& p = m_Panes[size_t(i)]; p.label == watched && !(p.style & SBPS_STRETCH))
                SetPaneInfo(i, p.id, p.style, TextWidthIn(p.label->font(), p.label->text()));
    return QStatusBar::eventFilter(watched, event);
}

bool CFolderStatusBar::SetIndicators(const std::vector<unsigned>& ids) {
    if (ids.empty())
        return false;
    for (PaneInfo& p : m_Panes) {
        removeWidget(p.label);
        delete p.label;
    }
    m_Panes.clear();
    for (unsigned id : ids) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
        const int index = static_cast<int>(m_Panes.size());
        m_Panes.push_back({id, SBPS_NORMAL, 0, label});
        addWidget(label, id == 0 && index == 0 ? 1 : 0);
        const QString text = id ? LoadResString(id) : QString();
        if (index == 0 && id == 0)
            SetPaneInfo(index, id, SBPS_STRETCH, 0);
        else
            SetPaneInfo(index, id, SBPS_NORMAL, TextWidth(text));
        SetPaneText(index, text);
    }
    return true;
}

int CFolderStatusBar::CommandToIndex(unsigned id) const {
    for (size_t i = 0; i < m_Panes.size(); ++i)
        if (m_Panes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

unsigned CFolderStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_Panes[size_t(index)].id : 0;
}

std::vector<unsigned> CFolderStatusBar::GetIndicators() const {
    std::vector<unsigned> ids;
    for (const PaneInfo& p : m_Panes)
        ids.push_back(p.id);
    return ids;
}

QString CFolderStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_Panes[size_t(index)].label->text() : QString();
}

void CFolderStatusBar::SetPaneText(int index, const QString& text) {
    if (index >= 0 && index < GetCount())
        m_Panes[size_t(index)].label->setText(text);
}

void CFolderStatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width) {
    if (index < 0 || index >= GetCount())
        return;
    PaneInfo& p = m_Panes[size_t(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    if (style & SBPS_STRETCH) {
        p.label->setMinimumWidth(0);
        p.label->setMaximumWidth(QWIDGETSIZE_MAX);
        p.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    } else {
        p.label->setFixedWidth(width + PaneChrome(p.label));
    }
}

int CFolderStatusBar::GetPaneWidth(int index) const {
    return index >= 0 && index < GetCount() ? m_Panes[size_t(index)].width : 0;
}

int CFolderStatusBar::TextWidth(const QString& text) const {
    // In the font the panes draw with: a desktop may give labels a font of
    // their own, other than the status bar's.
    return TextWidthIn(m_Panes.empty() ? font() : m_Panes.front().label->font(), text);
}

QLabel* CFolderStatusBar::Pane(int index) const {
    return index >= 0 && index < GetCount() ? m_Panes[size_t(index)].label : nullptr;
}
