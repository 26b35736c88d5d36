/*
 * Plugs the supervision into the layers that call up into it: the key and output code reaches time
 * checks, sysop commands and programs through the function slots of Hooks, and the node monitor
 * gets a callback that reads the session anew on each call.
 */
#include "supervise/supervision_hooks.h"

#include "input/layer_hooks.h"
#include "platform/monitor_server.h"
#include "session/caller.h"
#include "session/door_info.h"
#include "session/session.h"
#include "supervise/external.h"
#include "supervise/inactivity.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"

namespace {

// What the node monitor shows of this node in its list and its header.
MonitorNodeInfo MonitorInfo() {
  MonitorNodeInfo info;
  info.Node = Session.NodeNumber;
  info.Caller = CallerName();
  info.Door = ThisDoor.Name.empty() ? "door" : ThisDoor.Name;
  info.MinutesLeft = MinutesLeft();
  return info;
}

}  // namespace

void HookSupervision() {
  Hooks.CheckTime = CheckTime;
  Hooks.RunSysopKey = RunSysopKey;
  // RedrawStatusPage is overloaded; the lambda settles on the form with a page.
  Hooks.RedrawStatusPage = [](uint8_t page) { RedrawStatusPage(page); };
  Hooks.DisconnectIdleCaller = DisconnectIdleCaller;
  Hooks.RunProgram = RunExternal;
  Hooks.Delay = DoorDelay;
  SetMonitorInfoProvider(MonitorInfo);
}
