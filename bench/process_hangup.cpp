// Hang-up: from the caller's close to the door's exit, while the door waits
// at an answer field and while it is in the middle of a long display; and
// the same set against a bare static program that sleeps in poll on the
// same kind of socket and exits at the hang-up, measured the same way in
// the same round (bare_hangup/main.c): what the kernel's wake, the
// process's end and the pidfd's report cost any program at that moment.
#include <stdexcept>
#include <vector>

#include "process_benchmarks.h"
#include "support/door_process.h"

namespace {

// From the close to the exit: the wake, the exit procedure's write-back of
// EXITINFO.BBS and the log, the process's end. Of this, a program that does
// nothing but wake at the close and exit takes about half a millisecond
// here (the wake of a sleeping process and the end seen through a pidfd).
// The record is written anew and synced, and the old one's blocks freed,
// about another millisecond of the disk's: the price of a BBS that finds the
// old record whole or the new one whole, never a mix.
constexpr double HangUpLimitMs = 3.0;
// Against the bare program, median and worst of the rounds alike.
constexpr double BareRatioLimit = 1.3;

double HangUpAtField(const BenchNode& node, LineKind line) {
  LaunchedProcess door(node.Door(line));
  if (!door.ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
  door.Drain(100);  // waiting in the field by now
  const auto closed = BenchClock::now();
  door.CloseLine();
  Ended end = door.Wait(10000);
  if (end.ExitCode != 0) throw std::runtime_error("the door did not end by itself");
  return MsBetween(closed, end.At);
}

double HangUpInDisplay(const BenchNode& node, LineKind line) {
  LaunchedProcess door(node.Door(line));
  if (!door.ReadBytes(MiB)) throw std::runtime_error("the display did not start");
  const auto closed = BenchClock::now();
  door.CloseLine();
  Ended end = door.Wait(10000);
  if (end.ExitCode != 0) throw std::runtime_error("the door did not end by itself");
  return MsBetween(closed, end.At);
}

// The bare program, asleep in poll as the door is at its field.
double HangUpOfBare(const BenchNode& node, LineKind line) {
  Launch launch;
  launch.Program = BuildDir() + "/bare_hangup";
  launch.Cwd = node.Dir();
  launch.Line = line;
  LaunchedProcess bare(launch);
  if (!bare.ReadBytes(1)) throw std::runtime_error("the bare program did not start");
  bare.Drain(100);
  const auto closed = BenchClock::now();
  bare.CloseLine();
  Ended end = bare.Wait(10000);
  if (end.ExitCode != 0) throw std::runtime_error("the bare program did not end by itself");
  return MsBetween(closed, end.At);
}

struct HangUps {
  std::vector<double> Field, Display, Bare;
  std::vector<double> FieldRatio, DisplayRatio;  // each round's door over its bare program
};

}  // namespace

void HangUpBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode quiet, busy(16 * MiB, 16 * LinesPerMiB);
  const std::string odPeer = PeerFigure("OpenDoors", FormatNumber(OpenDoorsHangUpLowMs, 1) + "-" +
                                                         FormatNumber(OpenDoorsHangUpHighMs, 1) + " ms on a socket");
  for (LineKind line : {LineKind::Tcp, LineKind::SocketPair}) {
    // A round is the bare program, the door at its field, the door in its
    // display and the bare program again, so that both meet the machine as
    // it is at that moment; the doors are set against the mean of the two.
    HangUps h;
    for (int i = 0; i < options.Runs; ++i) {
      const double bare1 = HangUpOfBare(quiet, line);
      h.Field.push_back(HangUpAtField(quiet, line));
      h.Display.push_back(HangUpInDisplay(busy, line));
      const double bare2 = HangUpOfBare(quiet, line);
      h.Bare.push_back(bare1);
      h.Bare.push_back(bare2);
      h.FieldRatio.push_back(h.Field.back() / ((bare1 + bare2) / 2));
      h.DisplayRatio.push_back(h.Display.back() / ((bare1 + bare2) / 2));
    }
    const std::string rounds = std::to_string(h.Field.size());
    const std::string name = LineName(line);
    table.Add({"hang-up at an answer field to exit, " + name + ", worst of " + rounds, Percentile(h.Field, 100), "ms",
               Bound::AtMost, HangUpLimitMs,
               "median " + FormatNumber(Median(h.Field)) + " ms; " + odPeer + ", " +
                   PeerFigure("door++", FormatNumber(DoorPlusPlusHangUpAtKeyMs, 0) + " ms")});
    table.Add({"hang-up in the middle of a display to exit, " + name + ", worst of " + rounds,
               Percentile(h.Display, 100), "ms", Bound::AtMost, HangUpLimitMs,
               "median " + FormatNumber(Median(h.Display)) + " ms; " +
                   PeerFigure("door++", FormatNumber(DoorPlusPlusHangUpInDisplayMs, 0) + " ms")});
    const auto ratios = [&](const std::string& where, const std::vector<double>& door, const std::vector<double>& bare,
                            const std::vector<double>& perRound) {
      table.Add({"hang-up " + where + " / bare poll-and-exit program, " + name + ", median of " + rounds + " rounds",
                 Median(perRound), "x", Bound::AtMost, BareRatioLimit,
                 "door " + FormatNumber(Median(door)) + " ms, bare " + FormatNumber(Median(bare)) + " ms (medians)"});
      table.Add({"hang-up " + where + " / bare poll-and-exit program, " + name + ", worst of " + rounds + " rounds",
                 Percentile(door, 100) / Percentile(bare, 100), "x", Bound::AtMost, BareRatioLimit,
                 "door " + FormatNumber(Percentile(door, 100)) + " ms, bare " + FormatNumber(Percentile(bare, 100)) +
                     " ms (worst of each, the bare program run twice a round)"});
    };
    ratios("at an answer field", h.Field, h.Bare, h.FieldRatio);
    ratios("in the middle of a display", h.Display, h.Bare, h.DisplayRatio);
  }
}
