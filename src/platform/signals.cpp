#include "platform/signals.h"
#include "platform/input_change.h"
#include "platform/reset_registry.h"

#include <csignal>

namespace {
volatile sig_atomic_t terminationRequested = 0;
void OnTerminate(int) {
  terminationRequested = 1;
  NoteInputMayHaveChanged();  // the next key poll ends the door
}
}  // namespace

void InstallSignalHandlers() {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  struct sigaction flag{};
  flag.sa_handler = OnTerminate;
  sigemptyset(&flag.sa_mask);
  sigaction(SIGHUP, &flag, nullptr);
  sigaction(SIGTERM, &flag, nullptr);
  // Ctrl-C on the console is a key (raw mode); a SIGINT sent from outside
  // ends the door like SIGTERM, and keeps curses from installing its own
  // handler, which would exit without the exit procedure.
  sigaction(SIGINT, &flag, nullptr);
}

bool TerminationRequested() { return terminationRequested != 0; }
void ClearTerminationRequest() { terminationRequested = 0; }
[[maybe_unused]] const bool TerminationRequestResets = RegisterReset(ClearTerminationRequest);
