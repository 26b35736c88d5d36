#pragma once
// The FOSSIL driver over Linux lines. It keeps its own bounded output
// buffer, as a real driver does, so a purge stops a display promptly and
// "transmit with wait" waits only while that buffer is full. Status and
// receive checks read its own buffers, refilled from the kernel at most
// about once a millisecond, before each block of output and when the door
// is about to wait; output leaves in blocks through non-blocking writes. It
// takes part in the door's idle wait, so a door waiting for the caller
// sleeps in poll.
//
// A wait for room to send is the door's one wait (platform/time/idle_wait.h):
// while it lasts the time is charged, the caller's limit watched and the
// sysop's keys served, as in any wait. Only the carrier's loss, an end
// asked for, or the line handed over end it; what the supervision writes
// from inside a key poll is given up instead once the caller has stopped
// reading.
//
// A block of output goes to the kernel only after a read of the line that
// brought nothing new. When a read brings a key or the hang-up, the status
// word (and so the key poll's mark, platform/base/input_change.h) shows it, and
// what is buffered stays until the door waits, flushes or purges, has
// written a second block meanwhile, or a look a millisecond on brings
// nothing new. A display under hot keys polls before its next character,
// and what it still writes after a hot key (the character in hand, and all
// that character does, a clear screen, say) must not carry the block out
// before the display's purge. So a key that has reached the kernel stops a
// display before the next block goes out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/byte_queue.h"
#include "platform/time/clock.h"
#include "platform/line/fossil_driver.h"
#include "platform/time/idle_wait.h"
#include "platform/line/line.h"
#include "platform/line/line_config.h"
#include "platform/line/telnet_codec.h"
#include "platform/line/utf8_line.h"

namespace doorkit::internal {

class LineDriver final : public FossilDriver, public WaitSource {
 public:
  static constexpr size_t OutputBufferSize = 16384;
  // Bit 5 of the line status: room in the output buffer.
  static constexpr uint16_t OutputRoom = 0x2000;
  // With UTF-8 keys, a character cut at the end of a read waits this long
  // for its rest: a UTF-8 terminal sends the rest at once, and a code page
  // 437 caller's lone byte must not wait for a second key.
  static constexpr int HeldKeyMs = 50;
  // A caller who has taken none of the output on its way for this long has
  // stopped reading: a wait for the line to drain ends, and what the
  // supervision writes from inside a key poll no longer waits.
  static constexpr int CallerStoppedMs = 5000;

  LineDriver() = default;
  ~LineDriver() override;

  uint16_t Init(uint16_t port) override;
  void Deinit(uint16_t port) override;
  // A memory read: the word is kept up to date by every change, and the
  // kernel is looked at only every few reads (and at every wait).
  uint16_t Status(uint16_t port) override {
    if (!Owns(port)) return 0;
    CountStatusRead();
    return status_;
  }
  void Transmit(uint16_t port, uint8_t c) override;
  void TransmitWhileCarrier(uint16_t port, const uint8_t* data, size_t n) override {
    // A byte at a time (a key's echo, a character a code expands to), in
    // the common case: a status read that does not look at the kernel, the
    // carrier up, room, output that needs no encoding. The status word then
    // changes only in its output bits.
    if (n == 1 && Owns(port) && carrier_ && outputNeedsNoEncoding_ && OutputPending() + 1 < OutputBufferSize &&
        (statusReads_ + 1) % ClockCheckEvery != 0 && !line_->HungUp()) {
      ++statusReads_;
      out_.Push(static_cast<char>(data[0]));
      status_ &= static_cast<uint16_t>(~FossilBits::OutputEmpty);
      if (OutputPending() >= OutputBufferSize) status_ &= static_cast<uint16_t>(~OutputRoom);
      return;
    }
    TransmitRun(port, data, n);
  }
  uint8_t Receive(uint16_t port) override;
  void SetDtr(uint16_t port, bool raise) override;
  void PurgeOutput(uint16_t port) override;
  void SetBreak(uint16_t port, bool on) override;
  void Flush(uint16_t port) override;
  int LineDescriptor(uint16_t port) const override;
  // Both kept while the same line is opened again after a child program.
  void SetLineUtf8(uint16_t port, bool on) override;
  void SetLineUtf8Keys(uint16_t port, bool on) override;

