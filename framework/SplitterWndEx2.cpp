/*
 * Lays out panes in one direction and addresses them by row and column. SetInfo records a pane's
 * ideal size and marks it pending; ApplyIdeals turns the ideals into real sizes once the splitter
 * has an extent, on show, on resize, through RecalcLayout or when an outer splitter redraws. Until
 * then Info reports the ideal as the current size. Sizes are widths in a horizontal splitter and
 * heights in a vertical one.
 */
#include "SplitterWndEx2.h"

#include "CommandRouter.h"

#include <QApplication>
#include <QResizeEvent>

CSplitterWndEx2::CSplitterWndEx2(int rows, int cols, QWidget* parent)
    : QSplitter(rows > 1 ? Qt::Vertical : Qt::Horizontal, parent), m_Rows(qMax(1, rows)),
      m_Cols(qMax(1, cols)) {
    const int panes = m_Rows * m_Cols;
    // -1 means no ideal is set, so ApplyIdeals keeps the pane's size; 0 is a real ideal.
    m_Ideal.fill(-1, panes);
    m_Minimum.fill(0, panes);
    // Panes may be dragged (or set) down to nothing, as on a static splitter.
    setChildrenCollapsible(true);
    // Placeholders keep the pane indexes stable until the views arrive.
    for (int i = 0; i < panes; ++i) {
        auto* placeholder = new QWidget(this);
        placeholder->setObjectName(QStringLiteral("emptyPane"));
        addWidget(placeholder);
        // Only the last pane stretches, so it takes the change when the window is resized.
        setStretchFactor(i, i == panes - 1 ? 1 : 0);
    }
    connect(this, &QSplitter::splitterMoved, this, [this] { RedrawAllPanes(this); });
}

int CSplitterWndEx2::PaneIndex(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_Rows || col >= m_Cols)
        return -1;
    return m_Rows > 1 ? row : col;
}

// Returns the view that was replaced, now without a parent, so the caller has to take care of it.
// The result is null when a placeholder was replaced, w was already there, or the position or w is
// invalid.
QWidget* CSplitterWndEx2::SetPane(int row, int col, QWidget* w, const QSize& size) {
    const int index = PaneIndex(row, col);
    if (index < 0 || !w)
        return nullptr;
    QWidget* old = widget(index);
    if (old == w) {
        old = nullptr;
    } else {
        replaceWidget(index, w);
        if (old) {
            // replaceWidget leaves the old widget a child of the splitter, so it is hidden and
            // detached here.
            old->hide();
            old->setParent(nullptr);
            if (old->objectName() == QLatin1String("emptyPane")) {
                delete old;
                old = nullptr;
            }
        }
    }
    // The stretch factor is kept in the widget's own size policy, so a new widget needs it set
    // again.
    setStretchFactor(index, index == m_Rows * m_Cols - 1 ? 1 : 0);
    // Only the size along the splitter counts: 250 x 400 gives 250 when horizontal. With 0 the
    // earlier ideal stays.
    const int along = orientation() == Qt::Horizontal ? size.width() : size.height();
    if (along > 0)
        SetInfo(index, along, m_Minimum[index]);
    return old;
}

QWidget* CSplitterWndEx2::GetPane(int row, int col) const {
    const int index = PaneIndex(row, col);
    QWidget* w = index < 0 ? nullptr : widget(index);
    return w && w->objectName() != QLatin1String("emptyPane") ? w : nullptr;
}

void CSplitterWndEx2::Info(int index, int& current, int& minimum) const {
    current = 0;
    minimum = 0;
    if (index < 0)
        return;
    minimum = m_Minimum[index];
    const QList<int> s = sizes();
    // A size of 0 is believed only while the splitter is visible, where it means a collapsed pane;
    // in a hidden one the ideal is reported instead.
    const bool laidOut = !m_IdealPending && index < s.size() && (s[index] > 0 || isVisible());
    current = laidOut ? s[index] : qMax(0, m_Ideal[index]);
}

