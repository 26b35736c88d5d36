#include "support/private_dir.h"

#include <stdlib.h>

namespace {
// Doors a test starts through a shell or tmux inherit the test's own
// environment: they get a directory of the test process's own.
PrivateDir& ProcessMonitorDir() {
  static PrivateDir dir("dmon");
  return dir;
}
[[maybe_unused]] const bool ProcessMonitorDirSet =
    setenv("DOOR_MONITOR_DIR", ProcessMonitorDir().Path().c_str(), 0) == 0;
}  // namespace
