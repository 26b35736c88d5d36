#pragma once
// The FOSSIL driver over Linux lines. It keeps its own bounded output
// buffer, as a real driver does, so a purge stops a display promptly and
// "transmit with wait" waits only while that buffer is full. Status and
// receive checks read its own buffers, refilled from the kernel at most
// about once a millisecond or when the door is about to wait; output leaves
// in blocks through non-blocking writes. It takes part in the door's idle
// wait, so a door waiting for the caller sleeps in poll.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/fossil_driver.h"
#include "platform/idle_wait.h"
#include "platform/line.h"
#include "platform/line_config.h"
#include "platform/telnet_codec.h"

class LineDriver final : public FossilDriver, public WaitSource {
 public:
  static constexpr size_t OutputBufferSize = 4096;
  // Bit 5 of the line status: room in the output buffer.
  static constexpr uint16_t OutputRoom = 0x2000;

  LineDriver() = default;
  ~LineDriver() override;

  uint16_t Init(uint16_t port) override;
  void Deinit(uint16_t port) override;
  uint16_t Status(uint16_t port) override;
  void Transmit(uint16_t port, uint8_t c) override;
  void TransmitWhileCarrier(uint16_t port, const uint8_t* data, size_t n) override;
  uint8_t Receive(uint16_t port) override;
  void SetDtr(uint16_t port, bool raise) override;
  void PurgeOutput(uint16_t port) override;
  void SetBreak(uint16_t port, bool on) override;
  void Flush(uint16_t port) override;
  int LineDescriptor(uint16_t port) const override;

  void BeforeWait(std::vector<pollfd>& fds) override;
  void AfterWait(std::span<const pollfd> fds) override;
  // Buffered input keeps a wait from sleeping only when the door has not
  // yet had the chance to see it, or is reading it; a wait for something
  // else (a local key) then sleeps instead of spinning over unread bytes.
  bool HasInput() override;
  int WaitLimitMs() override;

 private:
  static constexpr size_t InputBufferLimit = 16384;  // then the kernel holds the rest
  static constexpr int QuietLineMs = 1000;  // a wait on the line alone looks again this often
  static constexpr unsigned ClockCheckEvery = 32;
  // The kernel reports no event when its queue empties, so while it holds
  // our output a wait looks again after this long, doubling up to the most.
  static constexpr int FirstDrainLookMs = 1;
  static constexpr int LastDrainLookMs = 32;

  bool Owns(uint16_t port) const { return line_ && port == port_; }
  // What a status read does besides reporting: now and then a look at the
  // kernel.
  void CountStatusRead() {
    if ((++statusReads_ % ClockCheckEvery) == 0 && TheClock().MonotonicMs() - lastRefreshMs_ >= 1) Refresh(true);
  }
  size_t OutputPending() const { return out_.size() - outHead_; }
  size_t InputPending() const { return in_.size() - inHead_; }
  // Kernel to buffers and back; reading only when asked to.
  void Refresh(bool readInput);
  void FlushOutput();
  void ReadInput();
  void NoteHangUp();
  // Waits in poll on the line alone; false when the carrier went or the
  // door is asked to end.
  bool WaitLine(short events);
  // Hands what is buffered to the kernel, waiting while the line takes it.
  void DrainForRelease();

  uint16_t port_ = 0;
  std::unique_ptr<Line> line_;
  std::optional<LineConfig> config_;  // of the line open now or last
  std::unique_ptr<TelnetCodec> telnet_;
  TelnetCut cut_;
  std::string out_;  // bytes as they go on the line
  size_t outHead_ = 0;
  std::string in_;  // the caller's bytes, telnet already taken out
  size_t inHead_ = 0;
  bool carrier_ = false;
  size_t kernelQueued_ = 0;
  bool wroteSinceQuery_ = false;
  int drainLookMs_ = FirstDrainLookMs;
  int64_t lastRefreshMs_ = 0;
  unsigned statusReads_ = 0;
  bool freshInput_ = false;     // read outside a wait, not yet seen by one
  bool consumedInput_ = false;  // the door received since the last wait
};
