/*
 * Lays out a status bar as a stretching message pane 0 followed by one framed pane per string id,
 * each kept as wide as its text.
 */
#include "views/InfoStatusBar.h"

#include "res/StringTable.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
// Room for the pane's frame and a little air on both sides of the text.
constexpr int kPanePadding = 8;
} // namespace

CInfoStatusBar::CInfoStatusBar(QWidget* parent) : QStatusBar(parent) {}

void CInfoStatusBar::SetIndicators(const std::vector<unsigned>& ids) {
    // removeWidget only hides a label and leaves it allocated, hence the delete.
    for (QLabel* label : m_Panes) {
        removeWidget(label);
        delete label;
    }
    m_Panes.clear();
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("pane0"));
    // Ignoring the text's width keeps a long prompt from forcing the window wider; the stretch of
    // 1 gives this pane the leftover room.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(message, 1);
    m_Panes.push_back(message);
    for (unsigned id : ids) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        addWidget(label);
        m_Panes.push_back(label);
        // The label must be in m_Panes already, because it is looked up by index.
        SetPaneTextFit(GetCount() - 1, LoadResString(id));
    }
}

QString CInfoStatusBar::GetPaneText(int index) const {
    const QLabel* pane = Pane(index);
    return pane ? pane->text() : QString();
}

void CInfoStatusBar::SetPaneTextFit(int index, const QString& text) {
    QLabel* pane = Pane(index);
    if (!pane)
        return;
    pane->setText(text);
    // A text 50 pixels wide gives a pane of 58. Pane 0 is left out, as a fixed width would stop it
    // stretching.
    if (index > 0)
        pane->setFixedWidth(QFontMetrics(pane->font()).horizontalAdvance(text) + kPanePadding);
}

// Null for an index out of range, which the callers turn into an empty text or no action.
QLabel* CInfoStatusBar::Pane(int index) const {
    return index >= 0 && index < GetCount() ? m_Panes[size_t(index)] : nullptr;
}
