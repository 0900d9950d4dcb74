// Several instances ending at the same time: every one replaces the settings
// file whole, so a reader (or an instance starting meanwhile) only ever sees
// one complete file, and the last writer's file is what stays.
#include "model/IniData.h"
#include "model/IniFile.h"

#include "support/TempDir.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

TEST(IniInstances, ConcurrentSavesNeverLeaveAPartialFile) {
    TempDir dir;
    const testenv::ScopedEnv home("VELMORAK_HOME", dir.path());

    constexpr int kInstances = 4;
    QObject app;
    std::vector<std::unique_ptr<CIniData>> instances;
    std::vector<QByteArray> outputs;
    for (int i = 0; i < kInstances; ++i) {
        auto ini = std::make_unique<CIniData>(&app);
        ini->Load();
        ini->m_Index = i;
        for (int k = 0; k <= i * 40; ++k) // files of different lengths
            ini->m_ExcludeFolder << QStringLiteral("1/instance/%1/%2").arg(i).arg(k);
        outputs.push_back(ini->SaveToBytes());
        instances.push_back(std::move(ini));
    }

    const QString path = CIniData::GetIniFilePath();
    std::atomic<bool> done{false};
    std::atomic<int> partial{0}, seen{0}, failedSaves{0};
    std::thread reader([&] {
        while (!done.load()) {
            QByteArray bytes;
            if (ReadIniFile(path, bytes, nullptr) != IniFileStatus::Read)
                continue;
            ++seen;
            bool whole = false;
            for (const QByteArray& out : outputs)
                whole = whole || bytes == out;
            if (!whole)
                ++partial;
        }
    });
    std::vector<std::thread> writers;
    for (int i = 0; i < kInstances; ++i) {
        writers.emplace_back([&, i] {
            for (int round = 0; round < 25; ++round) {
                if (!instances[size_t(i)]->Save())
                    ++failedSaves;
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    // The last one to exit wins.
    ASSERT_TRUE(instances[1]->Save());
    done = true;
    reader.join();

    EXPECT_EQ(partial.load(), 0);
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(failedSaves.load(), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), outputs[1]);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files), QStringList{"Velmorak.ini"});
}
