// Many nodes at once: the doors' total throughput at N nodes against one
// node's, set beside what the machine itself gives for N busy loops in as
// many processes, measured in turns with the doors in the same run. The
// share of the machine's own scaling that the doors reach is the figure:
// it holds whatever the number of cores and the other work on the host.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <memory>
#include <stdexcept>
#include <thread>

#include "process_benchmarks.h"

namespace {

constexpr size_t EachMiB = 4;
constexpr double ShareLimit = 80;  // % of the machine's own scaling, at 8 and 32
// About as long as one door's run on its own, so that the loops meet the
// same scheduler and the same other work as the doors do.
constexpr uint64_t LoopIterations = 200'000'000;

struct Span {
  BenchClock::time_point First, Last;
  double Seconds() const { return MsBetween(First, Last) / 1000; }
};

// `count` threads, started together, each running `one(i)`, which says
// when its own run started and ended; the span is from the first start to
// the last end.
template <class One>
Span AtOnce(int count, One one) {
  std::barrier start(count);
  std::vector<Span> spans(static_cast<size_t>(count));
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      spans[static_cast<size_t>(i)] = one(i);
    });
  }
  for (auto& t : threads) t.join();
  Span all = spans[0];
  for (const Span& s : spans) {
    all.First = std::min(all.First, s.First);
    all.Last = std::max(all.Last, s.Last);
  }
  return all;
}

// MiB a second that `count` doors showed in all.
double DoorRate(const std::vector<std::unique_ptr<BenchNode>>& nodes, int count) {
  const Span span = AtOnce(count, [&](int i) {
    TimedRun run = TimeDoorDisplay(*nodes[static_cast<size_t>(i)], LineKind::Tcp, HotKeys::InForce);
    if (!run.Ok) throw std::runtime_error("a node's display did not finish");
    return Span{run.Start, run.End};
  });
  return static_cast<double>(static_cast<size_t>(count) * EachMiB) / span.Seconds();
}

// Busy loops a second that `count` processes ran in all, each from its fork
// to its exit as the parent sees it.
double LoopRate(int count) {
  const Span span = AtOnce(count, [](int) {
    Span s;
    s.First = BenchClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      volatile uint64_t x = 0;
      for (uint64_t i = 0; i < LoopIterations; ++i) x = x + i * i;
      _exit(0);
    }
    if (pid < 0) throw std::runtime_error("fork failed");
    waitpid(pid, nullptr, 0);
    s.Last = BenchClock::now();
    return s;
  });
  return count / span.Seconds();
}

struct Scaling {
  std::vector<double> Doors, Loops;  // rates, one a round
};

}  // namespace

void NodesBenchmark(FigureTable& table, const ProcessOptions& options) {
  const std::vector<int> counts = {1, 2, 4, 8, 32};
  const int cores = CoreCount();
  std::vector<std::unique_ptr<BenchNode>> nodes;
  for (int i = 0; i < counts.back(); ++i)
    nodes.push_back(std::make_unique<BenchNode>(EachMiB * MiB, EachMiB * LinesPerMiB));
  // Each round runs every width once, the doors and then the loops, so that
  // what is set side by side was measured close together.
  std::vector<Scaling> at(counts.size());
  const int rounds = std::max(3, options.Runs - 2);
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < counts.size(); ++k) {
      at[k].Doors.push_back(DoorRate(nodes, counts[k]));
      at[k].Loops.push_back(LoopRate(counts[k]));
    }
  }
  auto best = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
  const double oneDoor = best(at[0].Doors), oneLoop = best(at[0].Loops);
  const std::string runs = "best of " + std::to_string(rounds);
  table.Add({"nodes: 1 node showing 4 MiB, loopback TCP, hot keys: throughput (" + runs + ")", oneDoor, "MiB/s",
             Bound::None, 0, "median " + FormatNumber(Median(at[0].Doors), 1) + " MiB/s"});
  for (size_t k = 1; k < counts.size(); ++k) {
    const int n = counts[k];
    const double doors = best(at[k].Doors) / oneDoor, loops = best(at[k].Loops) / oneLoop;
    // Each round's own share too, for how much the figure wanders.
    std::vector<double> shares;
    for (int r = 0; r < rounds; ++r) {
      const size_t i = static_cast<size_t>(r);
      shares.push_back(at[k].Doors[i] / at[0].Doors[i] / (at[k].Loops[i] / at[0].Loops[i]) * 100);
    }
    const bool scored = n == 8 || n == 32;
    table.Add({"nodes: " + std::to_string(n) + " at once, total / one node, as a share of " + std::to_string(n) +
                   " busy-loop processes' (" + std::to_string(cores) + " cores, " + runs + ")",
               doors / loops * 100, "%", scored ? Bound::AtLeast : Bound::None, scored ? ShareLimit : 0.0,
               "doors " + FormatNumber(doors, 2) + "x (" + FormatNumber(best(at[k].Doors), 1) +
                   " MiB/s in all); busy loops " + FormatNumber(loops, 2) + "x; median of rounds " +
                   FormatNumber(Median(shares), 0) + "%"});
  }
}
