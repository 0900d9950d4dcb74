// Result-file speed: builds a tree of 1,000,000 files in 50,050 folders (20-byte
// names, three owners), saves it into a temporary history folder and loads it
// back, best of three runs each. Nodes are files plus folders. Each save is
// followed by the disk reference: as many bytes written into a new file in
// the same folder and synced (fsync), as the save syncs its file.
// Last line: save_nodes_per_s=S load_nodes_per_s=L save_vs_disk=R
// with R the median of the runs' save time to disk reference time.
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/DirectoryListing.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Name20(char kind, unsigned n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%019u", kind, n);
    return std::string(buffer, 20);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Seconds to write bytes into a new file at path in blocks of 1 MiB and sync
// it (removed untimed); negative when it could not be written.
double WriteAndSync(const std::string& path, uint64_t bytes) {
    std::vector<char> block(size_t(1) << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char(i * 131 + (i >> 9));
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    bool ok = true;
    for (uint64_t left = bytes; ok && left > 0;) {
        const ssize_t n = ::write(fd, block.data(), size_t(std::min<uint64_t>(left, block.size())));
        ok = n > 0;
        left -= ok ? uint64_t(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    const double seconds = Seconds(t0);
    ::unlink(path.c_str());
    return ok ? seconds : -1;
}

} // namespace

int main() {
    constexpr unsigned kTop = 50, kPerTop = 1000, kFilesPerFolder = 20; // 50 * 1000 * 20 files
    const QString owners[] = {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("root")};

    std::unique_ptr<CItemRoot> root(new CItemRoot(std::string_view("/bench/result")));
    platform::CFindData fd;
    fd.size = 5000;
    fd.allocated = 8192;
    fd.hasAllocated = true;
    fd.lastWrite = {1700000000, 0, true};
    fd.creation = {1690000000, 0, true};
    fd.lastAccess = {1700000500, 0, true};
    model::CFolderTimes times;
    times.lastWrite = COleDateTime(2024, 1, 2, 3, 4, 5);
    unsigned serial = 0;
    for (unsigned t = 0; t < kTop; ++t) {
        auto* top =
            new CItemFolder(0, "/bench/result/" + Name20('t', t), root.get(), 1, &times, root->m_RootFolder);
        for (unsigned f = 0; f < kPerTop; ++f) {
            auto* folder = new CItemFolder(0, top->GetFullPathBytes() + "/" + Name20('d', serial++),
                                           root.get(), 2, &times, top);
            folder->SetOwner(owners[f % 3]);
            for (unsigned i = 0; i < kFilesPerFolder; ++i) {
                fd.name = Name20('f', serial++);
                auto* file = new CItemFile(0, fd, folder, 4096, 1, 0);
                file->SetOwner(owners[i % 3]);
            }
        }
    }
    const uint64_t nodes = uint64_t(root->m_RootFolder->m_FileCount) + root->m_RootFolder->m_FolderCount + 1;

    char folderTemplate[] = "/tmp/velmorak-bench-XXXXXX";
    if (!mkdtemp(folderTemplate))
        return 1;
    const QString history = QString::fromLocal8Bit(folderTemplate) + QStringLiteral("/history");

    double bestSave = 1e9, bestLoad = 1e9;
    std::vector<double> toDisk;
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        const QString name = root->SaveToFolder(QStringLiteral("bench"), history);
        const double save = Seconds(t0);
        bestSave = std::min(bestSave, save);
        if (name.isEmpty()) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        const QString path = history + QLatin1Char('/') + name + QStringLiteral(".dat");
        struct stat st {};
        const uint64_t bytes = ::stat(path.toLocal8Bit().constData(), &st) == 0 ? uint64_t(st.st_size) : 0;
        const double disk =
            WriteAndSync((history + QStringLiteral("/disk-reference.bin")).toStdString(), bytes);
        if (disk <= 0) {
            std::fprintf(stderr, "the disk reference failed\n");
            return 1;
        }
        toDisk.push_back(save / disk);

        t0 = std::chrono::steady_clock::now();
        std::unique_ptr<CItemRoot> loaded(CItemRoot::Load(path));
        const double load = Seconds(t0);
        bestLoad = std::min(bestLoad, load);
        if (!loaded || loaded->m_RootFolder->m_FileCount != root->m_RootFolder->m_FileCount) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        std::printf("run %d: save %.3f s, disk reference %.3f s (%.1f MB), load %.3f s\n", run + 1, save,
                    disk, double(bytes) / 1e6, load);
        loaded.reset();
        ::unlink(path.toLocal8Bit().constData());
    }
    ::rmdir(history.toLocal8Bit().constData());
    ::rmdir(folderTemplate);

    std::printf("nodes=%llu\n", (unsigned long long)nodes);
    std::sort(toDisk.begin(), toDisk.end());
    std::printf("save_nodes_per_s=%.0f load_nodes_per_s=%.0f save_vs_disk=%.3f\n", double(nodes) / bestSave,
                double(nodes) / bestLoad, toDisk[toDisk.size() / 2]);
    return 0;
}
