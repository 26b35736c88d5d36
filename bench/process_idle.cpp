// A door left at an answer field: what it costs the machine while the
// caller thinks. CPU time from the scheduler's own account (nanoseconds,
// finer than the 10 ms ticks of /proc/<pid>/stat), wake-ups as voluntary
// context switches, and system calls counted by strace attached meanwhile.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "process_benchmarks.h"
#include "process_strace.h"

namespace {

struct ProcessSample {
  double CpuNs = 0;
  long CpuTicks = 0;  // user and system time in /proc/<pid>/stat, in clock ticks
  long Voluntary = 0, Involuntary = 0;
};

ProcessSample SampleProcess(pid_t pid) {
  ProcessSample s;
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  sched >> s.CpuNs;
  // Fields 14 and 15 of stat, after the command in parentheses.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) s.CpuTicks += std::stol(field);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key;
    long v = 0;
    in >> key >> v;
    if (key == "voluntary_ctxt_switches:") s.Voluntary = v;
    if (key == "nonvoluntary_ctxt_switches:") s.Involuntary = v;
  }
  return s;
}

}  // namespace

void IdleBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node;
  const int seconds = options.IdleSeconds;
  const std::string span = std::to_string(seconds) + " s";

  {
    LaunchedProcess door(node.Door(LineKind::Tcp));
    if (!door.ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
    door.Drain(200);  // settled at the field
    const ProcessSample before = SampleProcess(door.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const ProcessSample after = SampleProcess(door.Pid());
    door.CloseLine();
    door.Wait();
    const double cpuShare = (after.CpuNs - before.CpuNs) / (seconds * 1e9) * 100;
    const double wakeups = static_cast<double>(after.Voluntary - before.Voluntary) / seconds;
    const double switches =
        static_cast<double>(after.Voluntary + after.Involuntary - before.Voluntary - before.Involuntary) / seconds;
    table.Add({"idle at an answer field " + span + ": CPU", cpuShare, "% of a core", Bound::AtMost, 0.01,
               FormatNumber((after.CpuNs - before.CpuNs) / 1e9, 6) + " CPU s in " + span + " (schedstat); " +
                   std::to_string(after.CpuTicks - before.CpuTicks) + " clock ticks in /proc/<pid>/stat"});
    table.Add({"idle: wake-ups (voluntary context switches)", wakeups, "/s", Bound::AtMost, 2,
               "peer kit " + FormatNumber(PeerIdleWakeups, 0) + "/s"});
    table.Add({"idle: context switches, all", switches, "/s", Bound::None, 0, ""});
  }
  {
    LaunchedProcess door(node.Door(LineKind::Tcp));
    if (!door.ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
    door.Drain(200);
    const SyscallCount calls = CountSyscallsOf(door.Pid(), seconds);
    door.CloseLine();
    door.Wait();
    table.Add({"idle: system calls (strace -c -f -p)", static_cast<double>(calls.Total) / seconds, "/s", Bound::None, 0,
               "lean peer " + FormatNumber(LeanPeerIdleCalls, 0) + "/s; " + calls.Top});
  }
}
