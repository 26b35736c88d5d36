/*
 * Passes false only for a drop-file host without CommandLine.Local, so HostState must be settled
 * first.
 */
#include "platform/console.h"
#include "session/command_line.h"
#include "session/session.h"
#include "session/startup/lifecycle.h"

void SettleConsoleOwner() { ConsoleTerminalIsSysops(Session.HostState != HostDropFile || CommandLine.Local); }
