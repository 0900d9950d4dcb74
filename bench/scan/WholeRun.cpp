// bench_scan --whole [--program VELMORAK] PATH
//
// Times the whole process "velmorak PATH -S -P -V DIR", as a scheduled job
// starts it (no display; settings, history and DIR in a temporary folder of
// its own), against the whole process "bench_scan_walker PATH", the minimal
// parallel walker (ParallelReference.h) that links nothing but oneTBB, with a
// warm cache. On an empty folder, which shows what the start and the end of
// the program cost: one untimed warm-up of each, then seven timed runs of
// each, interleaved. On PATH, seven rounds after an untimed warm-up, each of
// four runs in an order that alternates: the walker, the program, the same
// run without the result file ("velmorak PATH -X -P", which writes nothing),
// and the disk reference: writing as many bytes as the result file has into
// DIR and syncing them (fsync), in this process. Last line:
//   whole_run_ratio=R velmorak_s=A walker_s=B unsaved_ratio=U empty_run_ms=C walker_empty_ms=D files=N
//   save_vs_disk=V save_s=S disk_s=W save_peak_ratio=P peak_mib=M unsaved_peak_mib=Q result_mb=F
// (one line). R, U, V and P are the medians of the rounds' ratios: program
// time, and time without the result file, to walker time; the save's time
// (program time less the time without the result file) to the disk
// reference's; the program's peak resident memory to the peak without the
// result file. A, B, C, D, S, W, M, Q are medians; N is what the walker
// counted, F the result file's size in MB.
#include "bench/scan/WholeRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    double seconds = -1;
    int status = -1;
    double peakMiB = 0; // the peak resident memory
    std::string output; // standard output and error
};

ProcessRun RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    ProcessRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> a = args, e = env;
    std::vector<char*> argv, envp;
    for (std::string& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : e)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (err != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        run.output.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMiB = double(usage.ru_maxrss) / 1024; // KiB
    return run;
}

std::string SelfFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string self(buffer, size_t(n));
    return self.substr(0, self.rfind('/'));
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

