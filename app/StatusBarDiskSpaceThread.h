#pragma once
// The status bar's disk-space thread: one short-lived worker per request that
// measures the volume of the analysed folder (capacity, used, free, usage)
// off the UI thread and reports it to a window with UWM_DISK_SPACE_INFO
// (lParam: four QStrings: capacity, used, free, usage; wParam: the request's
// number). First it reports four empty values, so that the panes clear before
// a slow volume answers, then the values.
//
// Only the newest request reports: each request gets its number on the UI
// thread when it is started (so start order is request order, whatever order
// the threads run in), and a thread reports only while its number is still
// the newest, holding g_DiskSpaceLock during the send, so that no newer thread
// can report in between. The receiver may check wParam against the newest
// number as well. The UI thread never takes the lock.
//
// A volume that does not answer within the time-out (a dead network mount)
// counts as unreadable: its values are 0. So every thread ends in bounded
// time, and JoinAll at exit waits for them. JoinAll must run when no window a
// thread may be sending to is alive any more (a blocked send wakes when its
// receiver is destroyed), or from a thread that is not the receivers'.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

extern std::mutex g_DiskSpaceLock;

struct CDiskSpaceFigures {
    uint64_t total = 0;
    uint64_t free = 0;
    uint64_t used = 0;
};

class CStatusBarDiskSpaceThread {
public:
    // How a volume is measured; the default asks the file system with the
    // time-out. Tests give their own.
    using Query = std::function<CDiskSpaceFigures(const QString& path)>;

    // Starts a thread that measures path and reports to receiver. Returns the
    // request's number (1, 2, ...). UI thread.
    static uint64_t Start(const QObject* receiver, const QString& path, Query query = {});
    // The number of the newest request.
    static uint64_t Newest();
    // Waits for every thread started so far. UI thread (see above).
    static void JoinAll();
    // Threads started and not yet joined (finished ones are joined at the next Start).
    static int Pending();

    // The four texts of a report (capacity, used, free, usage without "%").
    static std::array<QString, 4> Format(const CDiskSpaceFigures& figures);
    // The file system's figures of path's volume, all 0 when it cannot be
    // read or does not answer within timeoutMs.
    static CDiskSpaceFigures Measure(const QString& path, int timeoutMs);

private:
    static void Run(uint64_t number, const QObject* receiver, QString path, Query query);
};