void CSplitterWndEx2::SetInfo(int index, int ideal, int minimum) {
    if (index < 0)
        return;
    m_Ideal[index] = ideal;
    m_Minimum[index] = qMax(0, minimum);
    if (QWidget* w = widget(index)) {
        if (orientation() == Qt::Horizontal)
            w->setMinimumWidth(m_Minimum[index]);
        else
            w->setMinimumHeight(m_Minimum[index]);
    }
    // The minimum takes effect on the widget at once, the ideal waits, so several calls can share
    // one layout.
    m_IdealPending = true;
}

void CSplitterWndEx2::GetColumnInfo(int col, int& current, int& minimum) const {
    // A vertical splitter has no column sizes; index -1 makes Info report 0 for both.
    Info(m_Rows > 1 ? -1 : PaneIndex(0, col), current, minimum);
}

void CSplitterWndEx2::GetRowInfo(int row, int& current, int& minimum) const {
    Info(m_Rows > 1 ? PaneIndex(row, 0) : -1, current, minimum);
}

void CSplitterWndEx2::SetColumnInfo(int col, int ideal, int minimum) {
    if (m_Rows == 1)
        SetInfo(PaneIndex(0, col), ideal, minimum);
}

void CSplitterWndEx2::SetRowInfo(int row, int ideal, int minimum) {
    if (m_Cols == 1)
        SetInfo(PaneIndex(row, 0), ideal, minimum);
}

void CSplitterWndEx2::ApplyIdeals() {
    const int total = orientation() == Qt::Horizontal ? width() : height();
    // Without an extent the ideals stay pending for a later call.
    if (!m_IdealPending || total <= 0)
        return;
    QList<int> s = sizes();
    const int panes = static_cast<int>(s.size());
    // The panes before the last take their ideal (or keep their size); the last
    // one gets what is left, as a static splitter does.
    int used = handleWidth() * (panes - 1);
    // Width 600, handles 5, three panes with ideals 200 and 150: used is 10 + 200 + 150 = 360 and
    // the last gets 240. An ideal set for the last pane is not used.
    for (int i = 0; i < panes - 1; ++i) {
        if (m_Ideal[i] >= 0)
            s[i] = m_Ideal[i];
        used += s[i];
    }
    s[panes - 1] = qMax(0, total - used);
    setSizes(s);
    // Cleared so that later resizes don't undo what the user has dragged.
    m_IdealPending = false;
}

void CSplitterWndEx2::RecalcLayout() {
    ApplyIdeals();
    RedrawAllPanes(this);
}

void CSplitterWndEx2::resizeEvent(QResizeEvent* e) {
    QSplitter::resizeEvent(e);
    ApplyIdeals();
    if (e->size().width() > 0 && e->size().height() > 0)
        RedrawAllPanes(this);
}

void CSplitterWndEx2::showEvent(QShowEvent* e) {
    QSplitter::showEvent(e);
    ApplyIdeals();
}

void CSplitterWndEx2::RedrawAllPanes(QSplitter* splitter) {
    if (!splitter)
        return;
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* pane = splitter->widget(i);
        if (!pane)
            continue;
        if (auto* nested = qobject_cast<QSplitter*>(pane)) {
            // A nested splitter may still hold pending ideals; they are applied before its panes
            // are redrawn.
            if (auto* ours = qobject_cast<CSplitterWndEx2*>(nested))
                ours->ApplyIdeals();
            RedrawAllPanes(nested);
        } else {
            // update only queues a paint, so repeated calls during a drag can merge into one.
            pane->update();
        }
    }
}

// The fallback is the application's focus widget, which may lie outside this splitter or be null.
QWidget* CSplitterWndEx2::GetActivePane() const {
    if (const CCommandRouter* router = CCommandRouter::ForWindow(this))
        if (QWidget* view = router->GetActiveView())
            return view;
    return QApplication::focusWidget();
}
