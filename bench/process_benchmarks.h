#pragma once
// The process benchmarks, one function each, and the timed runs they share.
#include <cstdint>

#include "process_figures.h"
#include "process_launch.h"
#include "process_node.h"
#include "process_peers.h"

void DisplayBenchmark(FigureTable& table, const ProcessOptions& options);
void ScaleBenchmark(FigureTable& table, const ProcessOptions& options);
void NodesBenchmark(FigureTable& table, const ProcessOptions& options);
void IdleBenchmark(FigureTable& table, const ProcessOptions& options);
void MonitorIdleBenchmark(FigureTable& table, const ProcessOptions& options);
void SyscallBenchmark(FigureTable& table, const ProcessOptions& options);
void EchoBenchmark(FigureTable& table, const ProcessOptions& options);
void HangUpBenchmark(FigureTable& table, const ProcessOptions& options);
void AnswerBenchmark(FigureTable& table, const ProcessOptions& options);
void StartupBenchmark(FigureTable& table, const ProcessOptions& options);
void MemoryBenchmark(FigureTable& table, const ProcessOptions& options);
// The door on the installed kit's display against cat, raw and telnet
// (kit_door_node.h); run with the display benchmark.
void KitDoorDisplayBenchmark(FigureTable& table, const ProcessOptions& options);
// The row that says the door on the installed kit is missing: not met.
Figure KitDoorNotBuilt();

// Rounds for a figure held as a ratio in the same round: more than the
// timed runs' count where a round is quick, as the median of more rounds
// wanders less on a busy machine.
inline int FastRounds(const ProcessOptions& options) { return options.Runs + 4; }

constexpr size_t MiB = 1024 * 1024;
constexpr size_t LinesPerMiB = 12000;
// A door at a key wait sleeps until one of its timers can matter: about
// twice a minute (the minute charged, the next idle minute).
constexpr double IdleWakeupLimit = 0.1;       // a second
// A key's echo, start to end, at the 99th percentile: a tenth of a
// millisecond on a quiet machine, room for a loaded one.
constexpr double EchoP99LimitMs = 0.25;

struct TimedRun {
  bool Ok = false;
  bool SawAnswerField = false;
  int ExitCode = -1;
  double Ms = 0;         // exec to the moment that ends the run
  uint64_t Bytes = 0;    // what the caller received
  long MaxRssKb = 0;
  double CpuMs = 0;      // the child's user and system time
  BenchClock::time_point Start, End;
  // Why a run that is not Ok failed, for the error it ends the benchmark with.
  std::string Failure() const;
};

// DOOR_BENCH_VERBOSE set: every timed run is told on standard error.
bool Verbose();

// The door from exec until the caller has the first answer field's fill;
// then the caller hangs up and the door's end is awaited.
TimedRun TimeDoorDisplay(const BenchNode& node, LineKind line, HotKeys hot);
// cat from exec until the caller has the whole quiz screen.
TimedRun TimeCat(const BenchNode& node, LineKind line, uint64_t bytes);
