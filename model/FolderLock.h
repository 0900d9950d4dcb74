#pragma once
// A folder's own lock: four bytes, so that millions of folders can each have one.
// Taken only for the few updates of one folder (never two at once), so a short
// spin followed by a wait is enough. Meets BasicLockable (std::lock_guard).
#include <atomic>
#include <cstdint>

namespace model {

class CFolderLock {
public:
    // The three-state lock of Drepper's "Futexes Are Tricky", on C++20 atomic wait.
    void lock() noexcept {
        uint32_t c = 0;
        for (int spin = 0; spin < 64; ++spin) {
            c = 0;
            if (m_State.compare_exchange_weak(c, 1, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            if (c == 2)
                break;
        }
        if (c != 2)
            c = m_State.exchange(2, std::memory_order_acquire);
        while (c != 0) {
            m_State.wait(2, std::memory_order_relaxed);
            c = m_State.exchange(2, std::memory_order_acquire);
        }
    }
    void unlock() noexcept {
        if (m_State.fetch_sub(1, std::memory_order_release) != 1) {
            m_State.store(0, std::memory_order_release);
            m_State.notify_one();
        }
    }

private:
    std::atomic<uint32_t> m_State{0}; // 0 free, 1 held, 2 held with waiters
};

} // namespace model
