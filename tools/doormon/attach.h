#pragma once
// `doormon NODE`: the door's local screen on this terminal, drawn by the
// console's own painter, and this terminal's keys decoded by the console's
// own decoder and sent to the door while this monitor drives.
#include <string>

#include "platform/monitor/monitor_place.h"

using namespace doorkit::internal;

// The key that detaches: Ctrl-], which no door key uses.
constexpr unsigned char DetachChar = 29;
constexpr const char* DetachKeyName = "Ctrl-]";

// How long doormon waits for a door to take its connection, and then for
// its answer. A door that serves its socket answers at once; one that does
// not for this long is said to be there but not answering.
constexpr int DoorAnswerMs = 2000;

// The exit codes, for the node list too.
constexpr int ExitFine = 0;
constexpr int ExitNoDoor = 1;    // nothing to attach to
constexpr int ExitUsage = 2;     // bad usage, or no terminal to show it on
constexpr int ExitNoAnswer = 3;  // a door is there but does not answer now
constexpr int ExitSeveral = 4;   // several doors run on the node: none attached

// Attaches to the door at the socket. ExitFine once detached or the door
// has ended; ExitNoDoor, saying nothing, when no door listens there (the
// caller says what was looked for); otherwise says why not.
int AttachToDoor(const MonitorSocketEntry& door);
