#include "supervise/supervision_hooks.h"

#include "input/keys.h"
#include "input/layer_hooks.h"
#include "platform/dos/dos_files.h"
#include "platform/time/idle_wait.h"
#include "platform/monitor/monitor_server.h"
#include "session/caller.h"
#include "session/door_info.h"
#include "session/session.h"
#include "supervise/external.h"
#include "supervise/inactivity.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "term/open_field.h"
#include "util/multitasker.h"

namespace {

// What the node monitor shows of this node in its list and its header.
MonitorNodeInfo MonitorInfo() {
  MonitorNodeInfo info;
  info.Node = Session.NodeNumber;
  info.Caller = CallerName();
  info.Door = ThisDoor.Name.empty() ? "door" : ThisDoor.Name;
  info.MinutesLeft = MinutesLeft();
  // The node's directory, where its files came from: several hosts start
  // every node's door in one shared working directory.
  info.Place = MapDosPath(Session.WorkDir);
  if (info.Place.size() > 1 && info.Place.back() == '/') info.Place.pop_back();
  return info;
}

// One pass of a wait on the caller's output: the key poll, as a wait for a
// key makes it (the caller's keys stay buffered for the door), then the
// time slice. What the poll writes (a warning, a sysop command's text)
// comes from outside the line editor, as from any key poll, so an open
// answer field is put back after it.
void SuperviseOutputWait(int maxMs) {
  {
    OutsideWriterScope poll;
    KeyReady();
  }
  GiveTimeSliceFor(maxMs);
}

}  // namespace

void HookSupervision() {
  Hooks.CheckTime = CheckTime;
  Hooks.RunSysopKey = RunSysopKey;
  Hooks.RedrawStatusPage = [](uint8_t page) { RedrawStatusPage(page); };
  Hooks.DisconnectIdleCaller = DisconnectIdleCaller;
  Hooks.RunProgram = RunExternal;
  Hooks.Delay = DoorDelay;
  SetMonitorInfoProvider(MonitorInfo);
  SetOutputWaitPass(SuperviseOutputWait);
}
