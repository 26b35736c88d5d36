// A serial device with modem lines (/dev/ttyS0, a USB adapter, or such a
// port inherited as a descriptor): the carrier is DCD, DTR and break are
// the line's own controls, and a purge also empties the UART's queue.
#include <sys/ioctl.h>
#include <termios.h>

#include "platform/line/line.h"

namespace doorkit::internal {

namespace {

class SerialDeviceLine final : public Line {
 public:
  SerialDeviceLine(int fd, bool owned) : Line(fd, owned) {
    // The driver closes a device it opened when the door releases the port
    // (a child program opens it itself); that close must not hang up the
    // call, as a FOSSIL's deinitialise leaves DTR alone.
    if (owned) KeepDtrOnClose();
  }

  bool Carrier() override {
    if (HungUp()) return false;
    int bits = 0;
    if (ioctl(Fd(), TIOCMGET, &bits) != 0) return false;  // the adapter is gone
    return (bits & TIOCM_CAR) != 0;
  }

  void SetDtr(bool raise) override {
    int bit = TIOCM_DTR;
    ioctl(Fd(), raise ? TIOCMBIS : TIOCMBIC, &bit);
  }

  void SetBreak(bool on) override { ioctl(Fd(), on ? TIOCSBRK : TIOCCBRK); }
  void DiscardKernelOutput() override { tcflush(Fd(), TCOFLUSH); }
  // A DCD drop wakes no poll while CLOCAL is set, so it is looked at.
  int CarrierPollMs() const override { return 250; }
};

}  // namespace

std::unique_ptr<Line> MakeSerialDeviceLine(int fd, bool owned) {
  auto line = std::make_unique<SerialDeviceLine>(fd, owned);
  if (!line->Prepare()) return nullptr;
  return line;
}

}  // namespace doorkit::internal
