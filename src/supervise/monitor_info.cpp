#include "supervise/monitor_info.h"

#include "platform/dos/dos_files.h"
#include "session/caller.h"
#include "session/door_info.h"
#include "session/session.h"

namespace doorkit::internal {

MonitorNodeInfo NodeMonitorInfo() {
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

}  // namespace doorkit::internal
