// ThreadSanitizer suppressions, compiled into every *_tsan_test executable.
// oneTBB comes from Debian uninstrumented: its hand-over of tasks between
// threads happens inside the library, unseen, so accesses that its header
// templates make to their own task objects look unordered. Reports whose
// access lies in those headers (by file, or by name where the file is not
// known), in its wait bookkeeping, or in calls the library itself makes (its
// memcmp, its delete[] at exit) are dropped; our code orders its own data
// with its own atomics and stays checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race_top:/oneapi/tbb/\n"
           "race_top:tbb::detail::\n"
           "race:tbb::detail::d1::wait_context\n"
           "race:libtbb.so.12\n"
           "called_from_lib:libtbb.so\n";
}
