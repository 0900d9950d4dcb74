#pragma once
// Tells when the mount table changes (a stick plugged in, a share mounted):
// /proc/self/mountinfo reports every mount and unmount of the process's
// mount namespace as a priority event on an open descriptor of it, which a
// QSocketNotifier of the exception kind receives in the event loop. Bursts
// of changes (a desktop mounting several partitions) come out as one
// changed() a little later. UI thread (the thread that made it).
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace platform {

class CMountWatcher : public QObject {
    Q_OBJECT
public:
    // path: the mount table to watch; a file that reports no events (a
    // test's copy) is watched in vain, which is no error.
    explicit CMountWatcher(const QString& path = QStringLiteral("/proc/self/mountinfo"),
                           QObject* parent = nullptr);
    ~CMountWatcher() override;

    bool IsWatching() const { return m_Fd >= 0; }

signals:
    void changed();

private:
    void OnEvent();

    int m_Fd = -1;
    QSocketNotifier* m_Notifier = nullptr;
    QTimer* m_Settle = nullptr;
};

} // namespace platform