void RemoveTree(const std::string& path) {
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The names in folder (the result files of a run).
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the program, which is to write `files` files into out (removed after
// the run, their size kept in *bytes). False (with the reason printed) when
// it failed.
bool RunProgram(const std::string& label, const std::vector<std::string>& program,
                const std::vector<std::string>& env, const std::string& out, size_t files, ProcessRun& run,
                uint64_t* bytes = nullptr) {
    run = RunProcess(program, env);
    const std::vector<std::string> written = Names(out);
    for (const std::string& name : written) {
        struct stat st {};
        if (bytes && stat((out + "/" + name).c_str(), &st) == 0)
            *bytes = uint64_t(st.st_size);
        remove((out + "/" + name).c_str());
    }
    if (run.status != 0 || written.size() != files) {
        fprintf(stderr, "%s: velmorak ended with status %d and wrote %zu files:\n%s\n", label.c_str(),
                run.status, written.size(), run.output.c_str());
        return false;
    }
    return true;
}

bool RunWalker(const std::string& label, const std::vector<std::string>& walker, ProcessRun& run) {
    run = RunProcess(walker, {});
    if (run.status != 0) {
        fprintf(stderr, "%s: the walker ended with status %d:\n%s\n", label.c_str(), run.status,
                run.output.c_str());
        return false;
    }
    return true;
}

// The disk reference: bytes written into a new file in folder, in blocks of
// 1 MiB, and synced; the seconds it took (the file is removed untimed), or a
// negative value when it could not be written.
double WriteAndSync(const std::string& folder, uint64_t bytes) {
    static const std::vector<char> block = [] {
        std::vector<char> b(size_t(1) << 20);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = char(i * 131 + (i >> 9)); // not zeros, which a file system might treat apart
        return b;
    }();
    const std::string path = folder + "/disk-reference.bin";
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    bool ok = true;
    for (uint64_t left = bytes; ok && left > 0;) {
        const ssize_t n = write(fd, block.data(), size_t(std::min<uint64_t>(left, block.size())));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        left -= ok ? uint64_t(n) : 0;
    }
    ok = ok && fsync(fd) == 0;
    close(fd);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    remove(path.c_str());
    return ok ? seconds : -1;
}

struct Pair {
    double program = 0, walker = 0;
};

// The empty folder: warm-up, then interleaved pairs of the program and the walker.
bool TimeEmpty(const std::vector<std::string>& program, const std::vector<std::string>& walker,
               const std::vector<std::string>& env, const std::string& out, int runs,
               std::vector<Pair>& pairs) {
    const std::string label = "empty folder";
    ProcessRun p, w;
    if (!RunWalker(label, walker, w) || !RunProgram(label, program, env, out, 1, p))
        return false;
    for (int run = 0; run < runs; ++run) {
        const bool ok = run % 2 == 0
                            ? RunWalker(label, walker, w) && RunProgram(label, program, env, out, 1, p)
                            : RunProgram(label, program, env, out, 1, p) && RunWalker(label, walker, w);
        if (!ok)
            return false;
        pairs.push_back({p.seconds, w.seconds});
    }
    return true;
}

struct Round {
    double walker = 0, saved = 0, unsaved = 0, disk = 0;
    double savedMiB = 0, unsavedMiB = 0;
};

// The tree: a warm-up of each run, then rounds of the four runs.
bool TimeRounds(const std::string& path, const std::vector<std::string>& saved,
                const std::vector<std::string>& unsaved, const std::vector<std::string>& walker,
                const std::vector<std::string>& env, const std::string& out, int runs,
                std::vector<Round>& rounds, std::string& walkerOutput, uint64_t& bytes) {
    const std::string unsavedLabel = path + " (not saved)";
    ProcessRun w, s, u;
    if (!RunWalker(path, walker, w) || !RunProgram(path, saved, env, out, 1, s, &bytes) ||
        !RunProgram(unsavedLabel, unsaved, env, out, 0, u))
        return false;
    walkerOutput = w.output;
    for (int run = 0; run < runs; ++run) {
        Round r;
        bool ok = true;
        const auto disk = [&] {
            r.disk = WriteAndSync(out, bytes);
            if (r.disk < 0)
                fprintf(stderr, "the disk reference could not write %s\n", out.c_str());
            return r.disk >= 0;
        };
        if (run % 2 == 0)
            ok = RunWalker(path, walker, w) && RunProgram(path, saved, env, out, 1, s, &bytes) &&
                 RunProgram(unsavedLabel, unsaved, env, out, 0, u) && disk();
        else
            ok = disk() && RunProgram(unsavedLabel, unsaved, env, out, 0, u) &&
                 RunProgram(path, saved, env, out, 1, s, &bytes) && RunWalker(path, walker, w);
        if (!ok)
            return false;
        r.walker = w.seconds;
        r.saved = s.seconds;
        r.unsaved = u.seconds;
        r.savedMiB = s.peakMiB;
        r.unsavedMiB = u.peakMiB;
        printf(
            "%s run %d: velmorak %.3f s (%.0f MiB), not saved %.3f s (%.0f MiB), walker %.3f s, disk %.3f s; "
            "ratio %.3f, not saved %.3f, save to disk %.3f\n",
            path.c_str(), run + 1, r.saved, r.savedMiB, r.unsaved, r.unsavedMiB, r.walker, r.disk,
            r.saved / r.walker, r.unsaved / r.walker, (r.saved - r.unsaved) / r.disk);
        rounds.push_back(r);
    }
    return true;
}

template <class T, class F> double MedianOf(const std::vector<T>& v, F value) {
    std::vector<double> x;
    for (const T& e : v)
        x.push_back(value(e));
    return Median(x);
}

} // namespace

int RunWholeBench(const std::string& path, const std::string& programPath) {
    const std::string self = SelfFolder();
    std::string program = programPath;
    if (program.empty()) {
        char resolved[PATH_MAX];
        const std::string guess = self + "/../app/velmorak";
        program = realpath(guess.c_str(), resolved) ? resolved : guess;
    }
    const std::string walkerExe = self + "/bench_scan_walker";
    if (access(program.c_str(), X_OK) != 0 || access(walkerExe.c_str(), X_OK) != 0) {
        fprintf(stderr, "needs %s and %s (give the program with --program)\n", program.c_str(),
                walkerExe.c_str());
        return 1;
    }
    const char* tmp = getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_scan_whole-XXXXXX";
    if (!mkdtemp(base.data())) {
        fprintf(stderr, "no temporary folder: %s\n", strerror(errno));
        return 1;
    }
    const std::string home = base + "/home", out = base + "/out", empty = base + "/empty";
    mkdir(home.c_str(), 0700);
    mkdir(out.c_str(), 0700);
    mkdir(empty.c_str(), 0700);

    // A scheduled job's environment: no display; settings of its own.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
            name != "VELMORAK_HOME")
            env.push_back(var);
    }
    env.push_back("VELMORAK_HOME=" + home);

    constexpr int kRuns = 7;
    std::vector<Pair> startup;
    std::vector<Round> rounds;
    std::string counted;
    uint64_t resultBytes = 0;
    // The run without its result file: -X with no excluded folder in the
    // settings, an unattended run that writes nothing.
    const bool ok =
        TimeEmpty({program, empty, "-S", "-P", "-V", out}, {walkerExe, empty}, env, out, kRuns, startup) &&
        TimeRounds(path, {program, path, "-S", "-P", "-V", out}, {program, path, "-X", "-P"},
                   {walkerExe, path}, env, out, kRuns, rounds, counted, resultBytes);
    RemoveTree(base);
    if (!ok)
        return 1;

    const double program0 = MedianOf(startup, [](const Pair& p) { return p.program; });
    const double walker0 = MedianOf(startup, [](const Pair& p) { return p.walker; });
    const double programT = MedianOf(rounds, [](const Round& r) { return r.saved; });
    const double walkerT = MedianOf(rounds, [](const Round& r) { return r.walker; });
    const double programU = MedianOf(rounds, [](const Round& r) { return r.unsaved; });
    const double ratioT = MedianOf(rounds, [](const Round& r) { return r.saved / r.walker; });
    const double ratioU = MedianOf(rounds, [](const Round& r) { return r.unsaved / r.walker; });
    const double save = MedianOf(rounds, [](const Round& r) { return r.saved - r.unsaved; });
    const double disk = MedianOf(rounds, [](const Round& r) { return r.disk; });
    const double saveToDisk = MedianOf(rounds, [](const Round& r) { return (r.saved - r.unsaved) / r.disk; });
    const double peak = MedianOf(rounds, [](const Round& r) { return r.savedMiB; });
    const double peakU = MedianOf(rounds, [](const Round& r) { return r.unsavedMiB; });
    const double peakRatio = MedianOf(rounds, [](const Round& r) { return r.savedMiB / r.unsavedMiB; });
    unsigned long long files = 0;
    if (const char* at = strstr(counted.c_str(), "files="))
        files = strtoull(at + 6, nullptr, 10);
    printf("walker: %s", counted.c_str());
    printf("empty folder: velmorak median %.1f ms, walker median %.1f ms\n", program0 * 1000, walker0 * 1000);
    printf("%s: velmorak median %.3f s, walker median %.3f s; result file %.1f MB\n", path.c_str(), programT,
           walkerT, double(resultBytes) / 1e6);
    printf(
        "%s, not saved: velmorak median %.3f s; the save median %.3f s, the disk reference median %.3f s\n",
        path.c_str(), programU, save, disk);
    printf("whole_run_ratio=%.3f velmorak_s=%.3f walker_s=%.3f unsaved_ratio=%.3f empty_run_ms=%.1f "
           "walker_empty_ms=%.1f files=%llu save_vs_disk=%.3f save_s=%.3f disk_s=%.3f save_peak_ratio=%.3f "
           "peak_mib=%.0f unsaved_peak_mib=%.0f result_mb=%.1f\n",
           ratioT, programT, walkerT, ratioU, program0 * 1000, walker0 * 1000, files, saveToDisk, save, disk,
           peakRatio, peak, peakU, double(resultBytes) / 1e6);
    return 0;
}
