#include "framework/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>

void PumpMessages() {
    // One pass runs everything that is waiting. QCoreApplication::quit() ends
    // running event loops, and processEvents() is not one: the main loop still
    // sees the quit when this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpPaintMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
