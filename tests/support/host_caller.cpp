#include "support/host_caller.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

void CallerConnection::Adopt(int fd) {
  HangUp();
  fd_ = fd;
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

CallerConnection::~CallerConnection() { HangUp(); }

bool SendAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 10);
    } else {
      return false;
    }
  }
  return true;
}

void CallerConnection::Send(const std::string& bytes) {
  sent_ += bytes;
  if (fd_ >= 0) SendAll(fd_, bytes);
}

bool CallerConnection::ReadFor(int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return true;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      received_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    return false;
  }
}

bool CallerConnection::WaitFor(const std::string& needle, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  bool open = true;
  while (received_.find(needle) == std::string::npos) {
    if (!open || std::chrono::steady_clock::now() > end) return false;
    open = ReadFor(20);
  }
  return true;
}

void CallerConnection::ReadArrived(std::chrono::milliseconds wait) { ReadFor(static_cast<int>(wait.count())); }

void CallerConnection::HangUp() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
