// doormon: the node monitor. Lists the nodes with a door running, or
// attaches to one and shows its local screen with the sysop's keys.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "attach.h"
#include "node_list.h"
#include "platform/monitor_client.h"
#include "platform/monitor_place.h"

namespace {

void Usage(FILE* to) {
  std::fprintf(to,
               "Usage: doormon          list the nodes with a door running\n"
               "       doormon NODE     attach to the door on NODE: its screen and the sysop keys\n"
               "       doormon --help   this text\n"
               "Attached, %s detaches; the door and its caller go on. One monitor drives, any\n"
               "other watches. The sockets are in $DOOR_MONITOR_DIR, else $XDG_RUNTIME_DIR/doorkit,\n"
               "else /tmp/doorkit-<uid>.\n"
               "Exit codes: 0 fine, 1 no door to attach to, 2 bad usage or no terminal,\n"
               "3 a door is there but does not answer.\n",
               DetachKeyName);
}

// A node number 1-255, in digits only.
int NodeArgument(const char* text) {
  const size_t n = std::strlen(text);
  if (n == 0 || n > 3 || text[0] == '0') return 0;
  for (size_t i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  const int node = std::atoi(text);
  return node <= 255 ? node : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    Usage(stderr);
    return ExitUsage;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    Usage(stdout);
    return ExitFine;
  }
  const int node = argc == 2 ? NodeArgument(argv[1]) : 0;
  if (argc == 2 && node == 0) {
    std::fprintf(stderr, "doormon: \"%s\" is not a node number (1-255)\n", argv[1]);
    Usage(stderr);
    return ExitUsage;
  }
  const MonitorPlace place = FindMonitorPlace(false);
  if (place.Dir.empty()) {
    std::fprintf(stderr, "doormon: %s\n", place.Problem.c_str());
    return ExitNoDoor;
  }
  if (node != 0) return AttachToNode(place.Dir, node);
  const auto nodes = ListMonitoredNodes(place.Dir, DoorAnswerMs);
  if (nodes.empty()) {
    std::fprintf(stderr, "doormon: no door is running (sockets in %s)\n", place.Dir.c_str());
    return ExitNoDoor;
  }
  std::fputs(NodeListText(nodes).c_str(), stdout);
  // Doors that are there but none that answers: a script should know.
  const bool answered =
      std::any_of(nodes.begin(), nodes.end(), [](const MonitoredNode& n) { return n.Reach == MonitorReach::Answered; });
  return answered ? ExitFine : ExitNoAnswer;
}
