#pragma once
// The door's spine: the kit's start-up, the opening of the session, and the
// exit procedure that turns every end into a clean return to the BBS. Only
// the entry point (RunDoor) and the tests call these.
#include <functional>

namespace doorkit::internal {

void DoorUnitInit();
void DoorStartup();
// Tells the console whose terminal it waits on, once the host is known or
// at the end: a terminal that may be a host's pty is that host's caller's
// on another host's drop-file session (without -L), and the sysop's
// otherwise: a Remote Access node, or no host found at all.
void SettleConsoleOwner();
// Runs on every end of the program, exactly once (RunDoorProgram calls it).
void DoorExitProc();
// Runs the program's body and passes its end, whichever it is (a return,
// Halt, a run-time error), through the exit procedure once; the exit code.
int RunDoorProgram(const std::function<void()>& body);

}  // namespace doorkit::internal
