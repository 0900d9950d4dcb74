#include "bench/views/BenchViews.h"

// Filled in with the folder tree view.
double MeasureTreeExpand100k() {
    return -1;
}
