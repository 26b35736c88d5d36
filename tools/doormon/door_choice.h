#pragma once
// Which door the sysop means: every door (the list), the one door on a
// node, or the door of a process when several share the node's number.
#include "platform/monitor/monitor_place.h"

using namespace doorkit::internal;

struct DoorWanted {
  int Node = 0;  // 0: not by node
  long Pid = 0;  // 0: not by process
};

// Lists the doors, or attaches to the one wanted, and gives doormon's exit
// code. A place that cannot be used is said to be so. Several doors on the node are listed with the way to pick one, and
// none is attached. Root, looking in its own default place and finding no
// door there, is told where other users' doors are.
int ListOrAttach(const MonitorPlace& place, const DoorWanted& wanted);
