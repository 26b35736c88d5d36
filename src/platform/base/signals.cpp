#include "platform/base/signals.h"
#include "platform/base/input_change.h"
#include "platform/base/reset_registry.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace doorkit::internal {

namespace {
volatile sig_atomic_t terminationRequested = 0;
// Readable once an end is asked for. A signal that comes between a wait's
// look at the flag and its poll interrupts nothing; the wait watches this
// descriptor too, so it ends at once however long it meant to sleep.
int wakeFd = -1;

void OnTerminate(int) {
  terminationRequested = 1;
  NoteInputMayHaveChanged();  // the next key poll ends the door
  if (wakeFd < 0) return;
  const int saved = errno;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wakeFd, &one, sizeof one);
  errno = saved;
}
}  // namespace

void InstallSignalHandlers() {
  // Non-blocking: a handler that found the counter full must not hang.
  if (wakeFd < 0) wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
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
int TerminationWakeDescriptor() { return wakeFd; }

void ClearTerminationRequest() {
  terminationRequested = 0;
  uint64_t count = 0;
  if (wakeFd >= 0) {
    [[maybe_unused]] ssize_t n = read(wakeFd, &count, sizeof count);
  }
}
[[maybe_unused]] const bool TerminationRequestResets = RegisterReset(ClearTerminationRequest);

}  // namespace doorkit::internal
