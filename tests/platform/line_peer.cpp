/*
 * Builds a connected pair of descriptors inside one process and works the caller's end of it with
 * plain blocking calls. Connect makes the pair as a socketpair, a pty or loopback TCP, and
 * CloseConnection releases it. The reading functions share one loop shape: a deadline is fixed at
 * the start, and ReadSome is called until the goal, the end of the connection or that deadline is
 * reached. Setup and write failures throw, while a read that runs out of time just returns what it
 * has.
 */
#include "platform/line_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

std::string KindName(ConnectionKind kind) {
  switch (kind) {
    case ConnectionKind::SocketPair:
      return "SocketPair";
    case ConnectionKind::Pty:
      return "Pty";
    case ConnectionKind::Tcp:
      return "Tcp";
  }
  return "?";
}

Connection Connect(ConnectionKind kind) {
  Connection c;
  if (kind == ConnectionKind::SocketPair) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) throw std::runtime_error("socketpair");
    c.Door = sv[0];
    c.Peer = sv[1];
  } else if (kind == ConnectionKind::Pty) {
    // The master side goes to the peer and the slave to the door, so the door sees a real
    // terminal.
    if (openpty(&c.Peer, &c.Door, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    c.Pty = true;
  } else {
    // Small buffers, so that filling the connection takes little.
    int buffer = 32 * 1024;
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set on the listener because the accepted socket, the door's end, inherits it.
    setsockopt(listener, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port is left at 0, so the kernel picks a free one; getsockname writes it back into addr
    // for the connect below.
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("listen");
    c.Peer = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    setsockopt(c.Peer, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    // The kernel completes this through the listen backlog, so one thread can connect first and
    // accept afterwards.
    if (connect(c.Peer, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("connect");
    c.Door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    if (c.Door < 0) throw std::runtime_error("accept");
  }
  return c;
}

void CloseConnection(Connection& c) {
  if (c.Door >= 0) close(c.Door);
  if (c.Peer >= 0) close(c.Peer);
  // With both ends at -1 a second call closes nothing, even if the numbers have been reused.
  c.Door = c.Peer = -1;
}

void PeerWrite(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) throw std::runtime_error("peer write");
    // A write may take only part: after 3 of 10 bytes the next starts at offset 3 with 7 left.
    done += static_cast<size_t>(w);
  }
}

namespace {
// One read after poll; -1 at the end of the connection, 0 on time-out.
ssize_t ReadSome(int fd, std::string& into, std::chrono::steady_clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  pollfd p{fd, POLLIN, 0};
  // A time-out and an interrupted poll both return 0; the callers' loops check the clock again.
  if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return 0;
  char buf[65536];
  ssize_t r = read(fd, buf, sizeof buf);
  if (r > 0) {
    into.append(buf, static_cast<size_t>(r));
    return r;
  }
  if (r < 0 && errno == EINTR) return 0;
  return -1;  // end of file, or EIO from a pty whose other side went
}
}  // namespace

// May return more than count, since a read takes whatever is waiting, or less at the deadline or
// the end.
std::string PeerRead(int fd, size_t count, std::chrono::milliseconds limit) {
  std::string got;
  auto end = std::chrono::steady_clock::now() + limit;
  while (got.size() < count && std::chrono::steady_clock::now() < end)
    if (ReadSome(fd, got, end) < 0) break;
  return got;
}

std::string PeerReadUntil(int fd, const std::string& needle, std::chrono::milliseconds limit) {
  std::string got;
  auto end = std::chrono::steady_clock::now() + limit;
  // The whole text is searched each time, as the needle may be split: "EN" in one read, "D" in the
  // next.
  while (got.find(needle) == std::string::npos && std::chrono::steady_clock::now() < end)
    if (ReadSome(fd, got, end) < 0) break;
  return got;
}

// Pending data is read and dropped first, since the end only shows after it; false means the limit
// passed without one.
bool PeerSeesEnd(int fd, std::chrono::milliseconds limit) {
  std::string ignored;
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end)
    if (ReadSome(fd, ignored, end) < 0) return true;
  return false;
}
