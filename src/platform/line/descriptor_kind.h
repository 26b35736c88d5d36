#pragma once
// What a descriptor the door was handed is, so the line, the console and
// the door's own messages can tell a socket from a terminal from a pipe
// before they use it.
#include <cstdint>

namespace doorkit::internal {

enum class DescriptorKind : uint8_t {
  None,      // not open (or closed)
  Socket,
  Terminal,  // a pty or any other terminal device
  Pipe,      // a pipe or a FIFO
  File,      // a regular file
  Other,     // a directory, a device that is no terminal, ...
};

DescriptorKind KindOf(int fd);

}  // namespace doorkit::internal
