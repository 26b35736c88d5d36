#pragma once
// `doormon` without a node: the nodes with a door running, one a line.
#include <string>
#include <vector>

#include "platform/monitor_protocol.h"

// The table as it is printed: a heading and a line per node, names in
// UTF-8 with control characters shown as '?'.
std::string NodeListText(const std::vector<MonitorHello>& nodes);
