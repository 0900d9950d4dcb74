// The one preparation of a scan context, in its parts: the options and the
// owners, the scan filter's say, the exclusion set built for the start path,
// and the volume's cluster size, each only when asked for.
#include "ScanTestSupport.h"
#include "TreeCompare.h"

#include "platform/NameBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

using namespace scantest;

TEST(ScanContext, PreparedInParts) {
    TempDir t;
    t.mkdir("root/skip");
    const QString root = platform::NameToQString(t / "root");
    CScanOptions options;
    options.m_AnalyCount = 3;
    options.m_AnalySum = 1;
    options.m_NoJunkPoint = 1;
    options.m_NoEmptyFolder = 1;
    options.m_Exclude = true;
    options.m_ExcludeFolders = {u'1' + root + QStringLiteral("/skip"), u'0' + root + QStringLiteral("/off"),
                                QStringLiteral("1/elsewhere")};

    CAnalyContext context(root);
    PrepareScanContext(context, options, SCANPREP_OPTIONS);
    EXPECT_EQ(context.m_AnalyCount, 3);
    EXPECT_EQ(context.m_AnalySum, 1);
    EXPECT_EQ(context.m_NoJunkPoint, 1);
    EXPECT_EQ(context.m_NoEmptyFolder, 1);
    EXPECT_EQ(context.m_Owner, 0) << "not asked for";
    EXPECT_EQ(context.m_UseScanFilter, 0);
    EXPECT_EQ(context.m_ClusterSize, 0) << "the volume is a part of its own";
    EXPECT_TRUE(context.m_Exclude.CheckFolder(root + QStringLiteral("/skip"))) << "and so are the exclusions";

    PrepareScanContext(context, options, SCANPREP_EXCLUSIONS);
    EXPECT_TRUE(context.m_Exclude.CheckFolder(root + QStringLiteral("/off")));
    EXPECT_FALSE(context.m_Exclude.CheckFolder(root + QStringLiteral("/skip")));
    PrepareScanContext(context, options, SCANPREP_EXCLUSIONS); // again, as after a count pass
    EXPECT_FALSE(context.m_Exclude.CheckFolder(root + QStringLiteral("/skip/below")));
    options.m_Exclude = false; // the list is ignored
    PrepareScanContext(context, options, SCANPREP_EXCLUSIONS);
    EXPECT_TRUE(context.m_Exclude.CheckFolder(root + QStringLiteral("/skip")));

    PrepareScanContext(context, options, SCANPREP_VOLUME);
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs((t / "root").c_str(), &vfs), 0);
    EXPECT_EQ(context.m_ClusterSize, int(vfs.f_frsize));

    // The scan filter picks the filtered walks only where the options let it.
    CScanFilter filter;
    filter.m_Enable = 1;
    WithScanFilter(filter, [&] {
        for (bool applies : {false, true}) {
            CAnalyContext c(root);
            options.m_ScanFilter = applies;
            PrepareScanContext(c, options);
            EXPECT_EQ(ScanFlagsOf(c, false).filter, applies);
            EXPECT_NE(c.m_ClusterSize, 0) << "all parts by default";
        }
    });
}
