/*
 * Derives the console's terminal ownership from the host state and -L.
 */
#include "platform/console/console.h"
#include "session/command_line.h"
#include "session/session.h"
#include "spine/lifecycle.h"

namespace doorkit::internal {

// False only for a drop-file session without -L.
void SettleConsoleOwner() { ConsoleTerminalIsSysops(Session.HostState != HostDropFile || CommandLine.Local); }

}  // namespace doorkit::internal
