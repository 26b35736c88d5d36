// System calls per KB of bulk output: the whole run of the door under
// strace -c -f, from exec through the quiz screen to the answer field and
// the hang-up, over the kilobytes the caller received.
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "process_benchmarks.h"
#include "process_strace.h"

namespace {

struct TracedRun {
  SyscallCount Calls;
  double Kb = 0;
};

TracedRun TraceDisplay(const BenchNode& node, HotKeys hot) {
  char tmpl[] = "/tmp/door-strace-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) throw std::runtime_error("mkstemp");
  close(fd);
  Launch launch = node.Door(LineKind::Tcp, hot);
  launch.Wrapper = StraceWrapper(tmpl);
  TracedRun traced;
  {
    LaunchedProcess door(launch);
    if (!door.ReadUntil(AnswerFieldFill(), 120000)) throw std::runtime_error("no answer field under strace");
    door.Drain(50);
    traced.Kb = static_cast<double>(door.Received()) / 1024;
    door.CloseLine();
    door.Wait();
  }
  traced.Calls = ReadStraceSummary(tmpl);
  std::remove(tmpl);
  return traced;
}

}  // namespace

void SyscallBenchmark(FigureTable& table, const ProcessOptions&) {
  BenchNode small(MiB, LinesPerMiB), large(4 * MiB, 4 * LinesPerMiB);
  for (HotKeys hot : {HotKeys::InForce, HotKeys::None}) {
    const TracedRun one = TraceDisplay(small, hot), four = TraceDisplay(large, hot);
    const bool scored = hot == HotKeys::InForce;
    // The bulk output alone: what 3 MiB more of the screen adds to a run.
    table.Add({std::string("system calls per KB of bulk output (4 MiB run less 1 MiB run), ") + HotKeysName(hot),
               static_cast<double>(four.Calls.Total - one.Calls.Total) / (four.Kb - one.Kb), "/KB",
               scored ? Bound::AtMost : Bound::None, scored ? 0.3 : 0.0,
               PeerFigure("OpenDoors", FormatNumber(OpenDoorsCallsPerKb, 1) + "/KB") + ", " +
                   PeerFigure("door++", FormatNumber(DoorPlusPlusCallsPerKb, 1) + "/KB") + "; 4 MiB run: " + four.Calls.Top});
    // The whole run, start-up and end included.
    table.Add({std::string("system calls per KB, whole run with the 1 MiB display, ") + HotKeysName(hot),
               static_cast<double>(one.Calls.Total) / one.Kb, "/KB", Bound::None, 0,
               std::to_string(one.Calls.Total) + " calls: " + one.Calls.Top});
  }
}
