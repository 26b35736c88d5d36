#pragma once
// The door's own words at three moments the kit would otherwise speak for
// it, the whole screen for the door, and a shared file opened once another
// node lets go of it.
//
//   SetTimeWarningHook(fn)        fn(minutesLeft) instead of the kit's "time remaining" warning:
//                                 called with 3, 2 and 1 in the last minutes and with 0 as the
//                                 time runs out (the kit then ends the call)
//   SetInactivityWarningHook(fn)  fn(idleMinutes) instead of the kit's warning to a caller who
//                                 has pressed no key for three minutes; the goodbye a minute
//                                 later and the end of the call stay the kit's
//   SetBeforeExitHook(fn)         fn() once as the door ends, however it ends, before the
//                                 BBS's files are written back; after a lost carrier what it
//                                 writes reaches the local screen only, and whatever it throws
//                                 is dropped
//   HideStatusRows()              rows 24 and 25 for the door, on both screens (the sysop's
//                                 status line gives them up); the BBS gets its page back
//                                 however the door ends
//   ShowStatusRows()              the two rows back to the status line; the door has 23
//   DoorScreenRows()              the rows the door has now: 25 or 23
//
// An empty function puts the kit's own text back. The hooks belong to the
// session: set them in the door's body.
//
//   doorkit::SetBeforeExitHook([] { doorkit::WriteLn("Thanks for playing!"); });
#include "supervise/door_hooks.h"
#include "supervise/status_rows.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
