// Start-up: from exec to the first byte on the caller's line; and the
// door's peak resident memory over a whole run with the 1 MiB quiz screen.
#include <fstream>
#include <stdexcept>

#include "process_benchmarks.h"

void StartupBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node;
  std::vector<double> ms;
  for (int i = 0; i < options.Runs * 3; ++i) {
    LaunchedProcess door(node.Door(LineKind::Tcp));
    if (!door.ReadBytes(1)) throw std::runtime_error("nothing arrived");
    ms.push_back(MsBetween(door.StartedAt(), door.FirstByteAt()));
    door.ReadUntil(AnswerFieldFill());
    door.CloseLine();
    door.Wait();
  }
  table.Add({"start-up: exec to first byte, loopback TCP, median of " + std::to_string(ms.size()), Median(ms), "ms",
             Bound::AtMost, 5, "worst " + FormatNumber(Percentile(ms, 100)) + " ms"});
}

void MemoryBenchmark(FigureTable& table, const ProcessOptions&) {
  BenchNode node(MiB, LinesPerMiB);
  // Through /usr/bin/time, whose own small process is the door's parent, so
  // the figure is the door's alone (a fork of this benchmark would count
  // the benchmark's pages until the exec).
  for (HotKeys hot : {HotKeys::InForce}) {
    Launch launch = node.Door(LineKind::Tcp, hot);
    launch.Wrapper = {"/usr/bin/time", "-f", "%M", "-o", node.Dir() + "/time.out"};
    {
      LaunchedProcess door(launch);
      if (!door.ReadUntil(AnswerFieldFill(), 60000)) throw std::runtime_error("no answer field");
      door.CloseLine();
      door.Wait();
    }
    std::ifstream in(node.Dir() + "/time.out");
    long kb = 0;
    in >> kb;
    table.Add({"peak resident memory, 1 MiB display (/usr/bin/time)", static_cast<double>(kb) * 1024 / 1e6, "MB",
               Bound::AtMost, 4, ""});
  }
}
