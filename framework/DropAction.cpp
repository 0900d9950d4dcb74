/*
 * Tests copy, then link, against the set the source offers, and writes the chosen action into the
 * event before accepting it.
 */
#include "framework/DropAction.h"

#include <QDropEvent>

bool AcceptDropAsCopy(QDropEvent* event) {
    const Qt::DropActions offered = event->possibleActions();
    for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction})
        if (offered & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    return false;
}
