#pragma once
// Starting and ending a door.
//
//   RunDoor(argc, argv, info, body)  runs body inside an opened session; main returns what it returns
//   DoorInfo{Name, Version, Summary, Activity}  the door's name for the sysop's status page and
//                                    the node's activity text (empty fields get the kit's own)
//   Halt(code)                       ends the door now, through the exit procedure (code 0: orderly)
//   RunError(code)                   ends it as a DOS run-time error (DosError::... numbers)
//
// Every end, whether the body returns, calls Halt or RunError, loses the
// carrier or runs out of time, writes EXITINFO.BBS back before the program
// exits; a door never does that itself.
#include "platform/base/run_error.h"
#include "session/door_info.h"
#include "spine/run_door.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
