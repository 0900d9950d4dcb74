#include "DlgLayout.h"

#include <QEvent>
#include <QLayout>
#include <QObject>
#include <QWidget>

namespace {

// Calls Resize() after every resize of the dialog.
class ResizeFilter : public QObject {
public:
    explicit ResizeFilter(CDlgLayout* layout) : m_Layout(layout) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            m_Layout->Resize();
        return false;
    }

private:
    CDlgLayout* m_Layout;
};

// One axis of the anchor rules. near/far: the control's initial edges; delta:
// how much the dialog grew; ratio: its new size over its initial size.
void Follow(int flags, int nearEdge, int farEdge, int delta, double ratio, int* outNear, int* outFar) {
    int n;
    if (flags & CDlgLayout::ANCHOR_KEEP_NEAR)
        n = nearEdge;
    else if ((flags & CDlgLayout::ANCHOR_KEEP_SIZE) && (flags & CDlgLayout::ANCHOR_FOLLOW_FAR))
        n = nearEdge + delta;
    else
        n = static_cast<int>(nearEdge * ratio);
    int f;
    if (flags & CDlgLayout::ANCHOR_FOLLOW_FAR)
        f = farEdge + delta;
    else if (flags & CDlgLayout::ANCHOR_KEEP_SIZE)
        f = n + (farEdge - nearEdge);
    else
        f = static_cast<int>(farEdge * ratio);
    *outNear = n;
    *outFar = f;
}

} // namespace

CDlgLayout::CDlgLayout() = default;

CDlgLayout::~CDlgLayout() {
    if (m_Dialog && m_Filter)
        m_Dialog->removeEventFilter(m_Filter.get());
}

void CDlgLayout::Init(QWidget* dialog, bool autoResize) {
    if (m_Dialog && m_Filter)
        m_Dialog->removeEventFilter(m_Filter.get());
    m_Filter.reset();
    m_Items.clear();
    m_Dialog = dialog;
    if (!dialog)
        return;
    // A laid-out dialog that was never given a size takes the one its layout
    // asks for; one without a layout has the size its builder gave it.
    if (QLayout* layout = dialog->layout(); layout && !dialog->testAttribute(Qt::WA_Resized)) {
        layout->activate();
        dialog->resize(dialog->sizeHint().expandedTo(dialog->minimumSizeHint()));
    }
    m_Initial = dialog->size();
    dialog->setMinimumSize(m_Initial);
    if (!dialog->layout())
        for (QObject* child : dialog->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isWindow())
                continue;
            const QRect g = w->geometry();
            m_Items.push_back({g, w, 0, 0});
        }
    if (autoResize) {
        m_Filter = std::make_unique<ResizeFilter>(this);
        dialog->installEventFilter(m_Filter.get());
    }
}

void CDlgLayout::SetAnchor(QWidget* control, int horizontal, int vertical) {
    if (!control)
        return;
    for (Item& item : m_Items)
        if (item.control == control) {
            item.horizontal = horizontal;
            item.vertical = vertical;
            return;
        }
}

void CDlgLayout::SetAnchor(int controlId, int horizontal, int vertical) {
    if (!m_Dialog)
        return;
    const QString name = QStringLiteral("id%1").arg(controlId);
    for (Item& item : m_Items)
        if (item.control && item.control->objectName() == name) {
            item.horizontal = horizontal;
            item.vertical = vertical;
            return;
        }
}

void CDlgLayout::Resize() {
    if (!m_Dialog || m_Initial.isEmpty())
        return;
    const QSize now = m_Dialog->size();
    const double wr = static_cast<double>(now.width()) / m_Initial.width();
    const double hr = static_cast<double>(now.height()) / m_Initial.height();
    const int dw = now.width() - m_Initial.width();
    const int dh = now.height() - m_Initial.height();
    for (const Item& item : m_Items) {
        if (!item.control)
            continue;
        // Rectangles as the templates had them: the right and bottom edges lie
        // just outside the control.
        const QRect& r = item.rect;
        int left, right, top, bottom;
        Follow(item.horizontal, r.left(), r.left() + r.width(), dw, wr, &left, &right);
        Follow(item.vertical, r.top(), r.top() + r.height(), dh, hr, &top, &bottom);
        item.control->setGeometry(left, top, right - left, bottom - top);
    }
}

void CDlgLayout::RestoreSize(int savedWidth, int savedHeight) {
    if (!m_Dialog)
        return;
    const QSize size(qMax(m_Initial.width(), savedWidth), qMax(m_Initial.height(), savedHeight));
    m_Dialog->resize(size);
}
