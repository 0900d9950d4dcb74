#pragma once
// Drops as a file manager sends them, for the QtTests of the drop targets:
// the source offers a copy, a move and a link and proposes the move (Shift
// held), and the drag enter, one drag move and the drop go to widget in the
// order the window system sends them. What comes back is what the source
// would be told. Header-only.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace dropdriver {

constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct DropAnswer {
    bool entered = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool moved = false;
    Qt::DropAction moveAction = Qt::IgnoreAction;
    bool dropped = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
    // Every step the widget took was taken as a copy.
    bool AllCopies() const {
        return (!entered || enterAction == Qt::CopyAction) && (!moved || moveAction == Qt::CopyAction) &&
               (!dropped || dropAction == Qt::CopyAction);
    }
};

// The drop at widget's centre; without a drag move when the enter was refused,
// as the window system does.
inline DropAnswer DropProposingMove(QWidget* widget, const QMimeData* mime,
                                    Qt::DropActions offered = kOffered) {
    const QPoint at = widget->rect().center();
    DropAnswer answer;
    QDragEnterEvent enter(at, offered, mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget, &enter);
    answer.entered = enter.isAccepted();
    answer.enterAction = enter.dropAction();
    if (answer.entered) {
        QDragMoveEvent move(at, offered, mime, Qt::LeftButton, Qt::ShiftModifier);
        move.setDropAction(enter.dropAction());
        QApplication::sendEvent(widget, &move);
        answer.moved = move.isAccepted();
        answer.moveAction = move.dropAction();
    }
    QDropEvent drop(QPointF(at), offered, mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget, &drop);
    answer.dropped = drop.isAccepted();
    answer.dropAction = drop.dropAction();
    return answer;
}

} // namespace dropdriver
