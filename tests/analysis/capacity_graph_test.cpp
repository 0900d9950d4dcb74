// What the capacity graph shows, without a window: the scale's step and ticks
// for the maxima of its table, where the bar splits, and the text of each
// state (reading, empty, shortage on a disk of 0, empty disk, full, free
// space, shortage).
#include "analysis/CapacityGraphLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint64_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB, TiB = 1024 * GiB;
using G = CCapacityGraphLayout;

std::string Text(const G& g) {
    return g.m_Text.toStdString();
}

} // namespace

TEST(CapacityGraph, ScaleStepsAndTicks) {
    const struct {
        uint64_t maximum, step;
        size_t ticks;
    } cases[] = {
        {1000, 100, 9},
        {1023, 200, 5},
        {150 * KiB, 20 * KiB, 7},
        {100 * MiB, 10 * MiB, 9},
        {GiB, 512 * MiB, 1},
        {3 * GiB / 2, 512 * MiB, 2},
        {5 * GiB, GiB, 4},
        {300 * GiB, 50 * GiB, 5},
        {700 * GiB, 100 * GiB, 6},
        {2 * TiB, TiB, 1},
        {1, 512, 0},
        {UINT64_MAX, uint64_t(1) << 61, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcScaleStep(c.maximum), c.step) << c.maximum;
        const std::vector<uint64_t> ticks = ScaleTicks(c.maximum);
        EXPECT_EQ(ticks.size(), c.ticks) << c.maximum;
        // The last tick always lies left of the maximum.
        if (!ticks.empty()) {
            EXPECT_LT(ticks.back(), c.maximum);
        }
    }
    EXPECT_TRUE(ScaleTicks(0).empty());
    // Ticks sit one pixel left of their share of the width.
    EXPECT_EQ(ScaleTickX(0, 400, 50, 100), 199);
    EXPECT_EQ(ScaleTickX(10, 110, 1, 3), 42);
}

TEST(CapacityGraph, EveryStateItsBarAndText) {
    const int w = 400;
    // Reading: grey, centred notice, no scale.
    G g = LayoutCapacityGraph(50, 100, true, w);
    EXPECT_EQ(g.m_Parts.size(), 1u);
    EXPECT_EQ(g.m_Parts[0].fill, G::Grey);
    EXPECT_EQ(Text(g), "Data Reading ...");
    EXPECT_TRUE(g.m_Reading);
    EXPECT_EQ(g.m_ScaleMaximum, 0u);

    // Nothing used on a disk of 0: the grey bar alone.
    g = LayoutCapacityGraph(0, 0, false, w);
    EXPECT_EQ(g.m_Parts[0].fill, G::Grey);
    EXPECT_TRUE(g.m_Text.isEmpty());
    EXPECT_EQ(g.m_ScaleMaximum, 0u);

    // A disk of 0: all red, the shortage is the used size.
    g = LayoutCapacityGraph(100 * MiB, 0, false, w);
    ASSERT_EQ(g.m_Parts.size(), 1u);
    EXPECT_EQ(g.m_Parts[0].fill, G::Red);
    EXPECT_EQ(g.m_ScaleMaximum, 100 * MiB);
    EXPECT_EQ(Text(g), "使用量　：100.00 MB (104,857,600 bytes)\n不足容量：100.00 MB (104,857,600 bytes)");

    // An empty disk.
    g = LayoutCapacityGraph(0, 100 * MiB, false, w);
    EXPECT_EQ(g.m_Parts[0].fill, G::Grey);
    EXPECT_EQ(g.m_ScaleMaximum, 100 * MiB);
    EXPECT_EQ(Text(g), "使用量　：0 (0 bytes) 0 %\n空き容量：100.00 MB (104,857,600 bytes)");

    // Exactly full.
    g = LayoutCapacityGraph(100 * MiB, 100 * MiB, false, w);
    ASSERT_EQ(g.m_Parts.size(), 1u);
    EXPECT_EQ(g.m_Parts[0].fill, G::Green);
    EXPECT_EQ(Text(g), "使用量　：100.00 MB (104,857,600 bytes) 100 %\n空き容量：0 (0 bytes)");

    // A quarter used: green to x = 100, grey beyond.
    g = LayoutCapacityGraph(25 * MiB, 100 * MiB, false, w);
    ASSERT_EQ(g.m_Parts.size(), 2u);
    EXPECT_EQ(g.m_Parts[0].fill, G::Green);
    EXPECT_EQ(g.m_Parts[0].right, 100);
    EXPECT_EQ(g.m_Parts[1].fill, G::Grey);
    EXPECT_EQ(g.m_Parts[1].left, 100);
    EXPECT_EQ(g.m_Parts[1].right, w);
    EXPECT_EQ(g.m_ScaleMaximum, 100 * MiB);
    EXPECT_EQ(Text(g),
              "使用量　：25.00 MB (26,214,400 bytes) 25.00 %\n空き容量：75.00 MB (78,643,200 bytes)");

    // 150 MB on 100 MB: green to 2/3 of the width, red beyond, the scale to the used size.
    g = LayoutCapacityGraph(150 * MiB, 100 * MiB, false, w);
    ASSERT_EQ(g.m_Parts.size(), 2u);
    EXPECT_EQ(g.m_Parts[0].right, 266);
    EXPECT_EQ(g.m_Parts[1].fill, G::Red);
    EXPECT_EQ(g.m_ScaleMaximum, 150 * MiB);
    EXPECT_EQ(Text(g),
              "使用量　：150.00 MB (157,286,400 bytes) 150.00 %\n不足容量：50.00 MB (52,428,800 bytes)");

    // Just above: a thin red part at the right, above 100 %.
    g = LayoutCapacityGraph(100 * MiB + 1, 100 * MiB, false, w);
    EXPECT_EQ(g.m_Parts[0].right, w - 1);
    EXPECT_EQ(g.m_Parts[1].fill, G::Red);
    EXPECT_NE(g.m_Text.indexOf(QStringLiteral(" 100.00 %")), -1); // rounds down, never "100 %"
    EXPECT_NE(g.m_Text.indexOf(QStringLiteral("不足容量：1 Bytes (1 bytes)")), -1);
}
