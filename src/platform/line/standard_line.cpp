#include "platform/line/standard_line.h"

#include <algorithm>

#include "platform/base/reset_registry.h"

namespace {
// Constant-initialised, so it is in place before the console's file sets it
// while the program's statics start.
StandardLineListener listener = nullptr;
std::vector<int> noted;
[[maybe_unused]] const bool NotedLinesReset = RegisterReset([] { noted.clear(); });
}  // namespace

bool ListenForStandardLine(StandardLineListener l) {
  listener = l;
  return true;
}

void NoteStandardLine(int fd) {
  if (std::find(noted.begin(), noted.end(), fd) == noted.end()) noted.push_back(fd);
  if (listener) listener(fd);
}

std::vector<int> NotedStandardLines() { return noted; }
