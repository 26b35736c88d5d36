#pragma once
// `doormon` without a node: the doors running, one a line.
#include <string>
#include <vector>

#include "platform/monitor/monitor_client.h"

using namespace doorkit::internal;

// The table as it is printed: a heading and a line per door (its node, its
// process, the caller, the door's name, the time left and where it runs),
// names in UTF-8 with control characters shown as '?'; a door that did
// not answer says what was found in place of the caller, the door and the
// time. An older door names no process ("-") and no place.
std::string NodeListText(const std::vector<MonitoredNode>& nodes);
