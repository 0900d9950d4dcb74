// External tools started on paths, with a real program that writes what it
// received: the tool's own options split as a shell would, then each path as
// one argument with the bytes of its name, also where the name is not valid
// UTF-8; without paths, the options are left out too.
#include "platform/NameBytes.h"
#include "support/ArgvDump.h"
#include "support/TempDir.h"
#include "support/TestEnvironment.h"
#include "views/ExternalTools.h"

#include <gtest/gtest.h>

TEST(ExternalTools, PathsArriveAsTheBytesOfTheirNames) {
    TempDir t;
    const std::string script = argvdump::WriteScript(t.path());
    ASSERT_FALSE(script.empty());
    const std::string invalid = t / "inv\xc3", blank = t / "a b 'c'";
    t.write("inv\xc3", "x");
    const QString command = QStringLiteral("\"%1\" --tool").arg(platform::NameToQString(script));
    const struct {
        const char* what;
        QString options;
        QStringList paths;
        std::vector<std::string> args; // after the working folder and --tool
    } cases[] = {
        {"a name that is not UTF-8",
         QStringLiteral("-n \"two words\""),
         {platform::NameToQString(invalid), platform::NameToQString(blank)},
         {"-n", "two words", invalid, blank}},
        {"no path: no options either", QStringLiteral("-n"), {}, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = t / ("out" + std::to_string(n++));
        testenv::ScopedEnv dump(argvdump::kEnv, out);
        ASSERT_TRUE(StartExternalTool(command, c.options, c.paths));
        std::vector<std::string> got = argvdump::WaitFor(out);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], "--tool");
        EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.end()), c.args);
    }
    EXPECT_FALSE(StartExternalTool(QString(), QString(), {}));
    EXPECT_FALSE(StartExternalTool(QStringLiteral("/nonexistent/tool"), QString(), {QStringLiteral("/")}));
}
