#include "door_choice.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "attach.h"
#include "node_list.h"
#include "platform/monitor/monitor_client.h"

using namespace doorkit::internal;

namespace {

void Say(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// Root's doormon looks in root's own place unless DOOR_MONITOR_DIR names
// another; the doors of the users who run the BBS are elsewhere.
bool LooksForOthers(const MonitorPlace& place) { return geteuid() == 0 && !place.Chosen; }

std::string Count(size_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// The other places with a door there, each with the command that lists
// them. All are asked at once, within one time-out.
void SayOtherDoors(const std::string& looked) {
  const std::vector<MonitorUserPlace> places = OtherMonitorPlaces(looked);
  std::vector<MonitorSocketEntry> sockets;
  for (const MonitorUserPlace& p : places) {
    const auto in = MonitorSockets(p.Dir);
    sockets.insert(sockets.end(), in.begin(), in.end());
  }
  const std::vector<MonitoredNode> found = ListMonitoredDoors(sockets, DoorAnswerMs);
  std::string lines;
  for (const MonitorUserPlace& p : places) {
    const size_t doors = static_cast<size_t>(std::count_if(found.begin(), found.end(), [&](const MonitoredNode& n) {
      return n.Door.Path.compare(0, p.Dir.size() + 1, p.Dir + "/") == 0;
    }));
    if (doors == 0) continue;
    const std::string user = p.UserName.empty() ? "uid " + std::to_string(p.User) : p.UserName;
    lines += "  DOOR_MONITOR_DIR=" + p.Dir + " doormon    (" + user + ", " + Count(doors, "door") + ")\n";
  }
  if (lines.empty()) return;
  Say("doormon: doors are running in other users' monitor directories; list them with:\n" + lines);
}

// Nothing of what was wanted: said, and for root where else doors run.
int NothingFound(const MonitorPlace& place, const std::string& what) {
  const bool others = LooksForOthers(place);
  const std::string where = place.Dir.empty() ? place.Problem : "sockets in " + place.Dir;
  Say("doormon: no door" + std::string(others ? " of root's" : "") + " is running" + what + " (" + where + ")\n");
  if (others) SayOtherDoors(place.Looked);
  return ExitNoDoor;
}

int List(const MonitorPlace& place) {
  const auto nodes = place.Dir.empty() ? std::vector<MonitoredNode>{} : ListMonitoredNodes(place.Dir, DoorAnswerMs);
  if (nodes.empty()) return NothingFound(place, "");
  std::fputs(NodeListText(nodes).c_str(), stdout);
  // Doors that are there but none that answers: a script should know.
  const bool answered =
      std::any_of(nodes.begin(), nodes.end(), [](const MonitoredNode& n) { return n.Reach == MonitorReach::Answered; });
  return answered ? ExitFine : ExitNoAnswer;
}

// One socket is attached to at once (a door that does not answer is said
// so); of several, the doors that are there are asked first, and only a
// single one is attached to.
int AttachToOne(const MonitorPlace& place, const std::vector<MonitorSocketEntry>& sockets, const DoorWanted& wanted,
                const std::string& what) {
  if (sockets.size() == 1) {
    const int code = AttachToDoor(sockets[0]);
    return code == ExitNoDoor ? NothingFound(place, what) : code;
  }
  const std::vector<MonitoredNode> there = ListMonitoredDoors(sockets, DoorAnswerMs);
  if (there.empty()) return NothingFound(place, what);
  if (there.size() == 1) {
    const int code = AttachToDoor(there[0].Door);
    return code == ExitNoDoor ? NothingFound(place, what) : code;
  }
  Say("doormon: " + Count(there.size(), "door") + " are running on node " + std::to_string(wanted.Node) +
      "; attach to one with doormon --pid PID\n");
  std::fputs(NodeListText(there).c_str(), stdout);
  return ExitSeveral;
}

}  // namespace

int ListOrAttach(const MonitorPlace& place, const DoorWanted& wanted) {
  // Root's own place missing is no failure: other users' doors may be there.
  if (place.Dir.empty() && !LooksForOthers(place)) {
    Say("doormon: " + place.Problem + "\n");
    return ExitNoDoor;
  }
  if (wanted.Node == 0 && wanted.Pid == 0) return List(place);
  const std::string what =
      wanted.Pid != 0 ? " as process " + std::to_string(wanted.Pid) : " on node " + std::to_string(wanted.Node);
  std::vector<MonitorSocketEntry> sockets;
  if (!place.Dir.empty())
    for (const MonitorSocketEntry& e : MonitorSockets(place.Dir))
      if (wanted.Pid != 0 ? e.Pid == wanted.Pid : e.Node == wanted.Node) sockets.push_back(e);
  if (sockets.empty()) return NothingFound(place, what);
  return AttachToOne(place, sockets, wanted, what);
}
