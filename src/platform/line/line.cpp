/*
 * Runs a connection through non-blocking descriptors, with a terminal in raw mode, and puts the
 * changed settings back at the end. OpenLine picks the kind of line, Prepare saves and changes the
 * modes, and Release restores them. Read and Write return 0 both when nothing can move now and
 * when the connection has ended; hungUp_ tells the two apart, and nothing here clears it once it
 * is set.
 */
#include "platform/line/line.h"

#include <dirent.h>
#include <linux/sockios.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace doorkit::internal {

Line::Line(int fd, bool owned, int outFd) : fd_(fd), outFd_(outFd < 0 ? fd : outFd), owned_(owned) {
  struct stat st{};
  if (fstat(fd_, &st) == 0) {
    isSocket_ = S_ISSOCK(st.st_mode);
    int protocol = 0;
    socklen_t len = sizeof protocol;
    isTcp_ = isSocket_ && getsockopt(fd_, SOL_SOCKET, SO_PROTOCOL, &protocol, &len) == 0 && protocol == IPPROTO_TCP;
    // Device and inode name the file behind the descriptor, so that IsStandardStream and
    // HangUpFile can find other descriptors of the same file under other numbers.
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  isTty_ = isatty(fd_) == 1;
  outDev_ = dev_;
  outIno_ = ino_;
  if (SplitOutput() && fstat(outFd_, &st) == 0) {
    outDev_ = st.st_dev;
    outIno_ = st.st_ino;
  }
}

Line::~Line() { Release(); }

bool Line::Prepare() {
  savedFlags_ = fcntl(fd_, F_GETFL);
  if (savedFlags_ < 0) return false;
  // The flag belongs to the open file, not to this descriptor alone: whoever shares it sees the
  // change, which is why Release has to undo it.
  if (fcntl(fd_, F_SETFL, savedFlags_ | O_NONBLOCK) != 0) return false;
  if (SplitOutput()) {
    savedOutFlags_ = fcntl(outFd_, F_GETFL);
    if (savedOutFlags_ < 0 || fcntl(outFd_, F_SETFL, savedOutFlags_ | O_NONBLOCK) != 0) return false;
  }
  // Small writes then leave at once instead of being gathered. The old value is noted only if the
  // option was off and could be turned on, so a socket that already had it is left alone.
  if (isTcp_ && !SplitOutput()) {
    int noDelay = 0;
    socklen_t len = sizeof noDelay;
    const int one = 1;
    if (getsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &noDelay, &len) == 0 && noDelay == 0 &&
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0)
      savedNoDelay_ = 0;
  }
  if (isTty_ && tcgetattr(fd_, &savedTermios_) == 0) {
    termiosSaved_ = true;
    termios raw = savedTermios_;
    cfmakeraw(&raw);  // leaves the speed as the BBS set it
    raw.c_cflag |= CREAD;
    if (keepDtrOnClose_) {
      raw.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
      // HUPCL drops DTR at the last close. It is cleared in the saved settings too, because
      // Release puts those back just before it closes the descriptor.
      savedTermios_.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    }
    rawTermios_ = raw;
    tcsetattr(fd_, TCSANOW, &raw);
  }
  return true;
}

void Line::ReapplyModes() {
  if (termiosSaved_) tcsetattr(fd_, TCSANOW, &rawTermios_);
}

void Line::Release() {
  // The destructor calls this again after an earlier call; a second close could hit a descriptor
  // that has since been given the same number.
  if (released_) return;
  released_ = true;
  if (termiosSaved_) tcsetattr(fd_, TCSANOW, &savedTermios_);
  if (savedNoDelay_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &savedNoDelay_, sizeof savedNoDelay_);
  if (savedFlags_ >= 0) fcntl(fd_, F_SETFL, savedFlags_);
  if (savedOutFlags_ >= 0) fcntl(outFd_, F_SETFL, savedOutFlags_);
  if (owned_) close(fd_);
}

size_t Line::Read(uint8_t* buf, size_t n) {
  if (hungUp_ || n == 0) return 0;
  for (;;) {
    ssize_t r = read(fd_, buf, n);
    if (r > 0) return static_cast<size_t>(r);
    if (r < 0 && errno == EINTR) continue;
    // Nothing has come yet, but the call goes on. A read of 0 bytes is the end of the file and
    // falls through to the hang-up below.
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    hungUp_ = true;  // end of file, reset, or a pty whose other side closed
    return 0;
  }
}

