#pragma once
// What the door counts of the monitors it serves, and the bounds it holds
// each connection to: the server keeps the counts, and each link keeps its
// own bounds and adds to them.
#include <cstddef>
#include <cstdint>

#include "platform/monitor/monitor_protocol.h"

namespace doorkit::internal {

// What the server has done with the connections it took.
struct MonitorCounts {
  unsigned long Accepted = 0;
  unsigned long Refused = 0;        // peers of another user
  unsigned long Closed = 0;         // malformed input, gone, detached, or no room
  unsigned long Dropped = 0;        // stuck: its buffer stayed full
  unsigned long NeverAttached = 0;  // its time to attach ran out, or a newer one took its place
  unsigned long ScreensSent = 0;
  unsigned long ScreensHeldBack = 0;  // coalesced: no room in the buffer
  size_t MostPending = 0;             // the fullest any send buffer has been
  size_t Links = 0;                   // connections open now
};

// The bounds, for the tests that show them.
constexpr size_t MonitorSendLimit = 3 * MonitorScreenFrameBytes(ScreenRows);
constexpr int64_t MonitorStuckMs = 3000;
constexpr int64_t MonitorFrameIntervalMs = 40;
// Monitors attached at once (one drives, the others watch); an attach
// beyond them is closed unanswered. A node list's connection takes no
// place: it is closed as soon as its Hello is out.
constexpr size_t MonitorMaxLinks = 4;
// Connections that have not attached yet. They hold no monitor's place, so
// they can never keep the sysop out: each has MonitorAttachMs to attach,
// and one beyond this many closes the oldest of them. doormon sends its
// attach as it connects, so a real monitor attaches at its first look.
constexpr size_t MonitorMaxUnattached = 4;
constexpr int64_t MonitorAttachMs = 2000;

}  // namespace doorkit::internal
