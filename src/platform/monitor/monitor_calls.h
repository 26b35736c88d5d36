#pragma once
// What the node monitor's server calls in the layers above it, which know
// the session it knows nothing of. The spine fills the table once as the
// program starts (WireKit); no reset clears it. An empty entry does
// nothing (a node's list entry then holds what the server knows itself).
#include <string>

#include "platform/monitor/monitor_protocol.h"

namespace doorkit::internal {

struct MonitorCallbacks {
  // What the door tells of itself, asked for as a monitor attaches or
  // lists the node.
  MonitorNodeInfo (*NodeInfo)() = nullptr;
  // Why the socket a door asked for at its first wait could not be opened
  // (MonitorStartAtFirstWait), for the host's log.
  void (*ReportProblem)(const std::string& problem) = nullptr;
};
extern constinit MonitorCallbacks MonitorCalls;

}  // namespace doorkit::internal
