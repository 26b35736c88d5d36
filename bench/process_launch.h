#pragma once
// A program started for the process benchmarks as a BBS starts a door: a
// node directory as the current one, an environment, and the caller's
// connection on descriptor 3, either one end of a socketpair or the
// accepted end of a loopback TCP connection. The benchmark is the caller:
// it reads what arrives with its own clock, and collects the child's
// resource use when it ends.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class LineKind { SocketPair, Tcp };
const char* LineName(LineKind kind);

using BenchClock = std::chrono::steady_clock;
double MsBetween(BenchClock::time_point from, BenchClock::time_point to);

struct Launch {
  std::string Program;                     // the path it is started by
  std::vector<std::string> Args;           // after the program (argv[1..])
  std::vector<std::string> Wrapper;        // e.g. strace -c -f -o FILE, run in front
  std::string Cwd;
  std::map<std::string, std::string> Env;  // added to a minimal environment
  LineKind Line = LineKind::SocketPair;
  int LineFdInChild = 3;                   // where the connection goes (1 for cat)
};

struct Ended {
  int ExitCode = -1;
  rusage Usage{};
  BenchClock::time_point At;
};

class LaunchedProcess {
 public:
  explicit LaunchedProcess(const Launch& launch);
  ~LaunchedProcess();
  LaunchedProcess(const LaunchedProcess&) = delete;
  LaunchedProcess& operator=(const LaunchedProcess&) = delete;

  pid_t Pid() const { return pid_; }
  BenchClock::time_point StartedAt() const { return started_; }
  int CallerFd() const { return caller_; }

  // Reads until `needle` has arrived (it may span reads); the time it did,
  // or nothing after the timeout or the end of the line.
  bool ReadUntil(const std::string& needle, int timeoutMs = 30000);
  // Reads until `bytes` more have arrived in all (or the line ends).
  bool ReadBytes(uint64_t bytes, int timeoutMs = 30000);
  // Reads until the child closes the line (it has ended); false after the
  // timeout.
  bool ReadToEnd(int timeoutMs = 30000);
  // Reads whatever comes until the line has been quiet for quietMs.
  void Drain(int quietMs);
  void Send(const std::string& bytes);
  void CloseLine();  // the caller hangs up
  // Waits for the end; kills the child after the timeout.
  Ended Wait(int timeoutMs = 30000);

  uint64_t Received() const { return received_; }
  BenchClock::time_point LastByteAt() const { return lastByte_; }
  BenchClock::time_point FirstByteAt() const { return firstByte_; }
  // The last bytes received (up to 64 KiB), for a look at what came.
  const std::string& Tail() const { return tail_; }

 private:
  // One read of what is waiting, with poll for up to timeoutMs; false at
  // the end of the line.
  bool ReadSome(int timeoutMs);
  pid_t pid_ = -1;
  int caller_ = -1;
  bool ended_ = false;
  BenchClock::time_point started_, firstByte_, lastByte_;
  uint64_t received_ = 0;
  std::string tail_;
};

// The machine's usable cores.
int CoreCount();
