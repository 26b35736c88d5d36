#pragma once
// The BBS's system log and the node's activity text.
//
//   WriteLog(message)        one line in the log, in the BBS's format; never fails the door
//   SetUserActivity(text)    what the BBS shows this node doing (the kit sets DoorInfo's)
#include "session/activity.h"
#include "texts/log.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
