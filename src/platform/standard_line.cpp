#include "platform/standard_line.h"

namespace {
// Constant-initialised, so it is in place before the console's file sets it
// while the program's statics start.
StandardLineListener listener = nullptr;
}  // namespace

bool ListenForStandardLine(StandardLineListener l) {
  listener = l;
  return true;
}

void NoteStandardLine(int fd) {
  if (listener) listener(fd);
}
