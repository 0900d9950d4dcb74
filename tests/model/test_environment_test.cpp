// The environment every test executable starts in: the program data folder,
// the home folder and the XDG folders of the run's own temporary folder, a
// private runtime folder and Tokyo time, before any test; and the scoped
// changes that tests make on top of it put back.
#include "model/globalhelper.h"
#include "platform/OleDateTime.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <sys/stat.h>

namespace {

std::string Env(const char* name) {
    return qgetenv(name).toStdString();
}

} // namespace

TEST(TestEnvironment, NothingOfTheUsersIsReachable) {
    const std::string run = testenv::RunFolder();
    ASSERT_FALSE(run.empty());
    struct stat st;
    ASSERT_EQ(stat(run.c_str(), &st), 0) << run;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    const struct {
        const char* name;
        std::string want;
    } cases[] = {
        {"VELMORAK_HOME", run + "/velmorak"}, {"HOME", run},
        {"XDG_CONFIG_HOME", run + "/config"}, {"XDG_DATA_HOME", run + "/data"},
        {"XDG_CACHE_HOME", run + "/cache"},   {"XDG_RUNTIME_DIR", run + "/run"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Env(c.name), c.want) << c.name;
    EXPECT_EQ(GetExeFolder(), QString::fromStdString(run + "/velmorak/"));
    // Qt takes only a runtime folder that is its owner's alone.
    ASSERT_EQ(stat((run + "/run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Env("TZ"), "Asia/Tokyo");
    EXPECT_EQ(COleDateTime::FromUnixTime(0).Format().toStdString(), "1970/01/01 09:00:00");
}

TEST(TestEnvironment, ScopedChangesArePutBackNewestFirst) {
    const std::string home = Env("HOME"), data = Env("XDG_DATA_HOME");
    const char* absent = "VELMORAK_TEST_NEVER_SET";
    ASSERT_FALSE(qEnvironmentVariableIsSet(absent));
    {
        testenv::ScopedEnv env;
        env.Set(absent, "one");
        env.Set(absent, std::string("two")); // set twice: its absence comes back
        env.Set("HOME", "/elsewhere");
        env.Unset("XDG_DATA_HOME");
        const testenv::ScopedEnv zone("TZ", "UTC");
        EXPECT_EQ(Env(absent), "two");
        EXPECT_EQ(Env("HOME"), "/elsewhere");
        EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_DATA_HOME"));
        EXPECT_EQ(COleDateTime::FromUnixTime(0).Format().toStdString(), "1970/01/01 00:00:00");
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(absent));
    EXPECT_EQ(Env("HOME"), home);
    EXPECT_EQ(Env("XDG_DATA_HOME"), data);
    EXPECT_EQ(COleDateTime::FromUnixTime(0).Format().toStdString(), "1970/01/01 09:00:00");
}
