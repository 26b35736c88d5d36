#include "node_list.h"

#include <cstdio>

#include "platform/pc/cp437.h"

using namespace doorkit::internal;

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

// The length of the UTF-8 character at `at` that is no control character
// (C0, DEL or C1), or 0 when the bytes there are none.
size_t PrintableUtf8(const std::string& s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead >= 32 && lead < 127) return 1;
  const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                       : 0;
  if (length == 0 || at + length > s.size()) return 0;
  char32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code <= 0x9F) return 0;
  return length;
}

// Where the door runs: a Linux path, bytes of any kind, shown as far as it
// is printable UTF-8 and '?' for anything else.
std::string ShownPath(const std::string& path) {
  std::string out;
  for (size_t at = 0; at < path.size();) {
    const size_t n = PrintableUtf8(path, at);
    out += n ? path.substr(at, n) : "?";
    at += n ? n : 1;
  }
  return out;
}

constexpr const char* Heading = "Node  PID      Caller                    Door            Time left  Runs in\n";

}  // namespace

std::string NodeListText(const std::vector<MonitoredNode>& nodes) {
  std::string out = Heading;
  for (const MonitoredNode& n : nodes) {
    char head[32], left[16];
    const std::string pid = n.Door.Pid ? std::to_string(n.Door.Pid) : "-";
    std::snprintf(head, sizeof head, "%4d  %-7s  ", n.Door.Node, pid.c_str());
    if (n.Reach != MonitorReach::Answered) {
      out += head + MonitorReachText(n.Reach) + "\n";
      continue;
    }
    const MonitorHello& h = n.Hello;
    std::snprintf(left, sizeof left, "%5d min", h.Info.MinutesLeft);
    const std::string place = h.Info.Place.empty() ? "-" : ShownPath(h.Info.Place);
    out += head + Shown(h.Info.Caller, 24) + "  " + Shown(h.Info.Door, 14) + "  " + left + "  " + place + "\n";
  }
  return out;
}
