// The door on the installed kit showing the large quiz screen, hot keys
// on, on a raw line (-RAW) and on a telnet line (what a DOOR32.SYS socket
// is by default), each held against cat of the same file into the same
// kind of socket in the same round. A round is cat, the door raw, the door
// on telnet, on telnet again, raw again and cat again: mirrored, so that
// neither line nor cat gains from going first or from the machine's speed
// drifting within the round, each taken as the mean of its two runs. Each
// figure is the median of the rounds' own ratios, so that the machine's
// wandering speed, which changes less within a round than across them,
// cancels out.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit_door_node.h"
#include "process_benchmarks.h"

namespace {

constexpr double CatRatioLimit = 4;
constexpr double TelnetRatioLimit = 1.2;

struct Rounds {
  std::vector<double> Cat, Raw, Telnet;                  // ms
  std::vector<double> RawOverCat, TelnetOverCat, TelnetOverRaw;
};

double TimeCatOf(const KitDoorNode& node, uint64_t bytes) {
  LaunchedProcess cat(node.Cat());
  if (!cat.ReadBytes(bytes, 120000)) throw std::runtime_error("cat did not send the whole screen");
  const double ms = MsBetween(cat.StartedAt(), cat.LastByteAt());
  if (cat.Wait().ExitCode != 0) throw std::runtime_error("cat failed");
  return ms;
}

double TimeKitDisplay(const KitDoorNode& node, Telnet telnet) {
  LaunchedProcess door(node.Door(telnet));
  if (!node.ReadDisplay(door)) throw std::runtime_error(node.DoorName() + " did not show the whole screen");
  const double ms = MsBetween(door.StartedAt(), door.LastByteAt());
  const uint64_t bytes = door.Received();
  door.CloseLine();
  const Ended end = door.Wait();
  if (end.ExitCode != 0)
    throw std::runtime_error(node.DoorName() + " ended with " + std::to_string(end.ExitCode) + " after " +
                             std::to_string(bytes) + " bytes");
  if (Verbose()) std::cerr << "  " << node.DoorName() << " " << TelnetName(telnet) << ": " << ms << " ms; " << node.LoggedLine() << "\n";
  return ms;
}

Rounds Measure(const KitDoorNode& node, uint64_t bytes, int rounds) {
  Rounds r;
  for (int i = 0; i < rounds; ++i) {
    const double cat1 = TimeCatOf(node, bytes);
    const double raw1 = TimeKitDisplay(node, Telnet::Raw);
    const double telnet1 = TimeKitDisplay(node, Telnet::On);
    const double telnet2 = TimeKitDisplay(node, Telnet::On);
    const double raw2 = TimeKitDisplay(node, Telnet::Raw);
    const double cat2 = TimeCatOf(node, bytes);
    const double cat = (cat1 + cat2) / 2, raw = (raw1 + raw2) / 2, telnet = (telnet1 + telnet2) / 2;
    r.Cat.push_back(cat);
    r.Raw.push_back(raw);
    r.Telnet.push_back(telnet);
    r.RawOverCat.push_back(raw / cat);
    r.TelnetOverCat.push_back(telnet / cat);
    r.TelnetOverRaw.push_back(telnet / raw);
  }
  return r;
}

std::string Ms(double ms) { return FormatNumber(ms) + " ms"; }

}  // namespace

void KitDoorDisplayBenchmark(FigureTable& table, const ProcessOptions& options) {
  if (!KitDoorBuilt()) table.Add(KitDoorNotBuilt());
  struct Size {
    size_t MiBs;
    std::string Peers;
  };
  const std::vector<Size> sizes = {
      {1, PeerFigure("OpenDoors", FormatNumber(OpenDoorsDisplayHotKeysMs, 0) + " ms") + ", " +
              PeerFigure("door++", FormatNumber(DoorPlusPlusDisplayMs, 0) + " ms")},
      {16, PeerFigure("OpenDoors", "never finished") + ", " + PeerFigure("door++", "12753 ms")},
  };
  for (const Size& size : sizes) {
    const KitDoorNode node(size.MiBs * MiB, size.MiBs * LinesPerMiB);
    const Rounds r = Measure(node, size.MiBs * MiB, FastRounds(options));
    const std::string rounds = "median of " + std::to_string(r.Cat.size()) + " rounds";
    const std::string what = "display " + std::to_string(size.MiBs) + " MiB, " + node.DoorName() +
                             ", loopback TCP, hot keys, exec to " + (node.IsKitDoor() ? "last byte" : "answer field");
    table.Add({what + ", raw (-RAW) / cat (" + rounds + ")", Median(r.RawOverCat), "x", Bound::AtMost, CatRatioLimit,
               "door " + Ms(Median(r.Raw)) + ", cat " + Ms(Median(r.Cat)) + " (medians); " + size.Peers});
    table.Add({what + ", telnet / cat (" + rounds + ")", Median(r.TelnetOverCat), "x", Bound::AtMost, CatRatioLimit,
               "door " + Ms(Median(r.Telnet)) + ", cat " + Ms(Median(r.Cat)) + " (medians)"});
    table.Add({what + ", telnet / raw (" + rounds + ")", Median(r.TelnetOverRaw), "x", Bound::AtMost, TelnetRatioLimit,
               "worst round " + FormatNumber(Percentile(r.TelnetOverRaw, 100)) + "x"});
  }
}

Figure KitDoorNotBuilt() {
  return {"door on the installed kit (kit-door/kitdoor in the bench build): not built; the quiz door stands in", 0, "", Bound::AtLeast,
          1, "the bench build's kit_door target makes it"};
}
