#pragma once
// What the node monitor shows of this node in its list and its header
// (MonitorCalls.NodeInfo).
#include "platform/monitor/monitor_protocol.h"

namespace doorkit::internal {

MonitorNodeInfo NodeMonitorInfo();

}  // namespace doorkit::internal
