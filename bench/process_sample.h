#pragma once
// What the kernel says of a running process: its CPU time from the
// scheduler's own account (nanoseconds, finer than the 10 ms ticks of
// /proc/<pid>/stat) and its context switches, for the idle figures.
#include <sys/types.h>

struct ProcessSample {
  double CpuNs = 0;
  long CpuTicks = 0;  // user and system time in /proc/<pid>/stat, in clock ticks
  long Voluntary = 0, Involuntary = 0;
};

ProcessSample SampleProcess(pid_t pid);
