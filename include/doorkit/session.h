#pragma once
// Who the caller is and how much time the call has left.
//
//   CallerName()            the caller's real name
//   CallerHandle()          the name they go by here; empty when they have none
//   MinutesLeft()           minutes left of this call (the kit ends the call at 0)
//   AdjustTime(minutes)     gives (or with a negative count takes) minutes of the call
//   DoorDelay(ms)           waits, keeping the line, the time and the sysop's keys served
//   Session                 the session record: NodeNumber, LocalMode, AnsiMode, AvatarMode,
//                           ProgramDir (the door's own directory), SystemDir (the BBS's)
//   ExitImage(), Xi::...    EXITINFO.BBS itself, for fields the functions above do not cover;
//                           read with GetWord/GetString, changes are written back at the end
#include "session/caller.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "util/bytes.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
