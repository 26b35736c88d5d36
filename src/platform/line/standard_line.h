#pragma once
// The caller's line on one of the program's own standard streams, told to
// whoever shares them: the console, which must not draw its screen on the
// caller's terminal. The line driver tells without knowing who listens
// (standard_line_calls.h), so it needs nothing of the console.
#include <vector>

namespace doorkit::internal {

// The caller's line is descriptor fd, one of the standard streams (a line
// of two descriptors tells both).
void NoteStandardLine(int fd);
// The descriptors told so far, until ResetKit.
std::vector<int> NotedStandardLines();

}  // namespace doorkit::internal
