#pragma once
// The steps of one scan, in the one order every caller needs: the volume's
// cluster size, the count pass when asked for, and the scan itself, with the
// entries of the family (scan/AnalyzeThreadProc.h) picked by the context's
// flags. The progress dialogs' controller (app/ScanControl.h) runs it on its
// thread and the unattended run (scan/BackgroundAnalysis.h) on its worker.
//
//   PrepareScanContext(context, options, SCANPREP_OPTIONS | SCANPREP_EXCLUSIONS);
//   const ScanSequenceEnd end = RunScanSequence(context, options, countFirst, parallel,
//                                               [](ScanStage stage, CAnalyContext&) { ... });
//
// The count pass uses up the exclusion set (each entry leaves it once it has
// excluded its folder) and counts the folders it cannot read, so between the
// two walks the exclusions are built again and the unreadable folders start
// again from 0: what the context says afterwards is the scan's alone.
//
// A cancel is never lost: the sequence never resets the flag, so a cancel
// during the count pass, or in its end stage, ends the sequence before the
// scan starts.
#include <functional>

class CAnalyContext;
struct CScanOptions;

// The moments the stage callback is told of, in this order: CountStart and
// CountEnd around the count pass and Counted once the scan is about to follow
// it (only with the count pass; Counted only when the count pass was not
// stopped), then ScanStart and ScanEnd around the scan.
enum class ScanStage { CountStart, CountEnd, Counted, ScanStart, ScanEnd };
// Called on the thread that runs the sequence. It may cancel the context, or
// wait there while another thread acts at exactly that moment.
using ScanStageCallback = std::function<void(ScanStage, CAnalyContext&)>;

// How the sequence ended: stopped (cancelled or failed) in the count pass,
// before any scan; stopped in the scan, whose partial tree is consistent; or
// the scan completed.
enum class ScanSequenceEnd { CountStopped, ScanStopped, Completed };

// Runs the sequence over a context whose options and exclusions are prepared
// (PrepareScanContext) from options, which it prepares again where a step
// needs it. countFirst: the count pass first (m_TotalFiles); parallel: the
// parallel members of the family. A walk's failure of its own (an exception
// out of a serial walk) ends the run like a cancel, with m_Failed set.
ScanSequenceEnd RunScanSequence(CAnalyContext& context, const CScanOptions& options, bool countFirst,
                                bool parallel, const ScanStageCallback& stage = {});
