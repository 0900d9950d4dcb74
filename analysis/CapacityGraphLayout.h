#pragma once
// What the capacity graph shows for a used size U (the included files' size
// on disk) against a disk's capacity K, worked out without a window: the bar's
// parts (free space grey, used space within the capacity green, beyond it
// red), the maximum of the size scale along its bottom edge with the
// positions of its ticks, and the two lines of its text box ("Data Reading
// ..." alone while files are being added).
//
//   CCapacityGraphLayout g = LayoutCapacityGraph(used, capacity, reading, width);
//   for (const auto& part : g.m_Parts) paint(part.left, part.right, part.fill);
//
// No state: safe on any thread.
#include <QString>
#include <cstdint>
#include <vector>

// The step of the scale up to maximum (bytes, > 0): 1, 2 or 5 times a power
// of ten in the largest 1024-based unit of maximum, or 512 of the unit below
// when that would be less than one: 1,000 bytes -> 100 bytes, 150 KB -> 20 KB,
// exactly 1 GB -> 512 MB, 2 TB -> 1 TB, 1 byte -> 512 bytes.
uint64_t CalcScaleStep(uint64_t maximum);

// The values of the scale's ticks: every multiple of the step below maximum
// (none when the step is not below it, or maximum is 0).
std::vector<uint64_t> ScaleTicks(uint64_t maximum);

// The x of the tick of value on a scale over [left, right): one pixel left of
// left + (right - left) x value / maximum, truncated.
int ScaleTickX(int left, int right, uint64_t value, uint64_t maximum);

struct CCapacityGraphLayout {
    enum Fill { Grey, Green, Red };
    struct Part {
        int left;  // first column
        int right; // one past the last column
        Fill fill;
    };

    std::vector<Part> m_Parts;   // from the left edge to the right one
    uint64_t m_ScaleMaximum = 0; // 0: no scale
    QString m_Text;              // empty: no text box
    bool m_Reading = false;      // the text box centred in both directions
};

// The graph of a client area width pixels wide.
CCapacityGraphLayout LayoutCapacityGraph(uint64_t used, uint64_t capacity, bool reading, int width);
