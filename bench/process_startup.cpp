// Start-up: from exec to the first byte on the caller's line; and the
// door's peak resident memory over a whole run with the 1 MiB quiz screen.
#include <fstream>
#include <string>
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
  // Through /usr/bin/time -v, whose own small process is the door's parent,
  // so the figure is the door's alone (a fork of this benchmark would count
  // the benchmark's pages until the exec).
  const std::string report = node.Dir() + "/time.out";
  Launch launch = node.Door(LineKind::Tcp, HotKeys::InForce);
  launch.Wrapper = {"/usr/bin/time", "-v", "-o", report};
  {
    LaunchedProcess door(launch);
    if (!door.ReadUntil(AnswerFieldFill(), 60000)) throw std::runtime_error("no answer field");
    door.CloseLine();
    door.Wait();
  }
  std::ifstream in(report);
  long kb = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = line.find(key);
    if (at != std::string::npos) kb = std::stol(line.substr(at + key.size()));
  }
  if (kb == 0) throw std::runtime_error("no figure from /usr/bin/time");
  table.Add({"peak resident memory, whole run with the 1 MiB display (/usr/bin/time -v)",
             static_cast<double>(kb) * 1024 / 1e6, "MB", Bound::AtMost, 4, std::to_string(kb) + " KiB"});
}
