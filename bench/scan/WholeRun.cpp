// bench_scan --whole [--program VELMORAK] PATH
//
// Times the whole process "velmorak PATH -S -P -V DIR", as a scheduled job
// starts it (no display; settings, history and DIR in a temporary folder of
// its own), against the whole process "bench_scan_walker PATH", the minimal
// parallel walker (ParallelReference.h) that links nothing but oneTBB: one
// untimed warm-up of each, then seven timed runs of each, interleaved (the
// order alternating), with a warm cache. The same is done on an empty folder,
// which shows what the start and the end of the program cost, and without
// the result file ("velmorak PATH -X -P", which writes nothing), which shows
// what writing it costs. Last line:
//   whole_run_ratio=R velmorak_s=A walker_s=B unsaved_ratio=U empty_run_ms=C walker_empty_ms=D files=N
// R and U are the medians of the seven ratios velmorak time / walker time of
// the runs taken side by side; A, B, C, D are medians; N is what the walker
// counted.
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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    double seconds = -1;
    int status = -1;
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
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

struct Pair {
    double program = 0, walker = 0;
};

// Runs both processes on path: warm-up, then runs interleaved pairs. The
// program is to write `files` files into out (removed after each run, with
// their size kept in *bytes). False (with the reason printed) when the
// program failed.
bool TimePairs(const std::string& label, const std::vector<std::string>& program,
               const std::vector<std::string>& walker, const std::vector<std::string>& env,
               const std::string& out, size_t files, int runs, std::vector<Pair>& pairs,
               std::string* walkerOutput, uint64_t* bytes = nullptr) {
    auto runProgram = [&](double& seconds) {
        const ProcessRun r = RunProcess(program, env);
        const std::vector<std::string> written = Names(out);
        for (const std::string& name : written) {
            struct stat st {};
            if (bytes && stat((out + "/" + name).c_str(), &st) == 0)
                *bytes = uint64_t(st.st_size);
            remove((out + "/" + name).c_str());
        }
        if (r.status != 0 || written.size() != files) {
            fprintf(stderr, "%s: velmorak ended with status %d and wrote %zu files:\n%s\n", label.c_str(),
                    r.status, written.size(), r.output.c_str());
            return false;
        }
        seconds = r.seconds;
        return true;
    };
    auto runWalker = [&](double& seconds) {
        const ProcessRun r = RunProcess(walker, {});
        if (r.status != 0) {
            fprintf(stderr, "%s: the walker ended with status %d:\n%s\n", label.c_str(), r.status,
                    r.output.c_str());
            return false;
        }
        seconds = r.seconds;
        if (walkerOutput)
            *walkerOutput = r.output;
        return true;
    };
    double ignored = 0;
    if (!runWalker(ignored) || !runProgram(ignored))
        return false;
    for (int run = 0; run < runs; ++run) {
        Pair p;
        const bool ok = run % 2 == 0 ? runWalker(p.walker) && runProgram(p.program)
                                     : runProgram(p.program) && runWalker(p.walker);
        if (!ok)
            return false;
        printf("%s run %d: velmorak %.3f s, walker %.3f s, ratio %.3f\n", label.c_str(), run + 1, p.program,
               p.walker, p.program / p.walker);
        pairs.push_back(p);
    }
    return true;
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
    std::vector<Pair> tree, startup, unsaved;
    std::string counted;
    uint64_t resultBytes = 0;
    // The same run without its result file (-X with no excluded folder in
    // the settings: an unattended run that writes nothing), which tells the
    // cost of writing it from the rest.
    const bool ok = TimePairs("empty folder", {program, empty, "-S", "-P", "-V", out}, {walkerExe, empty},
                              env, out, 1, kRuns, startup, nullptr) &&
                    TimePairs(path, {program, path, "-S", "-P", "-V", out}, {walkerExe, path}, env, out, 1,
                              kRuns, tree, &counted, &resultBytes) &&
                    TimePairs(path + " (not saved)", {program, path, "-X", "-P"}, {walkerExe, path}, env, out,
                              0, kRuns, unsaved, nullptr);
    RemoveTree(base);
    if (!ok)
        return 1;

    auto medians = [](const std::vector<Pair>& pairs, double* program, double* walker, double* ratio) {
        std::vector<double> p, w, r;
        for (const Pair& x : pairs) {
            p.push_back(x.program);
            w.push_back(x.walker);
            r.push_back(x.program / x.walker);
        }
        *program = Median(p);
        *walker = Median(w);
        *ratio = Median(r);
    };
    double program0 = 0, walker0 = 0, ratio0 = 0, programT = 0, walkerT = 0, ratioT = 0;
    double programU = 0, walkerU = 0, ratioU = 0;
    medians(startup, &program0, &walker0, &ratio0);
    medians(tree, &programT, &walkerT, &ratioT);
    medians(unsaved, &programU, &walkerU, &ratioU);
    unsigned long long files = 0;
    if (const char* at = strstr(counted.c_str(), "files="))
        files = strtoull(at + 6, nullptr, 10);
    printf("walker: %s", counted.c_str());
    printf("empty folder: velmorak median %.1f ms, walker median %.1f ms\n", program0 * 1000, walker0 * 1000);
    printf("%s: velmorak median %.3f s, walker median %.3f s; result file %.1f MB\n", path.c_str(), programT,
           walkerT, double(resultBytes) / 1e6);
    printf("%s, not saved: velmorak median %.3f s, walker median %.3f s\n", path.c_str(), programU, walkerU);
    printf("whole_run_ratio=%.3f velmorak_s=%.3f walker_s=%.3f unsaved_ratio=%.3f empty_run_ms=%.1f "
           "walker_empty_ms=%.1f files=%llu\n",
           ratioT, programT, walkerT, ratioU, program0 * 1000, walker0 * 1000, files);
    return 0;
}
