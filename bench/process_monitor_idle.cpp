// What the node monitor costs a door left at an answer field: wake-ups
// (voluntary context switches) and system calls while the caller thinks,
// with no monitor attached and with one attached that reads everything.
// Without a monitor the figures must be those of a door without the
// monitor socket: its listening descriptor only joins the poll the door
// makes anyway.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/monitor/monitor_client.h"
#include "process_benchmarks.h"
#include "process_sample.h"
#include "process_strace.h"
#include "support/private_dir.h"

namespace {

long VoluntarySwitches(pid_t pid) { return SampleProcess(pid).Voluntary; }

// A monitor attached to the node for as long as it lives, reading what the
// door sends.
class AttachedMonitor {
 public:
  explicit AttachedMonitor(const std::string& dir) {
    std::string error;
    if (!client_.Connect(dir, QuizNode::Node, error)) throw std::runtime_error("no monitor socket: " + error);
    client_.Send(EncodeAttach({MonitorProtocolVersion, true}));
    if (!client_.ReadUntil(MonitorFrameType::Screen, 10000)) throw std::runtime_error("no screen from the door");
    reader_ = std::thread([this] {
      std::vector<MonitorFrame> frames;
      while (!stop_ && client_.Read(100, frames)) frames.clear();
    });
  }
  ~AttachedMonitor() {
    stop_ = true;
    reader_.join();
  }

 private:
  MonitorClient client_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

struct IdleFigures {
  double WakeupsPerSecond = 0;
  SyscallCount Calls;
};

// One door at its answer field with a monitor directory of its own, so
// that two doors of the same node can offer their sockets side by side.
struct IdleDoor {
  IdleDoor(const BenchNode& node, const char* dirTag, bool attached) : dir(dirTag), door(LaunchFor(node)) {
    if (!door.ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
    if (attached) monitor = std::make_unique<AttachedMonitor>(dir.Path());
    door.Drain(200);  // settled at the field, the first screen sent
  }
  ~IdleDoor() {
    monitor.reset();
    door.CloseLine();
    door.Wait();
  }
  ::Launch LaunchFor(const BenchNode& node) {
    ::Launch launch = node.Door(LineKind::Tcp);
    launch.Env["DOOR_MONITOR_DIR"] = dir.Path();
    return launch;
  }
  PrivateDir dir;
  LaunchedProcess door;
  std::unique_ptr<AttachedMonitor> monitor;
};

// Four doors in one span: of each kind one whose wake-ups are sampled and
// one whose system calls strace counts (an attach interrupts the poll it
// traces, which would show as wake-ups of its own).
void MeasureTogether(const BenchNode& node, int seconds, IdleFigures& alone, IdleFigures& watched) {
  IdleDoor aloneSampled(node, "dmona", false), aloneTraced(node, "dmonb", false);
  IdleDoor watchedSampled(node, "dmonc", true), watchedTraced(node, "dmond", true);
  const long aBefore = VoluntarySwitches(aloneSampled.door.Pid());
  const long wBefore = VoluntarySwitches(watchedSampled.door.Pid());
  std::exception_ptr failed;
  std::thread tracer([&] {
    try {
      watched.Calls = CountSyscallsOf(watchedTraced.door.Pid(), seconds);
    } catch (...) {
      failed = std::current_exception();
    }
  });
  try {
    alone.Calls = CountSyscallsOf(aloneTraced.door.Pid(), seconds);
  } catch (...) {
    tracer.join();
    throw;
  }
  tracer.join();
  if (failed) std::rethrow_exception(failed);
  alone.WakeupsPerSecond = static_cast<double>(VoluntarySwitches(aloneSampled.door.Pid()) - aBefore) / seconds;
  watched.WakeupsPerSecond = static_cast<double>(VoluntarySwitches(watchedSampled.door.Pid()) - wBefore) / seconds;
}

}  // namespace

void MonitorIdleBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node;
  const int seconds = options.IdleSeconds;
  IdleFigures alone, watched;
  MeasureTogether(node, seconds, alone, watched);
  table.Add({"idle, no monitor attached: wake-ups", alone.WakeupsPerSecond, "/s", Bound::AtMost, IdleWakeupLimit, ""});
  table.Add({"idle, no monitor attached: system calls", static_cast<double>(alone.Calls.Total) / seconds, "/s",
             Bound::None, 0, alone.Calls.Top});
  table.Add({"idle, a monitor attached: wake-ups", watched.WakeupsPerSecond, "/s", Bound::AtMost, IdleWakeupLimit,
             "no monitor " + FormatNumber(alone.WakeupsPerSecond, 1) + "/s"});
  table.Add({"idle, a monitor attached: system calls", static_cast<double>(watched.Calls.Total) / seconds, "/s",
             Bound::None, 0, watched.Calls.Top});
}
