#pragma once
// What the line driver calls when the caller's line is one of the
// program's own standard streams: the console, which must not draw its
// screen on the caller's terminal, hears it here without the line knowing
// the console. The spine fills the table once as the program starts
// (WireKit), before any line is opened; no reset clears it. An empty entry
// does nothing.

namespace doorkit::internal {

struct StandardLineCallbacks {
  // The caller's line is descriptor fd, one of the standard streams.
  void (*LineNoted)(int fd) = nullptr;
};
extern constinit StandardLineCallbacks StandardLineCalls;

}  // namespace doorkit::internal
