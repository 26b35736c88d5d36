#include "node_list.h"

#include <cstdio>

#include "platform/cp437.h"

namespace {

// A name as the door holds it (code page 437), fit for the sysop's terminal:
// nothing in it can move the cursor or change the terminal's modes.
std::string Shown(const std::string& cp437, size_t width) {
  std::string text = cp437.substr(0, width);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  std::string out = Cp437TextToUtf8(text);
  out.append(width - text.size(), ' ');
  return out;
}

}  // namespace

std::string NodeListText(const std::vector<MonitoredNode>& nodes) {
  std::string out = "Node  Caller                               Door                  Time left\n";
  for (const MonitoredNode& n : nodes) {
    char node[8], left[16];
    std::snprintf(node, sizeof node, "%4d  ", n.Node);
    if (n.Reach != MonitorReach::Answered) {
      out += node + MonitorReachText(n.Reach) + "\n";
      continue;
    }
    const MonitorHello& h = n.Hello;
    std::snprintf(left, sizeof left, "%d min", h.Info.MinutesLeft);
    out += node + Shown(h.Info.Caller, 35) + "  " + Shown(h.Info.Door, 20) + "  " + left + "\n";
  }
  return out;
}