size_t Line::Write(const uint8_t* buf, size_t n) {
  if (hungUp_ || n == 0) return 0;
  for (;;) {
    // MSG_NOSIGNAL makes a vanished peer an EPIPE error here instead of a SIGPIPE, which by
    // default would end the process.
    ssize_t w = isSocket_ && !SplitOutput() ? send(fd_, buf, n, MSG_NOSIGNAL | MSG_DONTWAIT) : write(outFd_, buf, n);
    // This may be less than n; the rest is left to the caller to send again.
    if (w >= 0) return static_cast<size_t>(w);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    hungUp_ = true;  // EPIPE, ECONNRESET, EIO: the peer is gone
    return 0;
  }
}

void Line::NoteEvents(short revents) {
  if (revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) hungUp_ = true;
}

size_t Line::KernelQueued(bool unsentOnly) const {
  int queued = 0;
  if (SplitOutput()) return 0;  // a pipe: only our own buffer can say
  if (isSocket_) {
    // SIOCOUTQ also counts TCP bytes sent but not yet acknowledged, SIOCOUTQNSD only those not
    // sent: with 300 bytes queued and 200 of them under way, the answers are 300 and 100.
    if (ioctl(fd_, unsentOnly && isTcp_ ? SIOCOUTQNSD : SIOCOUTQ, &queued) != 0) return 0;
  } else if (isTty_) {
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) return 0;
  }
  return queued > 0 ? static_cast<size_t>(queued) : 0;
}

bool Line::IsStandardStream() const {
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat st{};
    if (fstat(fd, &st) != 0) continue;
    if ((st.st_dev == dev_ && st.st_ino == ino_) || (st.st_dev == outDev_ && st.st_ino == outIno_)) return true;
  }
  return false;
}

void Line::HangUpFile() {
  // A pty's other side sees the hang-up only when its last descriptor
  // closes, and a launcher hands the line over as several (stdin and
  // stdout), so every descriptor of the file is replaced, not just ours.
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) {
    close(fd_);
    hungUp_ = true;
    return;
  }
  if (DIR* dir = opendir("/proc/self/fd")) {
    int self = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
      char* end = nullptr;
      long fd = std::strtol(entry->d_name, &end, 10);
      // Skips "." and "..", which are no numbers, the descriptor this listing is read through, and
      // the replacement itself.
      if (end == entry->d_name || *end != '\0' || fd == self || fd == null) continue;
      struct stat st{};
      if (fstat(static_cast<int>(fd), &st) == 0 &&
          ((st.st_dev == dev_ && st.st_ino == ino_) || (st.st_dev == outDev_ && st.st_ino == outIno_)))
        dup2(null, static_cast<int>(fd));
    }
    closedir(dir);
  }
  // Done again by number in case /proc could not be listed. dup2 keeps the number taken, so later
  // use of it reaches /dev/null and not some file opened afterwards.
  dup2(null, fd_);
  if (SplitOutput()) dup2(null, outFd_);
  close(null);
  hungUp_ = true;
}

std::unique_ptr<Line> OpenLine(const LineConfig& config) {
  int fd = -1;
  bool owned = false;
  if (config.Type == LineConfig::Kind::Descriptor) {
    fd = config.Fd;
    // Reading the flags changes nothing; it fails if the descriptor is not open.
    if (fcntl(fd, F_GETFD) < 0) return nullptr;
    // Two descriptors are two pipes (or the like): no modem lines to ask.
    if (config.OutFd >= 0 && config.OutFd != fd) {
      if (fcntl(config.OutFd, F_GETFD) < 0) return nullptr;
      return MakeDescriptorLine(fd, false, config.OutFd);
    }
  } else {
    // O_NOCTTY keeps the device from becoming the controlling terminal, and O_NONBLOCK keeps the
    // open from waiting for a carrier.
    fd = open(config.Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    owned = true;
  }
  // Modem lines decide the kind: a pty or a socket has none.
  int bits = 0;
  bool modemLines = ioctl(fd, TIOCMGET, &bits) == 0;
  return modemLines ? MakeSerialDeviceLine(fd, owned) : MakeDescriptorLine(fd, owned);
}

}  // namespace doorkit::internal
