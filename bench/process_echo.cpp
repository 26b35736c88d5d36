// Echo latency at an answer field: single keys sent by the caller, each
// timed from its send to the arrival of its whole echo. Keys and
// backspaces take turns, so the field never fills.
#include <stdexcept>

#include "process_benchmarks.h"

namespace {

constexpr int Keys = 1000;

std::string EchoOf(LaunchedProcess& door, const std::string& key) {
  const uint64_t before = door.Received();
  door.Send(key);
  door.Drain(100);
  const uint64_t got = door.Received() - before;
  if (got == 0 || got > door.Tail().size()) throw std::runtime_error("no echo");
  return door.Tail().substr(door.Tail().size() - got);
}

}  // namespace

void EchoBenchmark(FigureTable& table, const ProcessOptions&) {
  BenchNode node;
  for (LineKind line : {LineKind::Tcp, LineKind::SocketPair}) {
    LaunchedProcess door(node.Door(line));
    if (!door.ReadUntil(AnswerFieldFill())) throw std::runtime_error("no answer field");
    door.Drain(100);
    // The echoes, learnt on a second round (the first may set colours).
    EchoOf(door, "q");
    EchoOf(door, "\b");
    const std::string keyEcho = EchoOf(door, "q"), backEcho = EchoOf(door, "\b");
    std::vector<double> us;
    for (int i = 0; i < Keys; ++i) {
      const bool key = i % 2 == 0;
      const auto sent = BenchClock::now();
      door.Send(key ? "q" : "\b");
      if (!door.ReadUntil(key ? keyEcho : backEcho, 5000)) throw std::runtime_error("an echo did not come");
      us.push_back(MsBetween(sent, door.LastByteAt()) * 1000);
    }
    door.CloseLine();
    door.Wait();
    const std::string what = std::string("echo of 1,000 single keys, ") + LineName(line);
    table.Add({what + ": p50", Percentile(us, 50) / 1000, "ms", Bound::None, 0, ""});
    table.Add({what + ": p99", Percentile(us, 99) / 1000, "ms", Bound::AtMost, EchoP99LimitMs,
               "max " + FormatNumber(Percentile(us, 100) / 1000, 3) + " ms"});
  }
}
