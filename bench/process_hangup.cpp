// Hang-up: from the caller's close to the door's exit, while the door waits
// at an answer field and while it is in the middle of a long display.
#include <stdexcept>

#include "process_benchmarks.h"

namespace {

// From the close to the exit: the wake, the exit procedure's write-back of
// EXITINFO.BBS and the log, the process's end. Of this, a program that does
// nothing but wake at the close and exit takes about half a millisecond
// here (the wake of a sleeping process and the end seen through a pidfd).
// The record is written anew and synced, and the old one's blocks freed,
// about another millisecond of the disk's: the price of a BBS that finds the
// old record whole or the new one whole, never a mix.
constexpr double HangUpLimitMs = 3.0;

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

}  // namespace

void HangUpBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode quiet, busy(16 * MiB, 16 * LinesPerMiB);
  for (LineKind line : {LineKind::Tcp, LineKind::SocketPair}) {
    std::vector<double> field, display;
    for (int i = 0; i < options.Runs; ++i) {
      field.push_back(HangUpAtField(quiet, line));
      display.push_back(HangUpInDisplay(busy, line));
    }
    const std::string peer = "lean peer " + FormatNumber(LeanPeerHangUpMs, 0) + " ms";
    table.Add({std::string("hang-up at an answer field to exit, ") + LineName(line) + ", worst of " +
                   std::to_string(options.Runs),
               Percentile(field, 100), "ms", Bound::AtMost, HangUpLimitMs, peer + "; median " + FormatNumber(Median(field)) + " ms"});
    table.Add({std::string("hang-up in the middle of a display to exit, ") + LineName(line) + ", worst of " +
                   std::to_string(options.Runs),
               Percentile(display, 100), "ms", Bound::AtMost, HangUpLimitMs,
               peer + "; median " + FormatNumber(Median(display)) + " ms"});
  }
}
