// A connection handed to the door as a descriptor (a TCP or Unix socket, a
// pty) or a device without modem lines: the carrier is the peer still being
// there, and lowering DTR hangs the connection up. Input and output may be
// two descriptors (two pipes): the end of either is the end of the call.
#include <sys/socket.h>

#include "platform/line/line.h"

namespace doorkit::internal {

namespace {

class DescriptorLine final : public Line {
 public:
  DescriptorLine(int fd, bool owned, int outFd) : Line(fd, owned, outFd) {}

  void SetDtr(bool raise) override {
    if (raise || HungUp()) return;  // a connection once ended cannot be raised again
    if (IsSocket() && !SplitOutput()) {
      shutdown(Fd(), SHUT_RDWR);
      MarkHungUp();
    } else {
      HangUpFile();
    }
  }

  void SetBreak(bool) override {}  // a raw connection has no break
};

}  // namespace

std::unique_ptr<Line> MakeDescriptorLine(int fd, bool owned, int outFd) {
  auto line = std::make_unique<DescriptorLine>(fd, owned, outFd);
  if (!line->Prepare()) return nullptr;
  return line;
}

}  // namespace doorkit::internal
