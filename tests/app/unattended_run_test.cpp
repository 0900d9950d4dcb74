// The real program run unattended, as a user or a cron job would start it:
// "velmorak <folder> -S -E <out> [-P]" with VELMORAK_HOME set and no display.
// The result file it saves is loaded back, and its two CSV files are compared
// byte for byte with golden files, in each of the six encodings, and for
// names that hold commas, quotes, line breaks and bytes that are not UTF-8.
// Its exit status and its line on standard error are checked for failures,
// for targets it cannot scan and for folders it could not read; and its
// --help.
#include "app/CommandLineInfoEx.h"
#include "model/IniData.h"
#include "model/ItemFile.h"
#include "model/ItemFolder.h"
#include "model/ItemRoot.h"
#include "platform/NameBytes.h"
#include "platform/OleDateTime.h"
#include "support/TempDir.h"

#include "export/ExportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef VELMORAK_EXE
#error "VELMORAK_EXE must name the program (tests/CMakeLists.txt)"
#endif

using namespace exporttest;

namespace {

std::string Golden(const std::string& name) {
    return ReadAll(std::string(VELMORAK_SOURCE_DIR) + "/tests/export/data/" + name);
}

struct Result {
    int status = -1; // exit status; -1 when it did not exit by itself in time
    std::string err; // standard error
    std::string out; // standard output
};

struct RunOptions {
    bool withoutDacOverride = false; // take the capabilities that let root read any folder
    bool offscreen = true;           // else no display and no platform chosen, as under cron
    int seconds = 120;               // then it is killed
    bool fullProgram = false;        // velmorak-gui, which velmorak hands windows to
};

std::string FullProgram() {
    const std::string launcher = VELMORAK_EXE;
    return launcher.substr(0, launcher.rfind('/') + 1) + "velmorak-gui";
}

// Runs the program with args in an environment of its own.
Result RunVelmorak(const std::vector<std::string>& args, const std::string& home, RunOptions options = {}) {
    std::vector<std::string> env = {"VELMORAK_HOME=" + home, "TZ=Asia/Tokyo",
                                    "HOME=" + home,          "XDG_RUNTIME_DIR=" + home,
                                    "PATH=/usr/bin:/bin",    "ASAN_OPTIONS=detect_leaks=0"};
    if (options.offscreen)
        env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<std::string> argv = {options.fullProgram ? FullProgram() : std::string(VELMORAK_EXE)};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    int errPipe[2], outPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return {};
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errPipe[1], 2);
        ::dup2(outPipe[1], 1);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        if (options.withoutDacOverride) {
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        }
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    ::close(outPipe[1]);
    Result result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    pollfd fds[2] = {{errPipe[0], POLLIN, 0}, {outPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&result.err, &result.out};
    char buffer[4096];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const int left = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        if (left <= 0 || ::poll(fds, 2, left) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, size_t(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1; // a negative descriptor is left out by poll
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            ::close(p.fd);
    int status = 0;
    if (std::chrono::steady_clock::now() >= deadline)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && std::chrono::steady_clock::now() < deadline)
        result.status = WEXITSTATUS(status);
    return result;
}

// Whether the program can be run without the capabilities that let root
// read every folder; root without CAP_SETPCAP cannot drop them.
bool CanRunWithoutDacOverride() {
    if (::geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_SETPCAP));
}

void SetTimes(const std::string& path, const COleDateTime& write, const COleDateTime& access) {
    int64_t w = 0, a = 0;
    ASSERT_TRUE(write.ToUnixTime(w));
    ASSERT_TRUE(access.ToUnixTime(a));
    struct timespec times[2] = {{a, 0}, {w, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Settings for the run: the text encoding and newline, and column sets that
// leave out what the file system decides (sizes on disk, creation times) and
// that move, rename and drop columns.
QByteArray Settings(int textCode, const std::vector<CExportData>& folderSet,
                    const std::vector<CExportData>& fileSet) {
    CIniData ini(nullptr);
    ini.SetDefaults();
    ini.m_TEXTCODE = textCode;
    // The columns given first, then the rest of the set, disabled.
    auto apply = [](std::vector<CExportData>& target, const std::vector<CExportData>& given) {
        std::vector<bool> used(target.size());
        std::vector<CExportData> set = given;
        for (const CExportData& c : given)
            used[size_t(c.m_Id)] = true;
        for (size_t id = 0; id < target.size(); ++id)
            if (!used[id])
                set.push_back({int(id), 0, target[id].m_Title});
        target = set;
    };
    apply(ini.m_Option3TFolder, folderSet);
    apply(ini.m_Option3TFile, fileSet);
    return ini.SaveToBytes();
}

void WriteSettings(const TempDir& home, const QByteArray& bytes) {
    home.write("Velmorak.ini", std::string(bytes.constData(), size_t(bytes.size())));
}

// The placeholder @ROOT@ of a golden file, in its encoding, replaced by root.
std::string WithRoot(std::string golden, const std::string& root, int encoding) {
    auto encode = [encoding](const std::string& ascii) {
        if (encoding != 1 && encoding != 5)
            return ascii;
        std::string wide;
        for (char c : ascii) {
            if (encoding == 5)
                wide += '\0';
            wide += c;
            if (encoding == 1)
                wide += '\0';
        }
        return wide;
    };
    const std::string from = encode("@ROOT@"), to = encode(root);
    for (size_t at = golden.find(from); at != std::string::npos; at = golden.find(from, at + to.size()))
        golden.replace(at, from.size(), to);
    return golden;
}

// The run's result file and its two CSV files, named alike.
struct Written {
    std::string dat, folderCsv, fileCsv;
};
Written FindWritten(const std::string& history, const std::string& out) {
    Written w;
    const std::vector<std::string> dats = Names(history);
    EXPECT_EQ(dats.size(), 1u);
    if (dats.size() != 1)
        return w;
    const std::string base = dats[0].substr(0, dats[0].size() - 4);
    EXPECT_EQ(dats[0], base + ".dat");
    EXPECT_EQ(Names(out), (std::vector<std::string>{base + "_file.csv", base + "_folder.csv"}));
    return {history + "/" + dats[0], out + "/" + base + "_folder.csv", out + "/" + base + "_file.csv"};
}

} // namespace

TEST(UnattendedRun, GoldenFilesInEveryEncoding) {
    TempDir t;
    // One file and one subfolder per folder, so that the order of a listing
    // never matters.
    const std::string root = t / "tree";
    t.write("tree/a.txt", std::string(10, 'a'));
    t.write("tree/sub/日本語 ファイル.txt", std::string(1536, 'b'));
    t.write("tree/sub/深い/c", "");
    t.mkdir("tree/sub/深い/空");
    SetTimes(root + "/a.txt", COleDateTime(2014, 1, 3, 12, 34, 56), COleDateTime(2016, 3, 5, 8, 9, 10));
    SetTimes(root + "/sub/日本語 ファイル.txt", COleDateTime(2013, 7, 8, 9, 10, 11),
             COleDateTime(2013, 7, 9, 10, 11, 12));
    SetTimes(root + "/sub/深い/c", COleDateTime(2011, 1, 1, 0, 0, 0), COleDateTime(2011, 1, 2, 0, 0, 0));
    SetTimes(root + "/sub/深い/空", COleDateTime(2010, 5, 5, 5, 5, 5), COleDateTime(2010, 5, 5, 5, 5, 5));
    SetTimes(root + "/sub/深い", COleDateTime(2012, 11, 12, 13, 14, 15),
             COleDateTime(2012, 11, 12, 13, 14, 15));
    SetTimes(root + "/sub", COleDateTime(2015, 2, 4, 5, 6, 7), COleDateTime(2015, 2, 4, 5, 6, 7));
    ASSERT_EQ(::chmod((root + "/a.txt").c_str(), 0444), 0);
    for (char c : root)
        ASSERT_TRUE(c > ' ' && c < 0x7F) << "the golden files' placeholder stands for an ASCII path";

    const std::vector<CExportData> folderSet = {
        {0, 1, QStringLiteral("フォルダ")},      {17, 1, QStringLiteral("更新日時")},
        {1, 1, QStringLiteral("サイズ")},        {3, 1, QStringLiteral("サイズ, バイト")},
        {5, 1, QStringLiteral("サイズ(KB)")},    {7, 1, QStringLiteral("サイズ(MB)")},
        {9, 1, QStringLiteral("サイズ(GB)")},    {13, 1, QStringLiteral("ファイル数")},
        {14, 1, QStringLiteral("全ファイル数")}, {15, 1, QStringLiteral("フォルダ数")},
        {16, 1, QStringLiteral("全フォルダ数")}, {18, 1, QStringLiteral("所有者")},
    };
    const std::vector<CExportData> fileSet = {
        {0, 1, QStringLiteral("ファイル")},      {18, 1, QStringLiteral("フォルダ")},
        {1, 1, QStringLiteral("サイズ")},        {3, 1, QStringLiteral("サイズ(B)")},
        {5, 1, QStringLiteral("サイズ(KB)")},    {13, 1, QStringLiteral("更新日時")},
        {17, 1, QStringLiteral("アクセス日時")}, {15, 1, QStringLiteral("所有者")},
        {14, 1, QStringLiteral("属性")},
    };
    // Encoding, newline kind, and whether the walk runs in parallel.
    const struct {
        int encoding, newline;
        bool parallel;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 0, false}, {3, 2, true}, {4, 1, false}, {5, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("encoding " + std::to_string(c.encoding));
        TempDir home, out;
        const QByteArray settings = Settings(c.encoding | c.newline << 4, folderSet, fileSet);
        WriteSettings(home, settings);
        std::vector<std::string> args = {root, "-S", "-E", out.path()};
        if (c.parallel)
            args.push_back("-P");
        const Result r = RunVelmorak(args, home.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const Written w = FindWritten(home / "history", out.path());
        if (w.dat.empty())
            continue;
        const std::string prefix = "chain_enc" + std::to_string(c.encoding);
        EXPECT_EQ(ReadAll(w.folderCsv), WithRoot(Golden(prefix + "_folder.csv"), root, c.encoding));
        EXPECT_EQ(ReadAll(w.fileCsv), WithRoot(Golden(prefix + "_file.csv"), root, c.encoding));
        EXPECT_EQ(ReadAll(home / "Velmorak.ini"), settings.toStdString()) << "the settings are not rewritten";

        std::unique_ptr<CItemRoot> loaded(CItemRoot::Load(platform::NameToQString(w.dat)));
        ASSERT_TRUE(loaded);
        const CItemFolder* top = loaded->m_RootFolder;
        EXPECT_EQ(top->GetFullPathBytes(), root);
        EXPECT_EQ(top->m_Size.load(), 1546u);
        EXPECT_EQ(top->m_FileCount.load(), 3u);
        EXPECT_EQ(top->m_FolderCount.load(), 3);
        ASSERT_EQ(top->m_Files.size(), 1u);
        EXPECT_EQ(top->m_Files[0]->GetNameBytes(), "a.txt");
        EXPECT_EQ(top->m_Files[0]->GetLastWriteTime(), COleDateTime(2014, 1, 3, 12, 34, 56));
        ASSERT_EQ(top->m_Folders.size(), 1u);
        const CItemFolder* sub = top->m_Folders[0];
        EXPECT_EQ(sub->GetNameBytes(), "sub");
        ASSERT_EQ(sub->m_Folders.size(), 1u);
        EXPECT_EQ(sub->m_Folders[0]->GetNameBytes(), "深い");
        EXPECT_EQ(sub->m_Folders[0]->m_Folders.at(0)->GetLastWriteTime(), COleDateTime(2010, 5, 5, 5, 5, 5));
    }
}

TEST(UnattendedRun, NamesWithSeparatorsQuotesLineBreaksAndBadBytes) {
    TempDir t;
    const std::string root = t / "odd";
    const std::string bad = "bad\xFF\xFE";
    t.write("odd/x,y.txt", "1");
    t.write("odd/a,b\"c/line1\nline2.txt", "333");
    t.write("odd/a,b\"c/" + bad + "/cr\r\"q\".txt", "55555");
    t.mkdir("odd/a,b\"c/" + bad + "/end,");
    const QByteArray settings = Settings(4,
                                         {{0, 1, QStringLiteral("名前 \"引用\"")},
                                          {3, 1, QStringLiteral("サイズ(B)")},
                                          {13, 1, QStringLiteral("ファイル数")}},
                                         {{0, 1, QStringLiteral("ファイル")},
                                          {18, 1, QStringLiteral("フォルダ")},
                                          {3, 1, QStringLiteral("サイズ(B)")}});
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        TempDir home, out;
        WriteSettings(home, settings);
        std::vector<std::string> args = {root, "-E", out.path() + "/", "-S"};
        if (parallel)
            args.insert(args.begin() + 1, "-P");
        const Result r = RunVelmorak(args, home.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const Written w = FindWritten(home / "history", out.path());
        if (w.dat.empty())
            continue;
        EXPECT_EQ(ReadAll(w.folderCsv), WithRoot(Golden("awkward_folder.csv"), root, 4));
        EXPECT_EQ(ReadAll(w.fileCsv), WithRoot(Golden("awkward_file.csv"), root, 4));
        std::unique_ptr<CItemRoot> loaded(CItemRoot::Load(platform::NameToQString(w.dat)));
        ASSERT_TRUE(loaded);
        const CItemFolder* abc = loaded->m_RootFolder->m_Folders.at(0);
        EXPECT_EQ(abc->GetNameBytes(), "a,b\"c");
        EXPECT_EQ(abc->m_Files.at(0)->GetNameBytes(), "line1\nline2.txt");
        EXPECT_EQ(abc->m_Folders.at(0)->GetNameBytes(), bad) << "the bytes come back as they were";
    }
}

TEST(UnattendedRun, ExitStatusAndReport) {
    TempDir t, home, out;
    t.write("data/f", "abc");
    {
        const Result r = RunVelmorak({t / "missing", "-S", "-E", out.path()}, home.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "velmorak: " + t / "missing" + " が見つかりません。\n");
        EXPECT_TRUE(Names(out.path()).empty());
        EXPECT_TRUE(Names(home / "history").empty());
    }
    {
        const Result r = RunVelmorak({t / "data", "-E", t / "gone"}, home.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("テキストへのエクスポートに失敗しました"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(t / "gone/"), std::string::npos) << r.err;
    }
    {
        // The save alone, into a folder whose parent is missing.
        const Result r = RunVelmorak({t / "data", "-S", "-V", t / "no/such"}, home.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "velmorak: 保存に失敗しました。 (" + t / "no/such" + ")\n");
    }
}

// -X splits its list at every ";" (the list has no escape), so a folder
// whose path holds one arrives in pieces: each item that names no folder (a
// piece, a folder that is not there, a relative path) is reported on standard
// error, each once, and the run goes on with the others.
TEST(UnattendedRun, ExclusionsThatNameNoFolderAreReported) {
    TempDir t;
    t.write("T;/ex1/f", "12");
    t.write("T;/keep/g", "345");
    t.write("data/ex/f", "12");
    t.write("data/keep/g", "345");
    const std::string odd = t / "T;", data = t / "data";
    const auto notFound = [](const std::string& folder) {
        return "velmorak: 除外フォルダ " + folder + " が見つからないため、除外していません\n";
    };
    const struct {
        const char* what;
        std::string target, list, err;
        std::vector<std::string> folders; // what the saved tree holds
    } cases[] = {
        {"a folder whose path holds a semicolon",
         odd,
         odd + "/ex1;" + odd + "/keep",
         notFound(t / "T") + notFound("/ex1") + notFound("/keep"),
         {"ex1", "keep"}},
        {"one found, one gone, one relative",
         data,
         data + "/ex;" + data + "/gone;data/keep;",
         notFound(data + "/gone") +
             "velmorak: 除外フォルダ data/keep は絶対パスではないため、除外していません\n",
         {"keep"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        const Result r = RunVelmorak({c.target, "-S", "-X", c.list}, home.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        const std::vector<std::string> dats = Names(home / "history");
        ASSERT_EQ(dats.size(), 1u);
        std::unique_ptr<CItemRoot> loaded(
            CItemRoot::Load(platform::NameToQString(home / ("history/" + dats[0]))));
        ASSERT_TRUE(loaded);
        std::vector<std::string> folders;
        for (const CItemFolder* f : loaded->m_RootFolder->m_Folders)
            folders.emplace_back(f->GetNameBytes());
        std::sort(folders.begin(), folders.end());
        EXPECT_EQ(folders, c.folders);
    }
}

// As under cron or over ssh: no display, and nothing chose Qt's platform.
// Either program, also the full one started by itself.
TEST(UnattendedRun, StartsWithoutADisplay) {
    TempDir t;
    t.write("data/f", "abc");
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "velmorak-gui" : "velmorak");
        TempDir home;
        const Result r =
            RunVelmorak({t / "data", "-S"}, home.path(), {.offscreen = false, .fullProgram = full});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Names(home / "history").size(), 1u);
    }
}

TEST(UnattendedRun, FoldersThatCannotBeReadAreCounted) {
    if (!CanRunWithoutDacOverride())
        GTEST_SKIP() << "root without CAP_SETPCAP cannot run the program without reading every folder";
    TempDir t;
    t.write("data/open/f", "abc");
    t.write("data/closed/secret", "xyz");
    ASSERT_EQ(::chmod((t / "data/closed").c_str(), 0), 0);
    for (bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        TempDir home, out;
        std::vector<std::string> args = {t / "data", "-S", "-E", out.path()};
        if (parallel)
            args.push_back("-P");
        const Result r = RunVelmorak(args, home.path(), {.withoutDacOverride = true});
        EXPECT_EQ(r.status, 0) << "what could be read was scanned, saved and exported";
        EXPECT_EQ(r.err, "velmorak: 読み取れなかったフォルダ: 1\n");
        EXPECT_EQ(Names(out.path()).size(), 2u);
    }
    ::chmod((t / "data/closed").c_str(), 0755);
}

// -R asks for the message of a target that cannot be listed. Where nobody
// could answer a message box (no display, the offscreen platform), it goes to
// standard error and the run ends with status 1, as without -R; it never
// waits for an answer.
TEST(UnattendedRun, ReportedMissingTargetEndsWithoutADisplay) {
    TempDir t, home;
    for (bool offscreen : {false, true}) {
        SCOPED_TRACE(offscreen ? "offscreen" : "no display");
        const Result r =
            RunVelmorak({t / "missing", "-S", "-R"}, home.path(), {.offscreen = offscreen, .seconds = 60});
        EXPECT_EQ(r.status, 1) << "-1: still waiting when it was killed";
        EXPECT_EQ(r.err, "velmorak: " + t / "missing" + " が見つかりません。\n");
        EXPECT_TRUE(Names(home / "history").empty());
    }
}

// The walk must both list the target and look its entries up in it: a
// target that allows only one of the two (or neither) is a failure like a
// missing one, never an empty analysis.
TEST(UnattendedRun, TargetThatCannotBeEnteredOrListedFails) {
    if (!CanRunWithoutDacOverride())
        GTEST_SKIP() << "root without CAP_SETPCAP cannot run the program without reading every folder";
    TempDir t;
    t.write("data/f", "abc");
    t.mkdir("data/sub");
    const std::string target = t / "data";
    const struct {
        mode_t mode;
        const char* what;
    } cases[] = {{0644, "listed, not entered"}, {0311, "entered, not listed"}, {0, "neither"}};
    for (const auto& c : cases) {
        for (bool parallel : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (parallel ? ", parallel" : ", serial"));
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
            TempDir home, out;
            std::vector<std::string> args = {target, "-S", "-E", out.path()};
            if (parallel)
                args.push_back("-P");
            const Result r = RunVelmorak(args, home.path(), {.withoutDacOverride = true});
            ::chmod(target.c_str(), 0755);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "velmorak: " + target + " が見つかりません。\n");
            EXPECT_TRUE(Names(out.path()).empty());
            EXPECT_TRUE(Names(home / "history").empty());
        }
    }
}

// As Linux command lines do: the usage on standard output, status 0, and
// nothing else happens, whatever else the command line asks for.
TEST(UnattendedRun, HelpPrintsTheUsage) {
    TempDir t, home;
    t.write("data/f", "abc");
    const std::vector<std::vector<std::string>> lines = {
        {"--help"}, {"-h"}, {t / "data", "-S", "-h"}, {t / "data", "--help", "-S"}};
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(args.front());
        for (bool offscreen : {true, false}) {
            const Result r = RunVelmorak(args, home.path(), {.offscreen = offscreen, .seconds = 60});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, CCommandLineInfoEx::UsageText().toStdString());
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_TRUE(Names(home / "history").empty());
    EXPECT_FALSE(std::ifstream(home / "Velmorak.ini").good()) << "no settings were written";
}

// The shared libraries an ELF executable names (its DT_NEEDED entries).
std::vector<std::string> NeededLibraries(const std::string& path) {
    std::vector<std::string> needed;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return needed;
    auto read = [fd](void* to, size_t n, off_t at) { return ::pread(fd, to, n, at) == ssize_t(n); };
    Elf64_Ehdr eh{};
    std::vector<Elf64_Shdr> sections;
    if (read(&eh, sizeof eh, 0) && eh.e_shentsize == sizeof(Elf64_Shdr)) {
        sections.resize(eh.e_shnum);
        if (!read(sections.data(), sections.size() * sizeof(Elf64_Shdr), off_t(eh.e_shoff)))
            sections.clear();
    }
    for (const Elf64_Shdr& dynamic : sections) {
        if (dynamic.sh_type != SHT_DYNAMIC || dynamic.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[dynamic.sh_link];
        std::vector<Elf64_Dyn> entries(dynamic.sh_size / sizeof(Elf64_Dyn));
        std::string text(strings.sh_size, '\0');
        if (!read(entries.data(), entries.size() * sizeof(Elf64_Dyn), off_t(dynamic.sh_offset)) ||
            !read(text.data(), text.size(), off_t(strings.sh_offset)))
            break;
        for (const Elf64_Dyn& e : entries)
            if (e.d_tag == DT_NEEDED && e.d_un.d_val < text.size())
                needed.emplace_back(text.c_str() + e.d_un.d_val);
    }
    ::close(fd);
    return needed;
}

// The program that a scheduled job starts links Qt Core and the engines
// alone, so that its start loads no window system; windows are velmorak-gui's.
TEST(UnattendedRun, ProgramLinksNoWindowSystem) {
    auto count = [](const std::vector<std::string>& needed, const std::string& prefix) {
        return std::count_if(needed.begin(), needed.end(),
                             [&prefix](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    };
    const std::vector<std::string> launcher = NeededLibraries(VELMORAK_EXE);
    EXPECT_EQ(count(launcher, "libQt6Core.so"), 1);
    for (const char* library : {"libQt6Gui.so", "libQt6Widgets.so", "libQt6DBus.so", "libQt6Network.so"})
        EXPECT_EQ(count(launcher, library), 0) << library;
    EXPECT_EQ(count(NeededLibraries(FullProgram()), "libQt6Widgets.so"), 1);
}
