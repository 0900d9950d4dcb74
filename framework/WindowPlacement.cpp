/*
 * Turns a widget's window state and normal rectangle into a fixed-size byte record and back. For
 * saving, GetWindowPlacement reads the widget and ToBytes packs the result. For restoring,
 * FromBytes unpacks, SetWindowPlacement applies only the geometry, and the show command it returns
 * goes to ShowWindowCommand, which makes the window appear.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtEndian>

namespace {

constexpr int kSize = 44;

void Put(QByteArray& b, int offset, int value) {
    qToLittleEndian<qint32>(value, b.data() + offset);
}

int Get(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

} // namespace

QByteArray CWindowPlacement::ToBytes() const {
    QByteArray b(kSize, '\0');
    Put(b, 0, kSize);
    Put(b, 4, flags);
    Put(b, 8, showCmd);
    // Minimised and maximised positions: -1, -1 (let the desktop choose).
    for (int offset = 12; offset < 28; offset += 4)
        Put(b, offset, -1);
    Put(b, 28, normal.left());
    Put(b, 32, normal.top());
    // Left 100 and width 800 store 900, whereas QRect::right() would give 899.
    Put(b, 36, normal.left() + normal.width()); // right and bottom are exclusive
    Put(b, 40, normal.top() + normal.height());
    return b;
}

bool CWindowPlacement::FromBytes(const QByteArray& bytes, CWindowPlacement* out) {
    if (bytes.size() != kSize)
        return false;
    CWindowPlacement p;
    p.flags = Get(bytes, 4);
    p.showCmd = Get(bytes, 8);
    const int left = Get(bytes, 28), top = Get(bytes, 32), right = Get(bytes, 36), bottom = Get(bytes, 40);
    // An empty or inverted rectangle leaves normal null, so SetWindowPlacement then keeps the
    // window's current geometry.
    if (right > left && bottom > top)
        p.normal = QRect(left, top, right - left, bottom - top);
    *out = p;
    return true;
}

CWindowPlacement GetWindowPlacement(const QWidget* window) {
    CWindowPlacement p;
    const Qt::WindowStates state = window->windowState();
    // Qt can report both states at once, so minimised is tested first and the maximised state
    // survives in flags.
    if (state & Qt::WindowMinimized) {
        p.showCmd = SW_SHOWMINIMIZED;
        if (state & Qt::WindowMaximized)
            p.flags = WPF_RESTORETOMAXIMIZED;
    } else if (state & Qt::WindowMaximized) {
        p.showCmd = SW_SHOWMAXIMIZED;
    }
    p.normal = window->normalGeometry();
    if (!p.normal.isValid())
        p.normal = window->geometry();
    return p;
}

int SetWindowPlacement(QWidget* window, const CWindowPlacement& placement) {
    if (placement.normal.isValid()) {
        QRect r = placement.normal;
        bool onScreen = false;
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(r))
                onScreen = true;
        // Touching any screen is enough to stay put; otherwise only the position changes, not the
        // size. Without a primary screen the rectangle is used as it is.
        if (!onScreen)
            if (const QScreen* primary = QGuiApplication::primaryScreen())
                r.moveTopLeft(primary->availableGeometry().topLeft());
        window->setGeometry(r);
    }
    return placement.showCmd;
}

void ShowWindowCommand(QWidget* window, int showCmd) {
    switch (showCmd) {
    case SW_SHOWMAXIMIZED:
        window->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        window->showMinimized();
        break;
    // Any unlisted value, even a damaged one from a record, still yields a visible window.
    default:
        window->showNormal();
        break;
    }
}
