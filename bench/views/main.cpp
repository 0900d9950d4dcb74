// bench_views: interactive speed of the main window's views.
// Prints its figures as key=value pairs on its last line.
#include "bench/views/BenchViews.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const double expand = MeasureTreeExpand100k();
    const double sort = MeasureListSort1m();
    std::printf("tree_expand_100k_ms=%.0f list_sort_1m_ms=%.0f\n", expand, sort);
    return 0;
}
