#pragma once
// The serial driver the kit's FOSSIL layer calls: the functions 01h, 02h,
// 03h, 04h, 05h, 06h, 09h and 1Ah of a FOSSIL driver, over Linux lines.
// FOSSIL_COM<n> picks the line of COM port n (FOSSIL port n-1): a device
// path, or fd:<number>, with ",telnet" appended for telnet; unset means
// /dev/ttyS<n-1>.
#include <cstddef>
#include <cstdint>

namespace doorkit::internal {

namespace FossilBits {
constexpr uint16_t Carrier = 0x0080;      // AL bit 7
constexpr uint16_t DataReady = 0x0100;    // AH bit 0
constexpr uint16_t OutputEmpty = 0x4000;  // AH bit 6
constexpr uint16_t InitOk = 0x1954;
}  // namespace FossilBits

class FossilDriver {
 public:
  virtual ~FossilDriver() = default;
  virtual uint16_t Init(uint16_t port) = 0;                // 04h: InitOk on success
  virtual void Deinit(uint16_t port) = 0;                  // 05h
  virtual uint16_t Status(uint16_t port) = 0;              // 03h
  virtual void Transmit(uint16_t port, uint8_t c) = 0;     // 01h, waits only while the buffer is full
  virtual uint8_t Receive(uint16_t port) = 0;              // 02h
  virtual void SetDtr(uint16_t port, bool raise) = 0;      // 06h
  virtual void PurgeOutput(uint16_t port) = 0;             // 09h
  virtual void SetBreak(uint16_t port, bool on) = 0;       // 1Ah
  // For each byte in turn: 03h, and 01h when the carrier is up, which is
  // what sending a text byte by byte asks of a driver. A driver may do the
  // same with less work per byte.
  virtual void TransmitWhileCarrier(uint16_t port, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (Status(port) & FossilBits::Carrier) Transmit(port, data[i]);
  }
  // Sends what is buffered without waiting for the line (before a wait for
  // input, so echo reaches the caller at once).
  virtual void Flush(uint16_t port) { (void)port; }
  // The descriptor a child program inherits for this line, or -1; and
  // whether the line must be closed so the child can open it itself.
  virtual int LineDescriptor(uint16_t port) const { (void)port; return -1; }
  // Not a FOSSIL function: the line speaks UTF-8 to a caller whose terminal
  // does, with the door's code page 437 translated both ways at the wire.
  // A driver that cannot leaves the bytes as they are.
  virtual void SetLineUtf8(uint16_t port, bool on) { (void)port, (void)on; }
  // Not a FOSSIL function either: the caller's keys may come as UTF-8 from a
  // host that translates the door's output but not the caller's input. A
  // valid sequence of a code page 437 character becomes that byte, every
  // other byte stays as it came; full UTF-8 (SetLineUtf8) goes before it.
  virtual void SetLineUtf8Keys(uint16_t port, bool on) { (void)port, (void)on; }
};

// The driver in use: the Linux line driver unless a test installed another.
// It is asked for on every status read and transmit, so it is one load.
extern FossilDriver* InstalledFossilDriver;  // set through InstallFossilDriver
// Puts the Linux line driver in place (nothing else is) and gives it.
FossilDriver& UseRealFossilDriver();
// The Linux line driver when it is the one in use, else nullptr: its status
// read and transmit can then be called directly, without a virtual call.
class LineDriver;
extern LineDriver* ActiveLineDriver;
inline FossilDriver& TheFossilDriver() {
  return InstalledFossilDriver ? *InstalledFossilDriver : UseRealFossilDriver();
}
void InstallFossilDriver(FossilDriver* driver);  // nullptr: the real driver
// ResetKit leaves none installed, as the program starts.

}  // namespace doorkit::internal
