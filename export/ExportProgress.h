#pragma once
// How far a running export has got, and the request to stop it: the export
// (on a worker thread) counts the rows it has written and asks now and then
// whether it is to stop; the window that waits for it (export/ui) reads the
// count and asks it to stop. Plain atomics, so either side may be on any
// thread; an export that is given none runs to its end.
//
//   CExportProgress progress;
//   text.SetProgress(&progress);     // before the export starts
//   ... progress.Cancel() from the window; the export then fails, cancelled.
#include <atomic>
#include <cstdint>

class CExportProgress {
public:
    // Rows the export expects to write (0 until it knows).
    void SetTotal(uint64_t rows) { m_Total.store(rows, std::memory_order_relaxed); }
    uint64_t Total() const { return m_Total.load(std::memory_order_relaxed); }
    void SetDone(uint64_t rows) { m_Done.store(rows, std::memory_order_relaxed); }
    uint64_t Done() const { return m_Done.load(std::memory_order_relaxed); }

    void Cancel() { m_Cancel.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_Cancel.load(std::memory_order_relaxed); }

    // How many rows an export writes between two looks at the flags: often
    // enough for a prompt stop, rarely enough to cost nothing.
    static constexpr uint64_t kRowsPerLook = 256;

private:
    std::atomic<uint64_t> m_Total{0};
    std::atomic<uint64_t> m_Done{0};
    std::atomic<bool> m_Cancel{false};
};
