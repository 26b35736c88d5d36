#pragma once
// The process benchmarks, one function each, and the timed runs they share.
#include <cstdint>

#include "process_figures.h"
#include "process_launch.h"
#include "process_node.h"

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

constexpr size_t MiB = 1024 * 1024;
constexpr size_t LinesPerMiB = 12000;
// The best-known door kit on Linux, measured over loopback on this kind of
// machine: the figures the door is set beside.
constexpr double PeerDisplayMs = 13000;       // 1 MiB, 12,000 lines
constexpr double PeerCallsPerKb = 48;
constexpr double PeerIdleWakeups = 78;        // a second
// A door at a key wait sleeps until one of its timers can matter: about
// twice a minute (the minute charged, the next idle minute).
constexpr double IdleWakeupLimit = 0.1;       // a second
constexpr double LeanPeerIdleCalls = 2;       // a second
constexpr double LeanPeerHangUpMs = 1000;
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
