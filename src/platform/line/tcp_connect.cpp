#include "platform/line/tcp_connect.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace doorkit::internal {

namespace {

// Non-blocking, so a host that never answers costs the door the time-out
// and not the kernel's minutes of retries.
int ConnectOne(const addrinfo& address, int timeoutMs, int& error) {
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  int result = connect(fd, address.ai_addr, address.ai_addrlen);
  if (result != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int ready;
    while ((ready = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    socklen_t len = sizeof error;
    if (ready == 0) {
      error = ETIMEDOUT;
    } else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
      error = errno;
    }
    result = ready > 0 && error == 0 ? 0 : -1;
  } else if (result != 0) {
    error = errno;
  }
  if (result != 0) {
    close(fd);
    return -1;
  }
  // The line driver sets its own modes; the socket starts as a handed-over one would.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

TcpConnection ConnectTcp(const std::string& host, uint16_t port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int lookup = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) return {-1, std::string("cannot find the host: ") + gai_strerror(lookup)};
  int error = 0;
  int fd = -1;
  for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) fd = ConnectOne(*a, timeoutMs, error);
  freeaddrinfo(found);
  if (fd < 0) return {-1, std::string("cannot connect: ") + std::strerror(error)};
  return {fd, {}};
}

}  // namespace doorkit::internal
