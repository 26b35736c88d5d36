// What the node monitor costs a door left at an answer field: wake-ups
// (voluntary context switches) and system calls while the caller thinks,
// with no monitor attached and with one attached that reads everything.
// Without a monitor the figures must be those of a door without the
// monitor socket: its listening descriptor only joins the poll the door
// makes anyway.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/monitor_client.h"
#include "process_benchmarks.h"
#include "process_strace.h"
#include "support/private_dir.h"

namespace {

long VoluntarySwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key;
    long v = 0;
    in >> key >> v;
    if (key == "voluntary_ctxt_switches:") return v;
  }
  return 0;
}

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

IdleFigures MeasureIdle(const BenchNode& node, const std::string& monitorDir, bool attached, int seconds) {
  Launch launch = node.Door(LineKind::Tcp);
  launch.Env["DOOR_MONITOR_DIR"] = monitorDir;
  LaunchedProcess door(launch);
  if (!door.ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
  std::unique_ptr<AttachedMonitor> monitor;
  if (attached) monitor = std::make_unique<AttachedMonitor>(monitorDir);
  door.Drain(200);  // settled at the field, the first screen sent
  IdleFigures f;
  const long before = VoluntarySwitches(door.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  f.WakeupsPerSecond = static_cast<double>(VoluntarySwitches(door.Pid()) - before) / seconds;
  f.Calls = CountSyscallsOf(door.Pid(), seconds);
  monitor.reset();
  door.CloseLine();
  door.Wait();
  return f;
}

}  // namespace

void MonitorIdleBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node;
  PrivateDir monitorDir("dmonb");
  const int seconds = options.IdleSeconds;
  const IdleFigures alone = MeasureIdle(node, monitorDir.Path(), false, seconds);
  const IdleFigures watched = MeasureIdle(node, monitorDir.Path(), true, seconds);
  table.Add({"idle, no monitor attached: wake-ups", alone.WakeupsPerSecond, "/s", Bound::AtMost, 2, ""});
  table.Add({"idle, no monitor attached: system calls", static_cast<double>(alone.Calls.Total) / seconds, "/s",
             Bound::None, 0, alone.Calls.Top});
  table.Add({"idle, a monitor attached: wake-ups", watched.WakeupsPerSecond, "/s", Bound::AtMost, 2,
             "no monitor " + FormatNumber(alone.WakeupsPerSecond, 1) + "/s"});
  table.Add({"idle, a monitor attached: system calls", static_cast<double>(watched.Calls.Total) / seconds, "/s",
             Bound::None, 0, watched.Calls.Top});
}
