/*
 * Lists the process benchmarks by name and supplies the two timed runs they share. Each run starts
 * a child, reads its output up to an end condition, notes the times, then waits for the child and
 * takes its exit code and resource usage.
 */
#include "process_benchmarks.h"

#include <cstdlib>
#include <iostream>

namespace {
double CpuMs(const rusage& u) {
  // For example, 1 s 250,000 us of user time and 500,000 us of system time give 1000 + 750 = 1750
  // ms.
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
}  // namespace

bool Verbose() { return std::getenv("DOOR_BENCH_VERBOSE") != nullptr; }

// The order here is the order in which the benchmarks run and their rows appear.
const std::vector<ProcessBenchmark>& ProcessBenchmarks() {
  static const std::vector<ProcessBenchmark> all = {
      {"display", DisplayBenchmark}, {"scale", ScaleBenchmark},     {"nodes", NodesBenchmark},
      {"idle", IdleBenchmark},       {"syscalls", SyscallBenchmark}, {"echo", EchoBenchmark},
      {"hangup", HangUpBenchmark},   {"startup", StartupBenchmark}, {"memory", MemoryBenchmark},
      {"monitor-idle", MonitorIdleBenchmark}, {"answer", AnswerBenchmark},
  };
  return all;
}

std::string TimedRun::Failure() const {
  return (SawAnswerField ? "" : "no answer field after " + std::to_string(Bytes) + " bytes; ") + "exit code " +
         std::to_string(ExitCode);
}

TimedRun TimeDoorDisplay(const BenchNode& node, LineKind line, HotKeys hot) {
  TimedRun run;
  LaunchedProcess door(node.Door(line, hot));
  run.Ok = run.SawAnswerField = door.ReadUntil(AnswerFieldFill(), 120000);
  run.Start = door.StartedAt();
  // Taken before the hang-up, so Ms leaves out the door's exit, while CpuMs covers the child's
  // whole life.
  run.End = door.LastByteAt();
  run.Ms = MsBetween(run.Start, run.End);
  run.Bytes = door.Received();
  door.CloseLine();
  Ended end = door.Wait();
  run.MaxRssKb = end.Usage.ru_maxrss;
  run.CpuMs = CpuMs(end.Usage);
  run.ExitCode = end.ExitCode;
  // A run counts only if the fill arrived and the door then exited with code 0.
  run.Ok = run.Ok && end.ExitCode == 0;
  if (Verbose()) std::cerr << "  door " << LineName(line) << " " << HotKeysName(hot) << ": " << run.Ms << " ms, cpu " << run.CpuMs << " ms\n";
  return run;
}

TimedRun TimeCat(const BenchNode& node, LineKind line, uint64_t bytes) {
  TimedRun run;
  LaunchedProcess cat(node.Cat(line));
  run.Ok = cat.ReadBytes(bytes, 120000);
  run.Start = cat.StartedAt();
  run.End = cat.LastByteAt();
  run.Ms = MsBetween(run.Start, run.End);
  run.Bytes = cat.Received();
  // No CloseLine is needed first: cat ends at the end of its file, while the door waits for its
  // caller.
  Ended end = cat.Wait();
  run.MaxRssKb = end.Usage.ru_maxrss;
  run.CpuMs = CpuMs(end.Usage);
  run.Ok = run.Ok && end.ExitCode == 0;
  if (Verbose()) std::cerr << "  cat " << LineName(line) << ": " << run.Ms << " ms, cpu " << run.CpuMs << " ms\n";
  return run;
}
