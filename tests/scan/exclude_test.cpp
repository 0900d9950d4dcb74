// The exclusion set: which settings entries it keeps for a scan root, and how
// each entry excludes one folder and then leaves the set.
#include "scan/Exclude.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Built(const QStringList& list, const QString& root) {
    CExclude e;
    e.Build(list, root);
    return e.m_Folders;
}

} // namespace

TEST(Exclude, BuildKeepsTheBroadestEnabledEntriesBelowTheRoot) {
    using V = std::vector<std::string>;
    struct Case {
        QStringList list;
        QString root;
        V want;
    };
    const Case cases[] = {
        {{}, "/", {}},
        // disabled entry, an enabled one and one below it
        {{"0/tmp", "1/data", "1/data/old"}, "/", {"/data/"}},
        // the same folder twice, with and without the final "/"
        {{"1/data", "1/data/"}, "/", {"/data/"}},
        // a broader entry after a narrower one replaces it
        {{"1/data/old", "1/srv", "1/data"}, "/", {"/srv/", "/data/"}},
        // any state character but "0" enables
        {{"x/data", "2/srv"}, "/", {"/data/", "/srv/"}},
        // only entries below the root; names compare case-sensitively
        {{"1/home/u/a", "1/home/v/b", "1/HOME/u/c"}, "/home/u", {"/home/u/a/"}},
        {{"1/home/u/a"}, "/home/u/", {"/home/u/a/"}},
        // "/home/user" is not below "/home/u"
        {{"1/home/user/x"}, "/home/u", {}},
        // the root itself excludes nothing; empty and relative entries are skipped
        {{"1/home/u", "1/home/u/", "1", "", "1relative"}, "/home/u", {}},
        {{"1/"}, "/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.join(QLatin1Char(',')).toStdString() + " @ " + c.root.toStdString());
        EXPECT_EQ(Built(c.list, c.root), c.want);
    }
}

TEST(Exclude, EachEntryExcludesOneFolderAndLeaves) {
    CExclude e;
    EXPECT_TRUE(e.CheckFolder(std::string_view("/anything"))); // an empty set allows everything
    e.Build({"1/data", "1/srv/www"}, "/");
    EXPECT_TRUE(e.CheckFolder(std::string_view("/database")));
    EXPECT_TRUE(e.CheckFolder(std::string_view("/Data")));
    EXPECT_TRUE(e.CheckFolder(std::string_view("/srv")));
    EXPECT_FALSE(e.CheckFolder(std::string_view("/data")));
    EXPECT_EQ(e.m_Folders, std::vector<std::string>{"/srv/www/"});
    // The entry is gone, so the same folder is allowed the second time.
    EXPECT_TRUE(e.CheckFolder(std::string_view("/data")));
    // A folder below an entry is refused by it as well (with or without a final "/").
    EXPECT_FALSE(e.CheckFolder(QStringLiteral("/srv/www/site/")));
    EXPECT_TRUE(e.IsEmpty());
    // Build refills the set for the next walk.
    e.Build({"1/data"}, "/");
    EXPECT_FALSE(e.CheckFolder(std::string_view("/data/")));
}
