// A door left at an answer field: what it costs the machine while the
// caller thinks. CPU time from the scheduler's own account (nanoseconds,
// finer than the 10 ms ticks of /proc/<pid>/stat), wake-ups as voluntary
// context switches, and system calls counted by strace attached to a second
// door meanwhile. A bare program that wakes once a second is measured in
// the same span the same way, to show what the count says of such a waker.
// A third door's caller has stopped reading (process_stall.h): its door
// waits to send all the span, and is held to the same limit.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "process_benchmarks.h"
#include "process_sample.h"
#include "process_stall.h"
#include "process_strace.h"

namespace {

// What a door would be with a one-second timer and nothing else: poll
// with no descriptors, a second at a time.
pid_t StartOnceASecondWaker() {
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;) poll(nullptr, 0, 1000);
  }
  if (pid < 0) throw std::runtime_error("fork failed");
  return pid;
}

// Ends the waker however the measurement ends.
class Waker {
 public:
  Waker() : pid_(StartOnceASecondWaker()) {}
  ~Waker() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
};

}  // namespace

void IdleBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node;
  const int seconds = options.IdleSeconds;
  const std::string span = std::to_string(seconds) + " s";

  LaunchedProcess door(node.Door(LineKind::Tcp));
  LaunchedProcess traced(node.Door(LineKind::Tcp));
  LaunchedProcess stalled(node.Door(LineKind::Tcp));
  for (LaunchedProcess* d : {&door, &traced, &stalled}) {
    if (!d->ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
    d->Drain(200);  // settled at the field
  }
  const size_t unread = StallTheCaller(stalled);
  ProcessSample before, after, wakerBefore, wakerAfter, stalledBefore, stalledAfter;
  // The strace count runs here, the samples beside it on a thread of their
  // own: the same span for all three.
  SyscallCount calls;
  {
    const Waker waker;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::thread sampler([&] {
      before = SampleProcess(door.Pid());
      wakerBefore = SampleProcess(waker.Pid());
      stalledBefore = SampleProcess(stalled.Pid());
      std::this_thread::sleep_for(std::chrono::seconds(seconds));
      after = SampleProcess(door.Pid());
      wakerAfter = SampleProcess(waker.Pid());
      stalledAfter = SampleProcess(stalled.Pid());
    });
    try {
      calls = CountSyscallsOf(traced.Pid(), seconds);
    } catch (...) {
      sampler.join();
      throw;
    }
    sampler.join();
  }
  for (LaunchedProcess* d : {&door, &traced, &stalled}) {
    d->CloseLine();
    d->Wait();
  }

  const double cpuShare = (after.CpuNs - before.CpuNs) / (seconds * 1e9) * 100;
  const double wakeups = static_cast<double>(after.Voluntary - before.Voluntary) / seconds;
  const double wakerWakeups = static_cast<double>(wakerAfter.Voluntary - wakerBefore.Voluntary) / seconds;
  const double stalledWakeups = static_cast<double>(stalledAfter.Voluntary - stalledBefore.Voluntary) / seconds;
  const double switches =
      static_cast<double>(after.Voluntary + after.Involuntary - before.Voluntary - before.Involuntary) / seconds;
  table.Add({"idle at an answer field " + span + ": CPU", cpuShare, "% of a core", Bound::AtMost, 0.002,
             FormatNumber((after.CpuNs - before.CpuNs) / 1e9, 6) + " CPU s in " + span + " (schedstat); " +
                 std::to_string(after.CpuTicks - before.CpuTicks) + " clock ticks in /proc/<pid>/stat"});
  table.Add({"idle: wake-ups (voluntary context switches)", wakeups, "/s", Bound::AtMost, IdleWakeupLimit,
             "a bare once-a-second waker, same span: " + FormatNumber(wakerWakeups, 2) + "/s; " +
                 PeerFigure("OpenDoors", FormatNumber(OpenDoorsIdleWakeups, 0) + "/s")});
  table.Add({"idle: context switches, all", switches, "/s", Bound::None, 0, ""});
  table.Add({"a caller who stopped reading, the door waiting to send: wake-ups", stalledWakeups, "/s", Bound::AtMost,
             IdleWakeupLimit, FormatNumber(static_cast<double>(unread) / 1024, 0) + " KiB unread at the caller"});
  table.Add({"idle: system calls (strace -c -f -p), a second door, same span", static_cast<double>(calls.Total) / seconds,
             "/s", Bound::None, 0, calls.Top});
}
