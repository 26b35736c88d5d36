#pragma once
// `doormon` without a node: the nodes with a door running, one a line.
#include <string>
#include <vector>

#include "platform/monitor_client.h"

// The table as it is printed: a heading and a line per node, names in
// UTF-8 with control characters shown as '?'; a node whose door did not
// answer says what was found in place of the caller, the door and the time.
std::string NodeListText(const std::vector<MonitoredNode>& nodes);
