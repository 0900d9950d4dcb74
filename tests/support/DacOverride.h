#pragma once
// Root reads and writes every file whatever its mode (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH), so a test of a file or folder without permissions
// gives those up for a while, on one thread: capabilities are per thread,
// and the permitted set keeps them, so they can be taken back.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace dac {

// Drops the two capabilities from the calling thread's effective set for its
// lifetime. Dropped() is false when they could not be dropped, and then a
// mode does not keep this thread out. Without root there is nothing to drop.
class ScopedWithout {
public:
    ScopedWithout() {
        if (::geteuid() != 0) {
            m_Dropped = true;
            return;
        }
        if (syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct data[2] = {m_Saved[0], m_Saved[1]};
        for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[bit / 32].effective &= ~(1u << (bit % 32));
        m_Dropped = m_Restore = syscall(SYS_capset, &m_Header, data) == 0;
    }
    ~ScopedWithout() {
        if (m_Restore)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    ScopedWithout(const ScopedWithout&) = delete;
    ScopedWithout& operator=(const ScopedWithout&) = delete;

    bool Dropped() const { return m_Dropped; }

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Dropped = false;
    bool m_Restore = false;
};

// Runs fn on a thread of its own without the two capabilities; false (fn not
// run) when they could not be dropped.
template <class Fn> bool RunWithout(Fn fn) {
    bool ran = false;
    std::thread worker([&] {
        const ScopedWithout without;
        if (!without.Dropped())
            return;
        ran = true;
        fn();
    });
    worker.join();
    return ran;
}

} // namespace dac
