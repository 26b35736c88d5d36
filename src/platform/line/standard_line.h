#pragma once
// The caller's line on one of the program's own standard streams, told to
// whoever shares them: the console, which must not draw its screen on the
// caller's terminal. The line driver tells without knowing who listens, so
// it needs nothing of the console.
#include <vector>

using StandardLineListener = void (*)(int fd);
// Set once as the program starts (the console sets its own); true, so it
// can start a constant.
bool ListenForStandardLine(StandardLineListener listener);
// The caller's line is descriptor fd, one of the standard streams (a line
// of two descriptors tells both).
void NoteStandardLine(int fd);
// The descriptors told so far, until ResetKit.
std::vector<int> NotedStandardLines();
