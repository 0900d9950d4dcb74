#pragma once
// The figures of bench_views, one function per view; each returns milliseconds.
double MeasureTreeExpand100k();
double MeasureListSort1m();
