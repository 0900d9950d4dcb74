#include "bench/views/BenchViews.h"

// Filled in with the list-view base.
double MeasureListSort1m() {
    return -1;
}
