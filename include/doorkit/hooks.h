#pragma once
/// @file
/// The door's own words at three moments the kit would otherwise speak for
/// it, and the whole screen for the door.
///
/// An empty function puts the kit's own text back. The hooks belong to the
/// session: set them in the door's body.
///
/// @code
///   doorkit::SetBeforeExitHook([] { doorkit::WriteLn("Thanks for playing!"); });
/// @endcode
#include <functional>

namespace doorkit {

/// fn(minutesLeft) instead of the kit's "time remaining" warning: called
/// with 3, 2 and 1 in the last minutes and with 0 as the time runs out (the
/// kit then waits for the output to reach the caller and ends the call, as
/// it does after its own text).
void SetTimeWarningHook(std::function<void(int minutesLeft)> hook);
/// fn(idleMinutes) instead of the kit's warning to a caller who has pressed
/// no key for three minutes; the goodbye a minute later and the end of the
/// call stay the kit's.
void SetInactivityWarningHook(std::function<void(int idleMinutes)> hook);
/// fn() once as the door ends, however it ends (its body returned, the
/// carrier was lost, the time ran out, the sysop ended it), before the
/// BBS's files are written back. After a lost carrier what it writes
/// reaches the local screen only; whatever it throws (the end of the call
/// included) is dropped.
void SetBeforeExitHook(std::function<void()> hook);

/// Gives rows 24 and 25 to the door, on both screens (the sysop's status
/// line gives them up). The page on show is the one the BBS gets back
/// however the door ends, unless ShowStatusRows comes first.
void HideStatusRows();
/// Gives the two rows back to the page that was on show when the door hid
/// them; what the door wrote there stays on the caller's screen only. The
/// cursor, when it was below row 23, goes up to row 23.
void ShowStatusRows();
/// The rows the door has: 25 with the status rows hidden, 23 otherwise.
int DoorScreenRows();

}  // namespace doorkit
