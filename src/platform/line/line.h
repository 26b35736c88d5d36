#pragma once
// One Linux line under the FOSSIL driver: a descriptor read and written
// without blocking, and the modem-like controls of its kind. A serial
// device has real modem lines (DCD, DTR, break); a socket or a pty has a
// peer, whose going away is the carrier's loss and which lowering DTR
// hangs up.
#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/line/line_config.h"

namespace doorkit::internal {

class Line {
 public:
  virtual ~Line();
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  int Fd() const { return fd_; }
  // Where output goes: Fd() itself, or a descriptor of its own (a pipe
  // beside the input pipe).
  int OutFd() const { return outFd_; }
  bool SplitOutput() const { return outFd_ != fd_; }
  bool HungUp() const { return hungUp_; }
  bool IsSocket() const { return isSocket_; }
  bool IsTcp() const { return isTcp_; }

  // What is waiting, without blocking: the bytes read, 0 when nothing is.
  // An end of file or a broken connection marks the line hung up.
  size_t Read(uint8_t* buf, size_t n);
  // The bytes the kernel took, 0 when it is full or the line is gone.
  size_t Write(const uint8_t* buf, size_t n);
  // What poll reported for the line: a hang-up or an error ends it.
  void NoteEvents(short revents);
  // Bytes the kernel still holds on their way out (for a pty always 0); on
  // TCP, until the caller has acknowledged them. unsentOnly: on TCP only
  // those not yet sent, for output nobody waits to see arrive (what was
  // left of a purged display), whose last acknowledgement the caller may
  // delay by up to 40 ms.
  size_t KernelQueued(bool unsentOnly = false) const;
  // The line (either side) is the same file as the door's standard input,
  // output or error.
  bool IsStandardStream() const;

  virtual bool Carrier() { return !hungUp_; }
  virtual void SetDtr(bool raise) = 0;
  virtual void SetBreak(bool on) = 0;
  virtual void DiscardKernelOutput() {}
  // How often the carrier must be looked at when no poll event reports its
  // loss; -1 when events always do.
  virtual int CarrierPollMs() const { return -1; }

  // Non-blocking, 8-bit raw, on TCP without Nagle's delay (a key's echo or
  // a prompt after output still unacknowledged goes at once); what it
  // changes is put back by Release.
  bool Prepare();
  // Sets the raw modes of Prepare again: whoever else held the same
  // terminal (the console ending curses on it) has put back its own.
  void ReapplyModes();
  // Gives the line back as it was found: modes restored, and the descriptor
  // closed only when the driver opened it itself.
  void Release();

 protected:
  Line(int fd, bool owned, int outFd = -1);
  // Ends the connection for every descriptor of this process that holds it,
  // keeping the numbers taken (they then read as an empty file).
  void HangUpFile();
  void MarkHungUp() { hungUp_ = true; }
  // Closing must leave DTR up (HUPCL off), now and in the restored mode.
  void KeepDtrOnClose() { keepDtrOnClose_ = true; }

 private:
  int fd_;
  int outFd_;
  bool owned_;
  bool released_ = false;
  bool keepDtrOnClose_ = false;
  bool hungUp_ = false;
  bool isSocket_ = false;
  bool isTcp_ = false;
  int savedNoDelay_ = -1;
  bool isTty_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  dev_t outDev_ = 0;
  ino_t outIno_ = 0;
  int savedFlags_ = -1;
  int savedOutFlags_ = -1;
  bool termiosSaved_ = false;
  termios savedTermios_{};
  termios rawTermios_{};
};

// Opens the line a configuration names; nullptr when it cannot be used.
std::unique_ptr<Line> OpenLine(const LineConfig& config);
// The two kinds, for a descriptor already open (owned: the driver opened it).
std::unique_ptr<Line> MakeSerialDeviceLine(int fd, bool owned);
// outFd: the descriptor written to, when it is not fd.
std::unique_ptr<Line> MakeDescriptorLine(int fd, bool owned, int outFd = -1);

}  // namespace doorkit::internal
