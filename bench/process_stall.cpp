#include "process_stall.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Far more keys than the connection's buffers and the door's hold, sent
// for as long as the connection takes them: the door takes no more once it
// waits to send, and the caller must not wait for it.
void SendBurst(int fd) {
  const std::string keys(64 * 1024, 'x');
  const auto end = BenchClock::now() + 3s;
  while (BenchClock::now() < end) {
    const ssize_t n = send(fd, keys.data(), keys.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    if (n <= 0) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 200) == 0) return;  // the door reads no more
    }
  }
}

int Unread(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

}  // namespace

size_t StallTheCaller(LaunchedProcess& door) {
  const int fd = door.CallerFd();
  // A small window from here on, as a caller's client that stops reading
  // leaves it.
  const int small = 4096;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  SendBurst(fd);
  // Stalled: nothing more arrives for a second.
  int last = -1;
  auto stableSince = BenchClock::now();
  const auto end = stableSince + 30s;
  while (BenchClock::now() < end) {
    const int now = Unread(fd);
    if (now != last) {
      last = now;
      stableSince = BenchClock::now();
    } else if (now > 0 && BenchClock::now() - stableSince >= 1s) {
      return static_cast<size_t>(now);
    }
    std::this_thread::sleep_for(50ms);
  }
  throw std::runtime_error("the stalled caller's door never stopped sending");
}
