#include "HeapPolicy.h"

#include <malloc.h>

namespace model {

void ReturnBigBlocksToTheSystem() {
    // Setting either bound turns the raising of both off.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
}

} // namespace model
