#pragma once
#include <string>

// bench_scan --whole: the whole program's unattended run against the minimal
// parallel walker, each a process of its own (WholeRun.cpp). program: the
// velmorak executable, empty for the one of this build. Returns the exit
// status of the bench.
int RunWholeBench(const std::string& path, const std::string& program);