  void BeforeWait(std::vector<pollfd>& fds) override;
  void AfterWait(std::span<const pollfd> fds) override;
  // Buffered input keeps a wait from sleeping only when the door has not
  // yet had the chance to see it, or is reading it; a wait for something
  // else (a local key) then sleeps instead of spinning over unread bytes.
  bool HasInput() override;
  int WaitLimitMs() override;

  // Output is on its way and the caller has taken none of it for
  // CallerStoppedMs.
  bool CallerStoppedReading(uint16_t port);
  // How long until that is so (0 once it is), or -1 while nothing is on
  // its way: a wait that must notice looks again by then.
  int MsUntilCallerStops(uint16_t port);

 private:
  static constexpr size_t InputBufferLimit = 16384;  // then the kernel holds the rest
  // Telnet answers go out after what is buffered: a peer that negotiates
  // without end and never reads would grow them for ever. Past this much
  // output nothing more is read (a hang-up still shows), far above the
  // most the door itself ever buffers.
  static constexpr size_t AnswersBufferLimit = 4 * OutputBufferSize;
  // Room beyond a full buffer: a byte's encoding (UTF-8, telnet) and the
  // telnet codec's answers may go past the mark before it is sent.
  static constexpr size_t OutputSlack = 4096;
  static constexpr int QuietLineMs = 1000;  // a wait on the line alone looks again this often
  static constexpr unsigned ClockCheckEvery = 128;
  // The kernel reports no event when its queue empties, so while it holds
  // our output a wait looks again after this long, doubling up to the most.
  static constexpr int FirstDrainLookMs = 1;
  static constexpr int LastDrainLookMs = 32;
  // Output that lingers this many looks (about a second) waits for a caller
  // who stopped reading: the looks stop, as nothing but a wait for the
  // drain needs them then, and such a wait sets its own limit.
  static constexpr unsigned LingeringLooks = 36;

  bool Owns(uint16_t port) const { return line_ && port == port_; }
  // What a status read does besides reporting: now and then a look at the
  // kernel.
  void CountStatusRead() {
    if ((++statusReads_ % ClockCheckEvery) == 0) RefreshIfDue();
  }
  void RefreshIfDue();
  // TransmitWhileCarrier for any run of bytes.
  void TransmitRun(uint16_t port, const uint8_t* data, size_t n);
  // One byte into the buffer, encoded for the line, a full buffer sent
  // before and after unless it is held.
  void Put(uint8_t c);
  // A run into the buffer, encoded for the line (UTF-8, telnet), which has
  // room for the most it can grow to.
  void AppendEncoded(std::string_view run);
  // The most bytes one byte may go out as: a UTF-8 character, or IAC doubled.
  size_t MostEncodedPerByte() const { return outputNeedsNoEncoding_ ? 1 : utf8_ ? 3 : 2; }
  // Whether a full buffer may go to the kernel now: the line is read first,
  // and the output is held when that read brings the door something.
  bool ClearToSend();
  void HoldForPoll() {
    holding_ = true;
    holdSinceMs_ = lastRefreshMs_;
  }
  bool Holding() const { return holding_; }
  size_t OutputPending() const { return out_.Size(); }
  std::string_view Unsent() const { return out_.View(); }
  // The telnet codec's bytes in wire_ go out after what is buffered.
  void TakeWire() {
    out_.Append(wire_);
    wire_.clear();
  }
  void DropOutput() {
    out_.Clear();
    cut_.KeepUnsent(0);
  }
  // After any change to UTF-8 or to telnet's state.
  void NoteEncoding() { outputNeedsNoEncoding_ = !utf8_ && !TelnetOutput(); }
  bool TelnetOutput() const { return telnet_ && telnet_->EncodesOutput(); }
  // The caller's bytes as read, into in_: telnet taken out, then UTF-8.
  void TakeIn(std::string_view bytes);
  bool DecodesKeys() const { return utf8_ || utf8Keys_; }
  // Full UTF-8 decodes strictly; keys alone leniently, with a time limit.
  void RestartKeyDecoder();
  bool KeyHeld() const { return !utf8_ && utf8Keys_ && utf8In_.Pending(); }
  int HeldKeyLeftMs() const;
  // The bytes of a held character as they came, once it has waited long
  // enough; true when it released any.
  bool ReleaseOverdueKey();
  size_t InputPending() const { return in_.size() - inHead_; }
  bool RoomToRead() const { return InputPending() < InputBufferLimit && OutputPending() < AnswersBufferLimit; }
  // The status word from the buffers and the carrier; every change to them
  // ends with it, so a status read is a memory read.
  void Restate();
  // Kernel to buffers and back; reading only when asked to.
  void Refresh(bool readInput);
  void FlushOutput();
  // True when it brought the door something: a byte for it, or the hang-up.
  bool ReadInput();
  void NoteHangUp();
  // Waits in poll on the line alone for the caller's next byte (a receive
  // with nothing there, which the kit's key polls never make); false when
  // the carrier went or the door is asked to end.
  bool WaitForInput();
  // The wait for room in a full buffer, in the door's one wait; false when
  // the byte must go nowhere.
  bool WaitForRoom();
  // Output is on its way: in the buffer, or in the kernel's queue.
  bool OutputOnItsWay() const { return OutputPending() > 0 || kernelQueued_ > 0 || wroteSinceQuery_; }
  // What the kernel's queue held at the last look, and now: less means the
  // caller took some of it.
  void NoteKernelQueued(size_t queued);
  // Asks the kernel what it still holds of the output, and sets when to
  // look again.
  void LookAtKernelQueue();
  // Hands what is buffered to the kernel, waiting while the line takes it.
  void DrainForRelease();

