#pragma once
// SIGPIPE is ignored (a write to a closed line is a lost carrier, not a
// crash); SIGHUP, SIGTERM and SIGINT only raise a flag, and the door ends at its
// next poll through the ordinary exit path with exit code 0.

namespace doorkit::internal {

void InstallSignalHandlers();
bool TerminationRequested();
// A descriptor that is readable from the moment an end is asked for, for
// the idle wait to watch (-1 before the handlers are installed).
int TerminationWakeDescriptor();
void ClearTerminationRequest();  // tests

}  // namespace doorkit::internal
