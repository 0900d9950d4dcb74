// Private window messages between threads: what a worker posts or sends arrives
// on the UI thread at the mapped handler, with its parameters, in order; a send
// blocks until the handler returned; a window that dies drops its messages
// without leaving a sender hanging.
#include "framework/WindowMessage.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kFirst = WM_USER + 1;
constexpr unsigned kSecond = WM_USER + 2;
constexpr unsigned kUnmapped = WM_USER + 3;

class Receiver : public QObject {
public:
    struct Call {
        unsigned message;
        WPARAM w;
        LPARAM l;
        QThread* thread;
    };

    Receiver() {
        MapMessage(this, kFirst, &Receiver::OnFirst);
        MapMessage(this, kSecond, &Receiver::OnSecond);
    }

    LRESULT OnFirst(WPARAM w, LPARAM l) {
        calls.push_back({kFirst, w, l, QThread::currentThread()});
        return 1;
    }
    LRESULT OnSecond(WPARAM w, LPARAM l) {
        calls.push_back({kSecond, w, l, QThread::currentThread()});
        handled = true;
        return static_cast<LRESULT>(w) + l;
    }

    std::vector<Call> calls;
    std::atomic<bool> handled{false};
};

} // namespace

class TestWindowMessage : public QObject {
    Q_OBJECT
private slots:
    void postFromWorkerArrivesOnUiThreadInOrder();
    void postsOfSeveralWorkersKeepEachSendersOrder();
    void sendFromWorkerBlocksUntilHandledAndReturnsResult();
    void sendOnOwnThreadRunsAtOnce();
    void messagesToDeadOrUnknownWindowsAreDropped();
    void senderBlockedOnDyingWindowWakesWithZero();
};

void TestWindowMessage::postFromWorkerArrivesOnUiThreadInOrder() {
    Receiver r;
    bool posted[3] = {};
    std::thread worker([&] {
        posted[0] = PostWindowMessage(&r, kSecond, 40, -2);
        posted[1] = PostWindowMessage(&r, kUnmapped, 5, 5); // queued, then ignored
        posted[2] = PostWindowMessage(&r, kFirst, 7, ToLParam(&r));
    });
    worker.join();
    QVERIFY(posted[0] && posted[1] && posted[2]);
    QVERIFY(r.calls.empty()); // nothing runs before the UI thread's loop does
    QTRY_COMPARE(r.calls.size(), std::size_t(2));
    QCOMPARE(r.calls[0].message, kSecond);
    QCOMPARE(r.calls[0].w, WPARAM(40));
    QCOMPARE(r.calls[0].l, LPARAM(-2));
    QCOMPARE(r.calls[1].message, kFirst);
    QCOMPARE(r.calls[1].w, WPARAM(7));
    QCOMPARE(FromLParam<Receiver>(r.calls[1].l), &r);
    for (const Receiver::Call& c : r.calls)
        QCOMPARE(c.thread, QThread::currentThread());
}

void TestWindowMessage::postsOfSeveralWorkersKeepEachSendersOrder() {
    Receiver r;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&r, t] {
            for (int i = 0; i < kEach; ++i)
                PostWindowMessage(&r, kFirst, static_cast<WPARAM>(t), i);
        });
    for (std::thread& w : workers)
        w.join();
    QTRY_COMPARE(r.calls.size(), std::size_t(kThreads * kEach));
    std::vector<LPARAM> next(kThreads, 0);
    for (const Receiver::Call& c : r.calls) {
        QVERIFY(c.w < WPARAM(kThreads));
        QCOMPARE(c.l, next[c.w]);
        ++next[c.w];
        QCOMPARE(c.thread, QThread::currentThread());
    }
}

void TestWindowMessage::sendFromWorkerBlocksUntilHandledAndReturnsResult() {
    Receiver r;
    std::atomic<bool> done{false};
    LRESULT result = -1;
    bool handledBeforeReturn = false;
    std::thread worker([&] {
        result = SendWindowMessage(&r, kSecond, 40, 2);
        handledBeforeReturn = r.handled.load();
        done = true;
    });
    // The worker stays blocked while the UI thread does not run its loop.
    QThread::msleep(50);
    QVERIFY(!done.load());
    QVERIFY(!r.handled.load());
    QTRY_VERIFY(done.load());
    worker.join();
    QCOMPARE(result, LRESULT(42));
    QVERIFY(handledBeforeReturn);
    QCOMPARE(r.calls.size(), std::size_t(1));
    QCOMPARE(r.calls[0].thread, QThread::currentThread());
}

void TestWindowMessage::sendOnOwnThreadRunsAtOnce() {
    Receiver r;
    QCOMPARE(SendWindowMessage(&r, kSecond, 3, 4), LRESULT(7));
    QCOMPARE(r.calls.size(), std::size_t(1)); // no event loop needed
    QCOMPARE(SendWindowMessage(&r, kUnmapped, 3, 4), LRESULT(0));
    QVERIFY(HasMessageHandler(&r, kFirst));
    QVERIFY(!HasMessageHandler(&r, kUnmapped));

    // A later mapping of the same number replaces the handler.
    MapMessage(static_cast<QObject*>(&r), kSecond, [](WPARAM, LPARAM) -> LRESULT { return 99; });
    QCOMPARE(SendWindowMessage(&r, kSecond, 3, 4), LRESULT(99));
}

void TestWindowMessage::messagesToDeadOrUnknownWindowsAreDropped() {
    QObject plain; // never mapped anything
    QVERIFY(!PostWindowMessage(&plain, kFirst));
    QCOMPARE(SendWindowMessage(&plain, kFirst), LRESULT(0));

    auto* r = new Receiver;
    const QObject* gone = r;
    QVERIFY(PostWindowMessage(r, kFirst, 1, 1)); // queued, then its window dies
    delete r;
    QVERIFY(!PostWindowMessage(gone, kFirst, 2, 2));
    LRESULT sent = -1;
    std::thread worker([gone, &sent] { sent = SendWindowMessage(gone, kSecond, 1, 1); });
    worker.join();
    QCOMPARE(sent, LRESULT(0));
    QCoreApplication::processEvents(); // the dropped post must not reach a freed handler
}

void TestWindowMessage::senderBlockedOnDyingWindowWakesWithZero() {
    auto* r = new Receiver;
    std::atomic<bool> done{false};
    LRESULT result = -1;
    std::thread worker([&] {
        result = SendWindowMessage(r, kSecond, 1, 2);
        done = true;
    });
    // Let the worker queue its message and block, without handling it.
    QThread::msleep(50);
    QVERIFY(!done.load());
    delete r; // drops the queued message, which wakes the sender
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 2000);
    worker.join();
    QCOMPARE(result, LRESULT(0));
}

QTEST_MAIN(TestWindowMessage)
#include "tst_WindowMessage.moc"
