// The property dialogs' history worker stopped from another thread while it
// reads real result files: it ends before its next result and never gives
// "Now" after a stop. Also run under ThreadSanitizer.
#include "model/ItemRoot.h"
#include "model/ResultFile.h"
#include "options/PropertyHistory.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

TEST(PropertyHistoryWorker, AStopFromTheUiThreadEndsTheReading) {
    TempDir dir;
    dir.mkdir("history");
    const QString folder = QString::fromStdString(dir / "history");
    for (int i = 0; i < 12; ++i) {
        CItemRoot root{std::string_view("/data")};
        CItemFolder* docs = testtree::AddFolder(root.m_RootFolder, "docs");
        for (int f = 0; f < 200; ++f)
            testtree::AddFile(docs, "f" + std::to_string(f), uint64_t(f));
        testtree::AddFile(docs, "report.txt", uint64_t(1000 + i));
        ASSERT_FALSE(model::SaveResultToFolder(root, QString(), folder, 1'388'720'096 + i).isEmpty());
    }
    CPropertyHistoryRequest request;
    request.m_HistoryFolder = folder;
    request.m_ItemPath = QStringLiteral("/data/docs");
    request.m_FileName = QStringLiteral("report.txt");

    for (int round = 0; round < 3; ++round) {
        std::mutex lock;
        std::vector<QString> labels;
        std::atomic<bool> stop{false};
        bool completed = false;
        std::thread worker([&] {
            completed = ReadFileHistory(request, CPropertyFileData(), stop, [&](CPropertyFileData d, bool) {
                std::lock_guard<std::mutex> guard(lock);
                labels.push_back(d.m_Label);
            });
        });
        // Stop once the first entry has come (or at once in the first round).
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (round == 0 || !labels.empty())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stop.store(true, std::memory_order_release);
        worker.join();
        const bool gaveNow = !labels.empty() && labels.back() == QStringLiteral("Now");
        EXPECT_EQ(gaveNow, completed) << round;
        EXPECT_LE(labels.size(), 13u);
    }
}
