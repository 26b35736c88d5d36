// The quiz screen as a large ANSI file: shown by the door from exec to the
// answer field's fill, beside cat of the same file into the same kind of
// connection; then its scaling with the file's size. The machine's speed
// wanders (other work, other guests), so each timing is the best of several
// runs, and each ratio to cat the median of the rounds' own ratios, a round
// being cat and then the door, one after the other.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "process_benchmarks.h"

namespace {

constexpr double DisplayLimitMs = 26;
constexpr double CatRatioLimit = 12;
// Hot keys cost nothing per character: with them the door shows the screen
// about as fast as without, and within as many times `cat`.
constexpr double HotKeysCatRatioLimit = 12;
constexpr double FlatLimit = 1.1;  // time per MiB at most this much above that at 1 MiB

void Require(const TimedRun& run, const char* what) {
  if (!run.Ok) throw std::runtime_error(std::string(what) + " did not finish: " + run.Failure());
}

struct Sample {
  std::vector<double> Door, Cat, DoorOverCat;
};

Sample Measure(const BenchNode& node, LineKind line, HotKeys hot, uint64_t bytes, int runs) {
  Sample s;
  for (int i = 0; i < runs; ++i) {
    TimedRun cat = TimeCat(node, line, bytes);
    Require(cat, "cat");
    s.Cat.push_back(cat.Ms);
    TimedRun door = TimeDoorDisplay(node, line, hot);
    Require(door, "the door's display");
    s.Door.push_back(door.Ms);
    s.DoorOverCat.push_back(door.Ms / cat.Ms);
  }
  return s;
}

std::string Ms(double ms) { return FormatNumber(ms) + " ms"; }

std::string BestOf(const std::vector<double>& v) { return "best of " + std::to_string(v.size()); }

}  // namespace

void DisplayBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node(MiB, LinesPerMiB);
  for (LineKind line : {LineKind::Tcp, LineKind::SocketPair}) {
    double withHotKeys = 0;
    for (HotKeys hot : {HotKeys::InForce, HotKeys::None}) {
      const Sample s = Measure(node, line, hot, MiB, options.Runs);
      const double door = Best(s.Door), cat = Best(s.Cat);
      const double ratioLimit = hot == HotKeys::InForce ? HotKeysCatRatioLimit : CatRatioLimit;
      const std::string what = std::string("display 1 MiB/12,000 lines, ") + LineName(line) + ", " + HotKeysName(hot);
      table.Add({what + ": exec to answer field (" + BestOf(s.Door) + ")", door, "ms", Bound::AtMost, DisplayLimitMs,
                 "median " + Ms(Median(s.Door)) + "; " +
                     PeerFigure("OpenDoors", Ms(hot == HotKeys::InForce ? OpenDoorsDisplayHotKeysMs : OpenDoorsDisplayMs))});
      table.Add({what + ": door / cat (median of " + std::to_string(s.DoorOverCat.size()) + " rounds)",
                 Median(s.DoorOverCat), "x", Bound::AtMost, ratioLimit,
                 "cat " + Ms(Median(s.Cat)) + " (median); best of each " + FormatNumber(door / cat, 1) + "x"});
      if (hot == HotKeys::InForce) {
        withHotKeys = door;
        continue;
      }
      // Shown, not held: two best-of-7 timings divided swing between 0.7
      // and 1.4 from run to run on a shared machine, while the limits on
      // each against cat hold both.
      table.Add({std::string("display 1 MiB/12,000 lines, ") + LineName(line) + ": with hot keys / without",
                 withHotKeys / door, "x", Bound::None, 0,
                 "without " + Ms(door) + ", with " + Ms(withHotKeys) + " (best of " + std::to_string(s.Door.size()) + " each)"});
    }
  }
  KitDoorDisplayBenchmark(table, options);
}

void ScaleBenchmark(FigureTable& table, const ProcessOptions& options) {
  const std::vector<size_t> sizes = {1, 4, 16};
  std::vector<std::unique_ptr<BenchNode>> nodes;
  for (size_t mib : sizes) nodes.push_back(std::make_unique<BenchNode>(mib * MiB, mib * LinesPerMiB));
  // The sizes take turns, and each round is set against its own 1 MiB run:
  // the machine's speed changes less within a round than across the runs.
  std::vector<std::vector<double>> perMiB(sizes.size()), againstOne(sizes.size());
  for (int i = 0; i < options.Runs; ++i) {
    std::vector<double> round;
    for (size_t k = 0; k < sizes.size(); ++k) {
      TimedRun run = TimeDoorDisplay(*nodes[k], LineKind::Tcp, HotKeys::InForce);
      Require(run, "the door's display");
      round.push_back(run.Ms / static_cast<double>(sizes[k]));
      perMiB[k].push_back(round.back());
    }
    for (size_t k = 1; k < sizes.size(); ++k) againstOne[k].push_back(round[k] / round[0]);
  }
  table.Add({"scale: 1 MiB, loopback TCP, hot keys: time per MiB (" + BestOf(perMiB[0]) + ")", Best(perMiB[0]), "ms",
             Bound::None, 0, "median " + Ms(Median(perMiB[0]))});
  for (size_t k = 1; k < sizes.size(); ++k) {
    table.Add({"scale: " + std::to_string(sizes[k]) + " MiB: time per MiB / at 1 MiB (median of " +
                   std::to_string(againstOne[k].size()) + " rounds)",
               Median(againstOne[k]), "x", Bound::AtMost, FlatLimit,
               "best " + Ms(Best(perMiB[k])) + " per MiB; median " + Ms(Median(perMiB[k]))});
  }
}
