// The benchmark binary: the micro-benchmarks of the output chain (Google
// Benchmark), then the process benchmarks, which start the door as a BBS
// does and print their figures beside their limits.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "process_figures.h"
#include "process_launch.h"
#include "process_node.h"
#include "process_peers.h"

namespace {

void Usage() {
  std::cout << "door_bench [--micro-only | --process-only] [--quick] [--process=NAME[,NAME...]] [--unpinned-only]\n"
               "           [Google Benchmark options, e.g. --benchmark_filter=OutputChain]\n";
}

bool Selected(const std::string& list, const char* name) {
  if (list.empty()) return true;
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    if (list.compare(at, end - at, name) == 0) return true;
    at = end + 1;
  }
  return false;
}

// The process benchmarks chosen, as one table; true when every limit is met.
bool RunProcessBenchmarks(const ProcessOptions& options, const std::string& only) {
  FigureTable table;
  for (const ProcessBenchmark& b : ProcessBenchmarks()) {
    if (!Selected(only, b.Name)) continue;
    std::cerr << "running " << b.Name << " ..." << std::endl;
    try {
      b.Run(table, options);
    } catch (const std::exception& e) {
      std::cerr << b.Name << " failed: " << e.what() << "\n";
      table.Add({std::string(b.Name) + " (failed: " + e.what() + ")", 0, "", Bound::AtLeast, 1, ""});
    }
  }
  table.Print(std::cout);
  std::cout << "\n" << PeerNote() << "\n";
  std::cout << "\n" << (table.AllMet() ? "every limit met" : "SOME LIMITS NOT MET") << "\n";
  return table.AllMet();
}

// What taskset -c 0,1 does, for this process and all it starts from now
// on: a machine of two cores, as the CI machine is. False where CPUs 0 and
// 1 are not both at hand, or they are all there is already.
bool PinToTwoCores() {
  cpu_set_t now;
  if (sched_getaffinity(0, sizeof now, &now) != 0 || CPU_COUNT(&now) <= 2) return false;
  if (!CPU_ISSET(0, &now) || !CPU_ISSET(1, &now)) return false;
  cpu_set_t two;
  CPU_ZERO(&two);
  CPU_SET(0, &two);
  CPU_SET(1, &two);
  return sched_setaffinity(0, sizeof two, &two) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool micro = true, process = true, pinnedToo = true;
  ProcessOptions options;
  std::string only;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--micro-only") {
      process = false;
    } else if (a == "--process-only") {
      micro = false;
    } else if (a == "--quick") {
      options.Quick = true;
      options.Runs = 3;
      options.IdleSeconds = 3;
    } else if (a == "--unpinned-only") {
      pinnedToo = false;
    } else if (a.rfind("--process=", 0) == 0) {
      only = a.substr(10);
      micro = false;
    } else if (a == "--help") {
      Usage();
      return 0;
    } else {
      rest.push_back(argv[i]);
    }
  }

  if (micro) {
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  if (!process) return 0;

  std::cout << "\nProcess benchmarks on " << CoreCount() << " cores"
            << (options.Quick ? " (quick: fewer runs, short idle)" : "") << "\n\n";
  RunProcessBenchmarks(options, only);
  // The whole table again on two cores: what a small machine gets, and
  // the scaling figures where the nodes far outnumber the cores.
  if (pinnedToo && PinToTwoCores()) {
    std::cout << "\nProcess benchmarks pinned to CPUs 0 and 1 (as under taskset -c 0,1): " << CoreCount()
              << " cores" << (options.Quick ? " (quick)" : "") << "\n\n";
    RunProcessBenchmarks(options, only);
  }
  return 0;
}