  uint16_t port_ = 0;
  std::unique_ptr<Line> line_;
  std::optional<LineConfig> config_;  // of the line open now or last
  std::unique_ptr<TelnetCodec> telnet_;
  TelnetCut cut_;
  ByteQueue out_;      // bytes as they go on the line
  // No UTF-8, and no telnet or none spoken yet: bytes go out as they are.
  bool outputNeedsNoEncoding_ = true;
  std::string wire_;   // what the telnet codec makes, on its way to out_
  std::string in_;  // the caller's bytes, telnet already taken out
  bool utf8_ = false;
  bool utf8Keys_ = false;
  Utf8Decoder utf8In_;
  int64_t keyHeldSinceMs_ = 0;  // when the first byte of a held character came
  std::string undecoded_;  // a read with telnet taken out, before UTF-8 is
  size_t inHead_ = 0;
  bool carrier_ = false;
  uint16_t status_ = 0;
  size_t kernelQueued_ = 0;
  // Bytes handed to the kernel, and after a purge how many of them belong
  // to what was purged: a drain that follows waits only until those have
  // been sent, not until the caller has acknowledged them.
  uint64_t handedOver_ = 0;
  bool purged_ = false;
  uint64_t purgeEnd_ = 0;
  bool wroteSinceQuery_ = false;
  int drainLookMs_ = FirstDrainLookMs;
  unsigned lingeringLooks_ = 0;  // looks since output last moved that found it queued
  // The last write came back short: the kernel's queue is full, and poll
  // reports when it has room, so no wait need look for it.
  bool kernelRefused_ = false;
  unsigned long flushes_ = 0;  // FlushOutput calls, so a wait knows whether one ran
  int64_t lastTakenMs_ = 0;    // when the kernel last took output, or its queue fell
  int64_t lastRefreshMs_ = 0;
  unsigned statusReads_ = 0;
  // Output held back for the key poll, until a wait, a flush, a purge or a
  // quiet look a millisecond on.
  bool holding_ = false;
  int64_t holdSinceMs_ = 0;
  bool freshInput_ = false;     // read outside a wait, not yet seen by one
  bool consumedInput_ = false;  // the door received since the last wait
};

}  // namespace doorkit::internal
