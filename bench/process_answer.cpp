// The answer field after a hot key: in the middle of a long display the
// caller presses the quiz screen's hot key, and the time runs from that
// key's send to the arrival of the first answer field's fill. It holds the
// stop of the display, the wait for the line to send what it still had,
// the questions and the field: what a caller who skips the screen waits.
#include <stdexcept>

#include "process_benchmarks.h"

namespace {

constexpr double AnswerLimitMs = 0.5;

double AnswerAfterHotKey(const BenchNode& node, LineKind line) {
  LaunchedProcess door(node.Door(line, HotKeys::InForce));
  if (!door.ReadBytes(MiB)) throw std::runtime_error("the display did not start");
  const auto sent = BenchClock::now();
  door.Send("s");
  if (!door.ReadUntil(AnswerFieldFill(), 10000)) throw std::runtime_error("no answer field after the hot key");
  const double ms = MsBetween(sent, door.LastByteAt());
  door.CloseLine();
  if (door.Wait().ExitCode != 0) throw std::runtime_error("the door did not end by itself");
  return ms;
}

}  // namespace

void AnswerBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node(16 * MiB, 16 * LinesPerMiB);
  for (LineKind line : {LineKind::Tcp, LineKind::SocketPair}) {
    std::vector<double> ms;
    for (int i = 0; i < options.Runs; ++i) ms.push_back(AnswerAfterHotKey(node, line));
    table.Add({std::string("answer field after a hot key stops a display, ") + LineName(line) + ", worst of " +
                   std::to_string(ms.size()),
               Percentile(ms, 100), "ms", Bound::AtMost, AnswerLimitMs, "median " + FormatNumber(Median(ms)) + " ms"});
  }
}
