#pragma once
// The door's own SIGHUP, SIGTERM and SIGPIPE handling in the test process,
// for the life of the guard: a raised signal then only asks the door to
// end, as it does in the real program. The handlers that were there come
// back afterwards.
#include <csignal>

#include "platform/base/signals.h"

class DoorSignals {
 public:
  DoorSignals() {
    sigaction(SIGHUP, nullptr, &hup_);
    sigaction(SIGTERM, nullptr, &term_);
    sigaction(SIGPIPE, nullptr, &pipe_);
    InstallSignalHandlers();
  }
  ~DoorSignals() {
    sigaction(SIGHUP, &hup_, nullptr);
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGPIPE, &pipe_, nullptr);
    ClearTerminationRequest();
  }
  DoorSignals(const DoorSignals&) = delete;
  DoorSignals& operator=(const DoorSignals&) = delete;

 private:
  struct sigaction hup_{}, term_{}, pipe_{};
};
