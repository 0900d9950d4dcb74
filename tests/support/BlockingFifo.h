#pragma once
// A stand-in for a volume whose server does not answer: a FIFO that nobody
// writes to, so that opening it for reading blocks in the kernel as a call on
// a dead network mount does. Release() lets every blocked opener go on (the
// threads a test left behind then finish); the destructor releases too.
// ReleaseAndWait() also waits until the volume queries that were blocked on
// paths have come back, so that nothing a test owns is still in their hands.
#include "platform/VolumeQuery.h"

#include <QString>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

class BlockingFifo {
public:
    explicit BlockingFifo(std::string path) : m_Path(std::move(path)) {
        m_Ok = ::mkfifo(m_Path.c_str(), 0600) == 0;
    }
    ~BlockingFifo() { Release(); }
    BlockingFifo(const BlockingFifo&) = delete;
    BlockingFifo& operator=(const BlockingFifo&) = delete;

    bool Ok() const { return m_Ok; }
    const std::string& Path() const { return m_Path; }

    // Blocks until Release(); what a blocked volume query does.
    void Wait() const {
        const int fd = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

    // Opens the writing end while readers wait, so that their open returns;
    // for a few seconds, as long as openers may still be on their way.
    void Release() {
        if (!m_Ok || m_Released)
            return;
        m_Released = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        int fd;
        while ((fd = ::open(m_Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fd >= 0)
            ::close(fd);
    }

private:
    std::string m_Path;
    bool m_Ok = false;
    bool m_Released = false;
};

// Releases fifo and waits (a few seconds at most) until no volume query of
// paths is still at work: a new query of each is then run, not skipped.
inline void ReleaseAndWait(BlockingFifo& fifo, const std::vector<QString>& paths) {
    fifo.Release();
    for (const QString& path : paths)
        for (int i = 0; i < 300; ++i) {
            const std::vector<bool> ran =
                platform::RunVolumeJobs({path}, std::chrono::seconds(1), std::stop_token(),
                                        [](size_t, const std::function<bool()>& answered) { answered(); });
            if (ran.front())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
}
