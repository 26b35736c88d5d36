#pragma once
// System calls counted by strace -c: of a run started under it, or of a
// running process for a while.
#include <sys/types.h>

#include <string>
#include <vector>

struct SyscallCount {
  long Total = 0;
  std::string Top;  // the most frequent calls, "poll 10, read 2"
};

// strace's summary file, as -c -o FILE writes it.
SyscallCount ReadStraceSummary(const std::string& path);
// The wrapper that runs a program under strace -c -f, summary into path.
std::vector<std::string> StraceWrapper(const std::string& path);
// Attaches strace -c -f to pid for the given seconds.
SyscallCount CountSyscallsOf(pid_t pid, int seconds);
