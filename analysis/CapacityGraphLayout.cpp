/*
 * Turns a used size and a capacity into plain drawing data: coloured column ranges, a scale
 * maximum and a text. LayoutCapacityGraph picks one of several cases and leaves the maximum at 0
 * where no scale applies. That maximum is what ScaleTicks and ScaleTickX take to place the ticks,
 * with CalcScaleStep choosing their spacing. The functions share no state.
 */
#include "analysis/CapacityGraphLayout.h"

#include "model/Format.h"
#include "model/Units.h"

#include <algorithm>

uint64_t CalcScaleStep(uint64_t maximum) {
    int k = 0;
    // Each shift drops the remainder, so 1,536 bytes counts as 1 of the next unit; k remembers how
    // many units to shift back.
    while (maximum >= 1024) {
        maximum >>= 10;
        ++k;
    }
    double b = double(maximum), c = 1;
    while (b >= 10) {
        b /= 10;
        c *= 10;
    }
    // An exact 1, 10, 100 or 1000 comes to 10 here; a maximum of 0 never comes.
    while (b <= 1 && b > 0) {
        b *= 10;
        c /= 10;
    }
    // 150 KB arrives as b = 1.5, c = 100 and gives 20; 300 KB as b = 3, c = 100 gives 50; from b =
    // 5 on, c itself is the step.
    if (b < 5)
        c *= b >= 2 ? 0.5 : 0.2;
    uint64_t step;
    if (c < 0.5) {
        step = 512;
        // For a maximum of a few bytes k becomes -1, which the return must not use as a shift
        // count.
        --k;
    } else if (c < 1) {
        step = 1;
    } else {
        step = uint64_t(c);
    }
    return k > 0 ? step << (10 * k) : step;
}

std::vector<uint64_t> ScaleTicks(uint64_t maximum) {
    std::vector<uint64_t> ticks;
    if (maximum == 0)
        return ticks;
    const uint64_t step = CalcScaleStep(maximum);
    for (uint64_t v = step; v < maximum; v += step) {
        ticks.push_back(v);
        // Near the top of the range v + step would wrap: for 15 EB the step is 2 EB, and 14 EB + 2
        // EB is 2^64, which becomes 0 and would loop forever.
        if (v > UINT64_MAX - step)
            break;
    }
    return ticks;
}

int ScaleTickX(int left, int right, uint64_t value, uint64_t maximum) {
    if (maximum == 0)
        return left - 1;
    // Multiplying as doubles avoids 64-bit overflow. On [0, 300), 100 of 1,000 gives 30 - 1 = 29.
    return left + int(double(right - left) * double(value) / double(maximum)) - 1;
}

namespace {

// A(x): the size with its unit ("100.00 MB"); B(x): the grouped byte count.
QString A(uint64_t x) {
    return FormatSize(SIZEDISP_AUTO, 1, x);
}
QString B(uint64_t x) {
    return FormatSize(SIZEDISP_BYTE, 1, x);
}

QString Used(uint64_t used) {
    return QStringLiteral("使用量　：%1 (%2 bytes)").arg(A(used), B(used));
}

QString Line(const char16_t* label, uint64_t x) {
    return QString::fromUtf16(label) + QStringLiteral("：%1 (%2 bytes)").arg(A(x), B(x));
}

// The split column of a part a / b of the width, truncated.
int Split(int width, uint64_t a, uint64_t b) {
    return std::clamp(int(double(width) * double(a) / double(b)), 0, width);
}

} // namespace

CCapacityGraphLayout LayoutCapacityGraph(uint64_t used, uint64_t capacity, bool reading, int width) {
    using G = CCapacityGraphLayout;
    G g;
    // Split's clamp needs an upper bound that is not below 0.
    width = std::max(0, width);
    if (reading) {
        g.m_Parts = {{0, width, G::Grey}};
        g.m_Text = QStringLiteral("Data Reading ...");
        g.m_Reading = true;
        return g;
    }
    const uint64_t U = used, K = capacity;
    // The zero cases come first, so the divisions further down never have a zero divisor.
    if (K == 0 && U == 0) {
        g.m_Parts = {{0, width, G::Grey}};
    } else if (K == 0) {
        g.m_Parts = {{0, width, G::Red}};
        g.m_ScaleMaximum = U;
        g.m_Text = Used(U) + u'\n' + Line(u"不足容量", U);
    } else if (U == 0) {
        g.m_Parts = {{0, width, G::Grey}};
        g.m_ScaleMaximum = K;
        g.m_Text = QStringLiteral("使用量　：0 (0 bytes) 0 %\n") + Line(u"空き容量", K);
    } else if (U == K) {
        g.m_Parts = {{0, width, G::Green}};
        g.m_ScaleMaximum = K;
        g.m_Text = Used(U) + QStringLiteral(" 100 %\n空き容量：0 (0 bytes)");
    } else if (U < K) {
        // A small share can truncate to column 0, leaving the green part with no width.
        const int x = Split(width, U, K);
        g.m_Parts = {{0, x, G::Green}, {x, width, G::Grey}};
        g.m_ScaleMaximum = K;
        g.m_Text = Used(U) + QStringLiteral(" %1 %\n").arg(FormatDecimal(double(U) / double(K) * 100)) +
                   Line(u"空き容量", K - U);
    } else {
        // The bar now spans the used size: 300 used of 200 at width 300 turns red at column 200,
        // while the text says 150 %.
        const int x = Split(width, K, U);
        g.m_Parts = {{0, x, G::Green}, {x, width, G::Red}};
        g.m_ScaleMaximum = U;
        g.m_Text = Used(U) + QStringLiteral(" %1 %\n").arg(FormatDecimal(double(U) / double(K) * 100)) +
                   Line(u"不足容量", U - K);
    }
    return g;
}
