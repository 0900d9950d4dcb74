/*
 * Measures a volume's space on worker threads and sends the figures as text to a window. Start
 * numbers the request and launches Run, which sends four empty strings, measures, then formats and
 * sends the result. The atomic counter decides which worker may still report, and the worker list
 * keeps the thread handles until ReapFinished or JoinAll joins them.
 */
#include "app/StatusBarDiskSpaceThread.h"

#include "framework/UserMessages.h"
#include "model/Format.h"
#include "platform/VolumeQuery.h"
#include "platform/Volumes.h"

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <thread>

std::mutex g_DiskSpaceLock;

namespace {

// How long a volume may take to answer before it counts as unreadable.
constexpr int kQueryTimeoutMs = 10000;

std::atomic<uint64_t> g_DiskSpaceThread{0}; // number of the newest request

struct Worker {
    std::thread thread;
    // A std::thread cannot be asked whether its function has returned, so the worker sets this
    // flag as its last step. List entry and worker share it, so neither can outlive it.
    std::shared_ptr<std::atomic<bool>> done;
};
std::list<Worker> g_Workers; // UI thread only

void ReapFinished() {
    for (auto it = g_Workers.begin(); it != g_Workers.end();) {
        // Joining only flagged workers keeps a slow measurement from blocking the caller.
        if (it->done->load()) {
            it->thread.join();
            it = g_Workers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

uint64_t CStatusBarDiskSpaceThread::Start(const QObject* receiver, const QString& path, Query query) {
    ReapFinished();
    // fetch_add returns the old value: with the counter at 0 the first request gets number 1.
    const uint64_t number = g_DiskSpaceThread.fetch_add(1) + 1;
    if (!query)
        query = [](const QString& p) { return Measure(p, kQueryTimeoutMs); };
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([number, receiver, path, query = std::move(query), done] {
        Run(number, receiver, path, query);
        done->store(true);
    });
    g_Workers.push_back({std::move(thread), done});
    return number;
}

uint64_t CStatusBarDiskSpaceThread::Newest() {
    return g_DiskSpaceThread.load();
}

void CStatusBarDiskSpaceThread::JoinAll() {
    for (Worker& w : g_Workers)
        w.thread.join();
    g_Workers.clear();
}

int CStatusBarDiskSpaceThread::Pending() {
    ReapFinished();
    return static_cast<int>(g_Workers.size());
}

std::array<QString, 4> CStatusBarDiskSpaceThread::Format(const CDiskSpaceFigures& f) {
    // As df's Use%: the blocks reserved for root are left out of the rate.
    const double usage = platform::UsageRate(f.used, f.free);
    return {FormatSizeAuto(f.total), FormatSizeAuto(f.used), FormatSizeAuto(f.free),
            FormatDecimal(usage * 100.0)};
}

CDiskSpaceFigures CStatusBarDiskSpaceThread::Measure(const QString& path, int timeoutMs) {
    CDiskSpaceFigures f;
    const std::vector<platform::CTimedVolumeSpace> r =
        platform::QueryVolumeSpaces({path}, std::chrono::milliseconds(timeoutMs));
    // One path was asked for, so one answer is expected. More free than total space is rejected as
    // a whole, leaving all three figures 0.
    if (r.size() == 1 && r[0].answered && r[0].ok && r[0].space.free <= r[0].space.total) {
        f.total = r[0].space.total;
        f.free = r[0].space.free;
        f.used = r[0].space.used;
    }
    return f;
}

void CStatusBarDiskSpaceThread::Run(uint64_t number, const QObject* receiver, QString path, Query query) {
    {
        std::lock_guard lock(g_DiskSpaceLock);
        if (number != g_DiskSpaceThread.load())
            return; // a newer request has started
        std::array<QString, 4> empty;
        SendWindowMessage(receiver, UWM_DISK_SPACE_INFO, number, ToLParam(&empty));
    }
    // Measured without the lock, so a slow volume does not hold up a newer request's report; hence
    // the second check of the number below.
    const std::array<QString, 4> values = Format(query(path));
    std::lock_guard lock(g_DiskSpaceLock);
    if (number == g_DiskSpaceThread.load()) {
        std::array<QString, 4> copy = values;
        SendWindowMessage(receiver, UWM_DISK_SPACE_INFO, number, ToLParam(&copy));
    }
}
