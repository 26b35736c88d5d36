#pragma once
// A connection the door makes itself, to a host that listens for its door
// (ENiGMA½'s "io: socket") instead of handing one over.
#include <cstdint>
#include <string>

namespace doorkit::internal {

struct TcpConnection {
  int Fd = -1;        // connected, close-on-exec; -1 when it failed
  std::string Error;  // why, for the sysop, when it failed
};

// Tries every address the name gives, each for at most timeoutMs.
TcpConnection ConnectTcp(const std::string& host, uint16_t port, int timeoutMs);

}  // namespace doorkit::internal
