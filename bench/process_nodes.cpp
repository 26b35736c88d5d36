// Many nodes at once: the doors' total throughput at N nodes against one
// node's, set beside what the machine itself gives for N busy loops in as
// many processes, measured in turns with the doors in the same run. The
// share of the machine's own scaling that the doors reach is the figure:
// it holds whatever the number of cores and the other work on the host.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <barrier>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "process_benchmarks.h"

namespace {

constexpr size_t EachMiB = 4;
constexpr double ShareLimit = 80;  // % of the machine's own scaling, at 8 and 32
// About as long as one door's run on its own, so that the loops meet the
// same scheduler and the same other work as the doors do.
constexpr int LoopRounds = 2400;
constexpr size_t LoopBytes = 64 * 1024;

// Where the busy loop leaves its result, so that it is not left out.
volatile uint64_t loopSink = 0;

// The busy loop: text through a translation table a byte at a time into a
// second buffer, with an escape in front of each control character, the
// kind of work a door's output chain does, on data that stays in the
// core's caches. A loop of one dependent add would ask less of the core
// than a door does, and so get more from it when its sibling or its host
// is busy: set against that, a door looks worse than the machine is.
void BusyLoop() {
  std::vector<uint8_t> in(LoopBytes), out(2 * LoopBytes);
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  for (size_t i = 0; i < LoopBytes; ++i) in[i] = static_cast<uint8_t>(i * 7 + (i >> 5));
  uint64_t sum = 0;
  for (int r = 0; r < LoopRounds; ++r) {
    size_t o = 0;
    for (size_t i = 0; i < LoopBytes; ++i) {
      const uint8_t c = in[i];
      if (c < 32) out[o++] = 27;
      out[o++] = table[c];
      sum += table[static_cast<uint8_t>(c ^ r)];
    }
    in[static_cast<size_t>(r) % LoopBytes] ^= static_cast<uint8_t>(sum + out[o / 2]);
  }
  loopSink = sum;
}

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
  std::vector<double> cpuMs(static_cast<size_t>(count));
  const Span span = AtOnce(count, [&](int i) {
    TimedRun run = TimeDoorDisplay(*nodes[static_cast<size_t>(i)], LineKind::Tcp, HotKeys::InForce);
    if (!run.Ok) throw std::runtime_error("a node's display did not finish: " + run.Failure());
    cpuMs[static_cast<size_t>(i)] = run.CpuMs;
    return Span{run.Start, run.End};
  });
  if (Verbose()) {
    double total = 0;
    for (double ms : cpuMs) total += ms;
    std::cerr << "  " << count << " doors: " << span.Seconds() * 1000 << " ms, cpu " << total / count
              << " ms each\n";
  }
  return static_cast<double>(static_cast<size_t>(count) * EachMiB) / span.Seconds();
}

// Busy loops a second that `count` processes ran in all, each from its fork
// to its exit as the parent sees it.
double LoopRate(int count) {
  std::vector<double> cpuMs(static_cast<size_t>(count));
  const Span span = AtOnce(count, [&](int i) {
    Span s;
    s.First = BenchClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      BusyLoop();
      _exit(0);
    }
    if (pid < 0) throw std::runtime_error("fork failed");
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    s.Last = BenchClock::now();
    cpuMs[static_cast<size_t>(i)] = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return s;
  });
  if (Verbose()) {
    double total = 0;
    for (double ms : cpuMs) total += ms;
    std::cerr << "  " << count << " busy loops: " << span.Seconds() * 1000 << " ms, cpu " << total / count
              << " ms each\n";
  }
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
  const int rounds = options.Runs;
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
