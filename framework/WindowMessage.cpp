#include "WindowMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

namespace {

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Where a blocked sender waits for its result.
struct SendState {
    QSemaphore done;
    LRESULT result = 0;
};

class CWindowMessageEvent : public QEvent {
public:
    CWindowMessageEvent(unsigned message, WPARAM w, LPARAM l, SendState* send)
        : QEvent(kMessageEventType), m_Message(message), m_WParam(w), m_LParam(l), m_Send(send) {}
    // Qt deletes an event after delivery, and also when its receiver dies first:
    // either way the sender must wake up.
    ~CWindowMessageEvent() override {
        if (m_Send)
            m_Send->done.release();
    }
    unsigned m_Message;
    WPARAM m_WParam;
    LPARAM m_LParam;
    SendState* m_Send;
};

class CMessageMap;

// Window -> its map. Workers look a window up here, under the lock, so they
// never touch the window object itself; a map unregisters itself (under the
// lock) before it dies, so a map found under the lock is alive while it is held.
QMutex g_MapsLock;
QHash<const QObject*, CMessageMap*> g_Maps;

// The handlers of one window; a child object of the window, so that it lives
// on the window's thread, receives the queued messages there and dies with it.
class CMessageMap : public QObject {
public:
    explicit CMessageMap(QObject* window) : QObject(window), m_Window(window) {
        QMutexLocker lock(&g_MapsLock);
        g_Maps.insert(window, this);
    }
    ~CMessageMap() override {
        QMutexLocker lock(&g_MapsLock);
        g_Maps.remove(m_Window);
    }

    MessageHandler Handler(unsigned message) const { return m_Handlers.value(message); }
    bool Has(unsigned message) const { return m_Handlers.contains(message); }
    void Set(unsigned message, MessageHandler handler) { m_Handlers.insert(message, std::move(handler)); }

    LRESULT Dispatch(unsigned message, WPARAM w, LPARAM l) const {
        // A copy, so that a handler may remap its own message while it runs.
        const MessageHandler handler = Handler(message);
        return handler ? handler(w, l) : 0;
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kMessageEventType)
            return QObject::event(e);
        auto* m = static_cast<CWindowMessageEvent*>(e);
        const LRESULT result = Dispatch(m->m_Message, m->m_WParam, m->m_LParam);
        if (m->m_Send)
            m->m_Send->result = result;
        return true;
    }

private:
    const QObject* m_Window;
    QHash<unsigned, MessageHandler> m_Handlers;
};

CMessageMap* FindMapLocked(const QObject* window) {
    return g_Maps.value(window, nullptr);
}

} // namespace

void MapMessage(QObject* window, unsigned message, MessageHandler handler) {
    if (!window)
        return;
    CMessageMap* map;
    {
        QMutexLocker lock(&g_MapsLock);
        map = FindMapLocked(window);
    }
    if (!map)
        map = new CMessageMap(window);
    map->Set(message, std::move(handler));
}

bool HasMessageHandler(const QObject* window, unsigned message) {
    QMutexLocker lock(&g_MapsLock);
    const CMessageMap* map = FindMapLocked(window);
    return map && map->Has(message);
}

bool PostWindowMessage(const QObject* window, unsigned message, WPARAM wParam, LPARAM lParam) {
    QMutexLocker lock(&g_MapsLock);
    CMessageMap* map = FindMapLocked(window);
    if (!map)
        return false;
    QCoreApplication::postEvent(map, new CWindowMessageEvent(message, wParam, lParam, nullptr));
    return true;
}

LRESULT SendWindowMessage(const QObject* window, unsigned message, WPARAM wParam, LPARAM lParam) {
    SendState state;
    {
        QMutexLocker lock(&g_MapsLock);
        CMessageMap* map = FindMapLocked(window);
        if (!map)
            return 0;
        if (map->thread() != QThread::currentThread()) {
            QCoreApplication::postEvent(map, new CWindowMessageEvent(message, wParam, lParam, &state));
        } else {
            lock.unlock();
            // On the window's own thread the map cannot die under us except
            // through the handler itself, which owns that risk, as with a
            // direct call.
            return map->Dispatch(message, wParam, lParam);
        }
    }
    state.done.acquire();
    return state.result;
}
