// Start-up: from exec to the first byte on the caller's line, beside cat started
// the same way; and the door's peak resident memory over a whole run with
// the 1 MiB quiz screen, beside cat sending that screen.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "kit_door_node.h"
#include "process_benchmarks.h"

namespace {

// System calls from exec to the first byte on the caller's line, from a
// full strace of one start: the count that the start-up's time follows,
// free of the machine's load.
long CallsBeforeFirstByte(Launch launch, const std::string& until) {
  char tmpl[] = "/tmp/door-strace-XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) throw std::runtime_error("mkstemp");
  close(fd);
  launch.Wrapper = {"strace", "-f", "-o", tmpl};
  {
    LaunchedProcess run(launch);
    if (!run.ReadUntil(until, 60000)) throw std::runtime_error("no end of the screen under strace");
    run.CloseLine();
    run.Wait();
  }
  std::ifstream in(tmpl);
  long calls = 0;
  bool sent = false;
  const std::string line = std::to_string(launch.LineFdInChild);
  for (std::string row; !sent && std::getline(in, row);) {
    // Rows: PID name(args) = result; the first write to the line ends the count.
    // (strace pads the PID with blanks to five places).
    const size_t name = row.find_first_not_of(' ', row.find(' '));
    if (name == std::string::npos || row.find('(', name) == std::string::npos) continue;
    for (const char* write : {"write(", "sendto(", "writev("})
      if (row.compare(name, std::strlen(write) + line.size() + 1, write + line + ",") == 0) sent = true;
    if (!sent && row.compare(name, 3, "+++") != 0 && row.compare(name, 3, "---") != 0) ++calls;
  }
  std::remove(tmpl);
  if (!sent) throw std::runtime_error("strace saw nothing written to the line");
  return calls;
}

// Exec to the first byte on the caller's line.
double FirstByteMs(const Launch& launch, const std::function<void(LaunchedProcess&)>& finish) {
  LaunchedProcess run(launch);
  if (!run.ReadBytes(1)) throw std::runtime_error(launch.Program + " sent nothing");
  const double ms = MsBetween(run.StartedAt(), run.FirstByteAt());
  finish(run);
  run.CloseLine();
  run.Wait();
  return ms;
}

// The door on the installed kit against cat, a round being the door, cat,
// cat and the door (mirrored, so that neither gains from going first),
// each the mean of its two: the median of the rounds' ratios.
void KitDoorStartup(FigureTable& table, const ProcessOptions& options) {
  if (!KitDoorBuilt()) table.Add(KitDoorNotBuilt());
  const KitDoorNode node;
  std::vector<double> door, cat, ratio;
  for (int i = 0; i < options.Runs * 3; ++i) {
    const auto showDoor = [&node](LaunchedProcess& run) { node.ReadDisplay(run, 30000); };
    const auto showCat = [](LaunchedProcess& run) { run.ReadToEnd(30000); };
    const double door1 = FirstByteMs(node.Door(Telnet::On), showDoor);
    const double cat1 = FirstByteMs(node.Cat(), showCat);
    const double cat2 = FirstByteMs(node.Cat(), showCat);
    const double door2 = FirstByteMs(node.Door(Telnet::On), showDoor);
    door.push_back((door1 + door2) / 2);
    cat.push_back((cat1 + cat2) / 2);
    ratio.push_back(door.back() / cat.back());
  }
  table.Add({"start-up: exec to first byte, " + node.DoorName() + " / cat, loopback TCP, median of " +
                 std::to_string(ratio.size()) + " rounds",
             Median(ratio), "x", Bound::AtMost, 1.3,
             "door " + FormatNumber(Median(door)) + " ms, cat " + FormatNumber(Median(cat)) + " ms (medians); " +
                 PeerFigure("OpenDoors", FormatNumber(OpenDoorsStartupMs) + " ms")});
}

}  // namespace

void StartupBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node;
  // cat of the one-line quiz screen into the same kind of line, started the
  // same way and in turn with the door: what exec and the first write cost
  // any small program on this machine at this moment.
  std::vector<double> door, cat;
  for (int i = 0; i < options.Runs * 3; ++i) {
    {
      LaunchedProcess run(node.Door(LineKind::Tcp));
      if (!run.ReadBytes(1)) throw std::runtime_error("nothing arrived");
      door.push_back(MsBetween(run.StartedAt(), run.FirstByteAt()));
      run.ReadUntil(AnswerFieldFill());
      run.CloseLine();
      run.Wait();
    }
    {
      LaunchedProcess run(node.Cat(LineKind::Tcp));
      if (!run.ReadBytes(1)) throw std::runtime_error("cat sent nothing");
      cat.push_back(MsBetween(run.StartedAt(), run.FirstByteAt()));
      run.Wait();
    }
  }
  table.Add({"start-up: exec to first byte, loopback TCP, median of " + std::to_string(door.size()), Median(door), "ms",
             Bound::AtMost, 2, "cat " + FormatNumber(Median(cat)) + " ms; worst " + FormatNumber(Percentile(door, 100)) + " ms"});
  const long calls = CallsBeforeFirstByte(node.Door(LineKind::Tcp), AnswerFieldFill());
  const long catCalls = CallsBeforeFirstByte(node.Cat(LineKind::Tcp), "QUIZ");
  table.Add({"start-up: system calls from exec to first byte (strace -f)", static_cast<double>(calls), "calls",
             Bound::AtMost, 180, "cat " + std::to_string(catCalls)});
  KitDoorStartup(table, options);
}

namespace {

// The peak resident memory of a run through /usr/bin/time -v, whose own
// small process is the program's parent, so the figure is the program's
// alone (a fork of this benchmark would count the benchmark's pages until
// the exec).
long PeakKb(Launch launch, const std::string& report, const std::function<bool(LaunchedProcess&)>& arrived) {
  launch.Wrapper = {"/usr/bin/time", "-v", "-o", report};
  {
    LaunchedProcess run(launch);
    if (!arrived(run)) throw std::runtime_error("the screen did not arrive whole");
    run.CloseLine();
    run.Wait();
  }
  std::ifstream in(report);
  long kb = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = line.find(key);
    if (at != std::string::npos) kb = std::stol(line.substr(at + key.size()));
  }
  if (kb == 0) throw std::runtime_error("no figure from /usr/bin/time");
  return kb;
}

}  // namespace

void MemoryBenchmark(FigureTable& table, const ProcessOptions& options) {
  BenchNode node(MiB, LinesPerMiB);
  // The median of several runs: the figure wanders by a few hundred KiB
  // from run to run on a busy machine.
  std::vector<double> quizKb;
  for (int i = 0; i < options.Runs; ++i)
    quizKb.push_back(static_cast<double>(PeakKb(node.Door(LineKind::Tcp, HotKeys::InForce), node.Dir() + "/time.out",
                                                [](LaunchedProcess& run) { return run.ReadUntil(AnswerFieldFill(), 60000); })));
  // cat of the same screen: the least any program that sends it takes here.
  const uint64_t screen = std::filesystem::file_size(node.ScreenPath());
  const long catKb = PeakKb(node.Cat(LineKind::Tcp), node.Dir() + "/time-cat.out",
                            [screen](LaunchedProcess& run) { return run.ReadBytes(screen, 60000); });
  table.Add({"peak resident memory, whole run with the 1 MiB display (/usr/bin/time -v), median of " +
                 std::to_string(quizKb.size()),
             Median(quizKb) * 1024 / 1e6, "MB", Bound::AtMost, 2.6,
             FormatNumber(Median(quizKb), 0) + " KiB, worst " + FormatNumber(Percentile(quizKb, 100), 0) +
                 " KiB; cat of the screen " + std::to_string(catKb) + " KiB"});

  // The door on the installed kit, headless (no terminal anywhere): the
  // median of several runs, as the figure wanders by some tens of KiB.
  if (!KitDoorBuilt()) table.Add(KitDoorNotBuilt());
  const KitDoorNode kit(MiB, LinesPerMiB);
  std::vector<double> kitKb;
  for (int i = 0; i < options.Runs; ++i)
    kitKb.push_back(static_cast<double>(PeakKb(kit.Door(Telnet::On), kit.Dir() + "/time.out",
                                               [&kit](LaunchedProcess& run) { return kit.ReadDisplay(run, 60000); })));
  table.Add({"peak resident memory, " + kit.DoorName() + ", headless, whole run with the 1 MiB display, median of " +
                 std::to_string(kitKb.size()),
             Median(kitKb) * 1024 / 1e6, "MB", Bound::AtMost, 1.6,
             "worst " + FormatNumber(Percentile(kitKb, 100) * 1024 / 1e6) + " MB; cat of the screen " +
                 std::to_string(catKb) + " KiB; " + PeerFigure("OpenDoors", FormatNumber(OpenDoorsPeakMb) + " MB")});
}
