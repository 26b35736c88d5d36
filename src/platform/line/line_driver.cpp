#include "platform/line/line_driver.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/time/clock.h"
#include "platform/base/input_change.h"
#include "platform/line/line_error.h"
#include "platform/base/signals.h"
#include "platform/line/standard_line.h"

namespace doorkit::internal {

namespace {
constexpr short GoneEvents = POLLHUP | POLLERR | POLLNVAL | POLLRDHUP;
// What the output side of a line of two descriptors reports when the
// reader has gone (for a pipe POLLERR).
constexpr short OutputGoneEvents = POLLHUP | POLLERR | POLLNVAL;

// The events of a line of two descriptors as if it were one: output
// readiness and loss from the output side, the rest from the input side.
short MergedEvents(short in, short out) {
  short gone = (out & OutputGoneEvents) ? POLLHUP : 0;
  return static_cast<short>((in & ~POLLOUT) | (out & POLLOUT) | gone);
}
// A FOSSIL always sets bit 3 of the modem status.
constexpr uint16_t AlwaysSet = 0x0008;
}  // namespace

LineDriver::~LineDriver() {
  if (!line_) return;
  RemoveWaitSource(this);
  line_->Release();
}

uint16_t LineDriver::Init(uint16_t port) {
  if (Owns(port)) return FossilBits::InitOk;
  if (line_) Deinit(port_);
  std::optional<LineConfig> config = LineConfigForPort(port);
  std::unique_ptr<Line> line = config ? OpenLine(*config) : nullptr;
  if (!line) {
    NoteLineRefused(port);
    return 0;
  }
  ClearLineError();

  // Opened again after a child program ran: the same call goes on, so the
  // caller's unread keys and the telnet state agreed so far are kept.
  bool sameLine = config_ && *config_ == *config;
  if (!sameLine) {
    in_.clear();
    inHead_ = 0;
    telnet_.reset();
    cut_.Reset();
    utf8_ = false;
    utf8Keys_ = false;
    utf8In_.Reset();
  }
  DropOutput();
  out_.Reserve(OutputBufferSize + OutputSlack);
  kernelQueued_ = 0;
  wroteSinceQuery_ = false;
  kernelRefused_ = false;
  purged_ = false;
  holding_ = false;
  lastTakenMs_ = TheClock().MonotonicMs();
  port_ = port;
  config_ = config;
  line_ = std::move(line);

  line_->SetDtr(true);
  carrier_ = line_->Carrier();
  if (config->Telnet && !telnet_) {
    telnet_ = std::make_unique<TelnetCodec>(config->TelnetOffer ? TelnetCodec::Start::Offer
                                                                : TelnetCodec::Start::Answer);
    telnet_->Offer(wire_);
    TakeWire();
  }
  NoteEncoding();
  if (line_->IsStandardStream()) {
    NoteStandardLine(line_->Fd());
    if (line_->SplitOutput()) NoteStandardLine(line_->OutFd());
    // A console started on this very terminal (a drop file names the line
    // only after it) gives it up on that notice and leaves it cooked.
    line_->ReapplyModes();
  }
  AddWaitSource(this);
  FlushOutput();
  lastRefreshMs_ = TheClock().MonotonicMs();
  Restate();
  return FossilBits::InitOk;
}

void LineDriver::Deinit(uint16_t port) {
  if (!Owns(port)) return;
  DrainForRelease();
  RemoveWaitSource(this);
  line_->Release();
  line_.reset();
  carrier_ = false;
  Restate();
}

void LineDriver::Restate() {
  uint16_t status = AlwaysSet;
  if (carrier_) status |= FossilBits::Carrier;
  if (InputPending() > 0) status |= FossilBits::DataReady;
  if (OutputPending() < OutputBufferSize) status |= OutputRoom;
  // Until the kernel is asked after a write, what it holds is unknown.
  if (OutputPending() == 0 && kernelQueued_ == 0 && !wroteSinceQuery_) status |= FossilBits::OutputEmpty;
  status_ = status;
  // Input waiting or the carrier gone: the key poll has something to see.
  if ((status & (FossilBits::DataReady | FossilBits::Carrier)) != FossilBits::Carrier) NoteInputMayHaveChanged();
}

void LineDriver::Transmit(uint16_t port, uint8_t c) {
  if (!Owns(port) || line_->HungUp()) return;
  Put(c);
  Restate();
}

void LineDriver::Put(uint8_t c) {
  // A door that writes on after what the hold was for (a key that stops
  // nothing) sends in blocks of two.
  if (Holding() && OutputPending() >= 2 * OutputBufferSize) holding_ = false;
  if (OutputPending() >= OutputBufferSize && !Holding()) {
    FlushOutput();
    if (OutputPending() >= OutputBufferSize && !WaitForRoom()) return;  // the byte goes nowhere
  }
  if (utf8_ && c >= 0x80) {
    // UTF-8 never holds 255, so telnet doubles nothing in it.
    const std::string_view bytes = Utf8ForCp437(c);
    if (telnet_) {
      telnet_->Encode(bytes, wire_);
      TakeWire();
    } else {
      out_.Append(bytes);
    }
  } else if (telnet_) {
    telnet_->Encode(c, wire_);
    TakeWire();
  } else {
    out_.Push(static_cast<char>(c));
  }
  if (OutputPending() >= OutputBufferSize && !Holding() && ClearToSend()) FlushOutput();
}

void LineDriver::AppendEncoded(std::string_view run) {
  auto append = [this](std::string_view piece) { out_.Append(piece); };
  // UTF-8 never holds 255, so telnet doubles nothing in it.
  if (utf8_)
    Utf8ForCp437Runs(run, append);
  else
    telnet_->EncodeRuns(run, append);
}

bool LineDriver::ClearToSend() {
  lastRefreshMs_ = TheClock().MonotonicMs();
  if (!ReadInput() || line_->HungUp()) return true;
  HoldForPoll();
  return false;
}

// Out of line: most status reads do not get this far.
[[gnu::noinline]] void LineDriver::RefreshIfDue() {
  if (TheClock().MonotonicMs() - lastRefreshMs_ >= 1) Refresh(true);
}

// Out of line, so that the one-byte case (in the header) stays a few
// instructions.
[[gnu::noinline]] void LineDriver::TransmitRun(uint16_t port, const uint8_t* data, size_t n) {
  if (!Owns(port)) return;  // no carrier on a port not open
  size_t i = 0;
  // A wait for room may hand the line over (a sysop's shell) and not get
  // it back.
  while (i < n && line_) {
    CountStatusRead();
    if (!carrier_) {
      ++i;
      continue;
    }
    // The common case: room in the buffer for the run however it is
    // encoded. A full buffer, a hold or a hang-up is Put's, a byte at a time.
    const size_t pending = OutputPending();
    const size_t fits = (OutputBufferSize - 1 - std::min(pending, OutputBufferSize - 1)) / MostEncodedPerByte();
    if (fits == 0 || Holding() || line_->HungUp()) {
      if (!line_->HungUp()) Put(data[i]);
      ++i;
      continue;
    }
    // The bytes after this one whose status reads cannot look at the kernel
    // (and so find the carrier as it is) go with it, as far as they fit.
    const size_t quietReads = ClockCheckEvery - 1 - statusReads_ % ClockCheckEvery;
    const size_t k = std::min({n - i, quietReads + 1, fits});
    statusReads_ += static_cast<unsigned>(k - 1);
    const std::string_view run(reinterpret_cast<const char*>(data) + i, k);
    if (outputNeedsNoEncoding_)
      out_.Append(run);
    else
      AppendEncoded(run);
    i += k;
  }
  Restate();
}

uint8_t LineDriver::Receive(uint16_t port) {
  if (!Owns(port)) return 0;
  if (InputPending() == 0) Refresh(true);
  while (InputPending() == 0) {
    FlushOutput();
    if (!WaitForInput()) break;
  }
  if (InputPending() == 0) return 0;
  consumedInput_ = true;
  auto c = static_cast<uint8_t>(in_[inHead_++]);
  if (inHead_ == in_.size()) {
    in_.clear();
    inHead_ = 0;
  }
  Restate();
  return c;
}

void LineDriver::SetDtr(uint16_t port, bool raise) {
  if (!Owns(port)) return;
  if (!raise) FlushOutput();  // what the kernel takes still reaches the caller
  line_->SetDtr(raise);
  if (line_->HungUp()) NoteHangUp();
}

void LineDriver::PurgeOutput(uint16_t port) {
  if (!Owns(port)) return;
  // A telnet command already half on the line is finished, or the caller's
  // side would read the rest of the stream as a command.
  size_t keep = telnet_ ? cut_.Completion(Unsent()) : 0;
  // So is a UTF-8 character: its lead byte alone would show as garbage.
  // Only the translation puts bytes of 80h and more on the line then, and
  // a character's rest is the only place continuation bytes lead.
  if (utf8_)
    while (keep < OutputPending() && (static_cast<uint8_t>(Unsent()[keep]) & 0xC0) == 0x80) ++keep;
  out_.Keep(keep);
  cut_.KeepUnsent(keep);
  holding_ = false;  // what it was held for has been dealt with
  kernelRefused_ = false;
  lastTakenMs_ = TheClock().MonotonicMs();  // what was purged is nobody's to take
  purged_ = true;
  purgeEnd_ = handedOver_ + keep;
  line_->DiscardKernelOutput();
  // The kernel is asked at once: what it still holds of a purged display
  // is mostly sent already, and a drain that follows then need not wait
  // for its first look.
  if (OutputPending() == 0) {
    NoteKernelQueued(line_->KernelQueued(true));
    wroteSinceQuery_ = false;
    drainLookMs_ = FirstDrainLookMs;
  } else {
    wroteSinceQuery_ = true;
  }
  Restate();
}

void LineDriver::SetBreak(uint16_t port, bool on) {
  if (!Owns(port)) return;
  if (!TelnetOutput()) {
    line_->SetBreak(on);
    return;
  }
  if (!on) return;  // a telnet break is one command, not a held state
  telnet_->EncodeBreak(wire_);
  TakeWire();
  FlushOutput();
  Restate();
}

void LineDriver::Flush(uint16_t port) {
  if (!Owns(port)) return;
  holding_ = false;
  FlushOutput();
}

int LineDriver::LineDescriptor(uint16_t port) const {
  std::optional<LineConfig> config = (config_ && port == port_) ? config_ : LineConfigForPort(port);
  return (config && config->Type == LineConfig::Kind::Descriptor) ? config->Fd : -1;
}

void LineDriver::SetLineUtf8(uint16_t port, bool on) {
  if (!Owns(port) || utf8_ == on) return;
  utf8_ = on;
  RestartKeyDecoder();
  NoteEncoding();
}

void LineDriver::SetLineUtf8Keys(uint16_t port, bool on) {
  if (!Owns(port) || utf8Keys_ == on) return;
  utf8Keys_ = on;
  RestartKeyDecoder();
}

void LineDriver::RestartKeyDecoder() {
  // What the lenient decoder holds back is the caller's typing all the same.
  if (utf8In_.Lenient() && utf8In_.Pending()) {
    utf8In_.Finish(in_);
    Restate();
  }
  utf8In_ = Utf8Decoder(utf8_ || !utf8Keys_ ? Utf8Decoder::Mode::Strict : Utf8Decoder::Mode::Lenient);
}

int LineDriver::HeldKeyLeftMs() const {
  const int64_t left = keyHeldSinceMs_ + HeldKeyMs - TheClock().MonotonicMs();
  return static_cast<int>(std::clamp<int64_t>(left, 0, HeldKeyMs));
}

bool LineDriver::ReleaseOverdueKey() {
  if (!KeyHeld() || HeldKeyLeftMs() > 0) return false;
  utf8In_.Finish(in_);
  return true;
}

void LineDriver::BeforeWait(std::vector<pollfd>& fds) {
  if (!line_ || line_->HungUp()) return;
  holding_ = false;  // a door that waits has looked
  // A kernel that refused the last write says when it has room.
  if (!kernelRefused_) FlushOutput();
  if (line_->HungUp()) return;
  short events = POLLRDHUP;
  if (RoomToRead()) events |= POLLIN;
  if (OutputPending() > 0) events |= POLLOUT;
  if (!line_->SplitOutput()) {
    fds.push_back(pollfd{line_->Fd(), events, 0});
    return;
  }
  fds.push_back(pollfd{line_->Fd(), static_cast<short>(events & ~POLLOUT), 0});
  // Asked for nothing, the output side still reports its reader's end.
  fds.push_back(pollfd{line_->OutFd(), static_cast<short>(events & POLLOUT), 0});
}

void LineDriver::AfterWait(std::span<const pollfd> fds) {
  if (!line_ || fds.empty()) return;
  short revents = fds.size() > 1 ? MergedEvents(fds[0].revents, fds[1].revents) : fds[0].revents;
  if ((revents & (POLLIN | GoneEvents)) || KeyHeld()) ReadInput();
  if (revents & POLLOUT) kernelRefused_ = false;
  freshInput_ = false;  // this wait ends now, and the door looks
  if (revents & GoneEvents) {
    line_->NoteEvents(revents);
    NoteHangUp();
  }
  Refresh(false);
}

bool LineDriver::HasInput() {
  bool wake = InputPending() > 0 && (freshInput_ || consumedInput_);
  freshInput_ = consumedInput_ = false;
  return wake;
}

int LineDriver::WaitLimitMs() {
  if (!line_ || line_->HungUp()) return -1;
  // What is buffered goes to the kernel now rather than as the wait
  // begins, and output handed over since the last look is looked at before
  // the wait sleeps: a peer that has taken it already (a near one often
  // has) ends a wait for the drain at once, not after its first look.
  // Held output stays held, and a kernel that refused the last write says
  // itself when it has room.
  if (OutputPending() > 0 && !Holding() && !kernelRefused_) {
    FlushOutput();
    if (line_->HungUp()) return 0;  // the write found the hang-up: the door must see it
  }
  if (OutputPending() == 0 && wroteSinceQuery_) {
    LookAtKernelQueue();
    Restate();
    if (kernelQueued_ == 0) return 0;
  }
  int limit = line_->CarrierPollMs();
  // A wait for the line to drain then ends soon after it has (what is
  // buffered has gone to the kernel above). What a full kernel
  // refused needs no look: poll says when there is room.
  const bool looking = OutputPending() > 0
                           ? !kernelRefused_
                           : wroteSinceQuery_ || (kernelQueued_ > 0 && lingeringLooks_ < LingeringLooks);
  if (looking) limit = limit < 0 ? drainLookMs_ : std::min(limit, drainLookMs_);
  // A held key goes to the door when its time is up, though nothing arrives.
  if (KeyHeld()) limit = limit < 0 ? HeldKeyLeftMs() : std::min(limit, HeldKeyLeftMs());
  return limit;
}

void LineDriver::Refresh(bool readInput) {
  lastRefreshMs_ = TheClock().MonotonicMs();
  if (line_->HungUp()) {
    NoteHangUp();
    return;
  }
  // Read first: what the read brings keeps the output back until the door
  // has looked. A held block goes at the latest with a look a millisecond
  // on that brings nothing, so a door that writes on without waiting still
  // gets its output out.
  if (readInput) {
    if (ReadInput() && !line_->HungUp())
      HoldForPoll();
    else if (holding_ && lastRefreshMs_ - holdSinceMs_ >= 1)
      holding_ = false;
  }
  if (OutputPending() > 0 && !Holding()) FlushOutput();
  carrier_ = !line_->HungUp() && line_->Carrier();
  // The kernel's queue is asked about only while it may hold something.
  if (OutputPending() == 0 && (kernelQueued_ > 0 || wroteSinceQuery_)) LookAtKernelQueue();
  Restate();
}

void LineDriver::LookAtKernelQueue() {
  const size_t was = kernelQueued_;
  NoteKernelQueued(line_->KernelQueued(purged_));
  // Fresh or moving output is looked at again soon; output that
  // lingers, less often.
  const bool moved = wroteSinceQuery_ || kernelQueued_ < was;
  drainLookMs_ = moved ? FirstDrainLookMs : std::min(drainLookMs_ * 2, LastDrainLookMs);
  lingeringLooks_ = moved ? 0 : lingeringLooks_ + 1;
  wroteSinceQuery_ = false;
}

void LineDriver::FlushOutput() {
  ++flushes_;
  while (OutputPending() > 0 && !line_->HungUp()) {
    size_t pending = OutputPending();
    size_t n = line_->Write(reinterpret_cast<const uint8_t*>(Unsent().data()), pending);
    kernelRefused_ = n < pending;
    if (n == 0) break;
    if (TelnetOutput()) cut_.Advance(Unsent().substr(0, n));
    out_.Drop(n);
    handedOver_ += n;
    if (handedOver_ > purgeEnd_) purged_ = false;
    wroteSinceQuery_ = true;
    lastTakenMs_ = TheClock().MonotonicMs();
    if (n < pending) break;  // the kernel is full; poll says when it has room
  }
  if (line_->HungUp()) NoteHangUp();
  Restate();
}

bool LineDriver::ReadInput() {
  const size_t had = in_.size() - inHead_;
  const bool wasUp = !line_->HungUp();
  uint8_t buf[4096];
  while (RoomToRead()) {
    // Never past the limit: the kernel holds the rest, and the caller's
    // side waits.
    const size_t asked = std::min(sizeof buf, InputBufferLimit - InputPending());
    size_t n = line_->Read(buf, asked);
    if (n == 0) break;
    if (inHead_ > 0) {
      in_.erase(0, inHead_);
      inHead_ = 0;
    }
    size_t before = in_.size();
    TakeIn(std::string_view(reinterpret_cast<const char*>(buf), n));
    if (in_.size() > before) freshInput_ = true;
    if (n < asked) break;  // nothing more is waiting
  }
  if (ReleaseOverdueKey()) freshInput_ = true;
  if (line_->HungUp()) NoteHangUp();
  Restate();
  return InputPending() > had || (wasUp && line_->HungUp());
}

void LineDriver::TakeIn(std::string_view bytes) {
  if (telnet_) {
    if (DecodesKeys()) undecoded_.clear();
    const bool wasTelnet = telnet_->EncodesOutput();
    telnet_->Decode(bytes, DecodesKeys() ? undecoded_ : in_, wire_);
    if (!wasTelnet && telnet_->EncodesOutput()) {
      // The peer speaks telnet: from here on, so does the door, after
      // what is buffered already.
      cut_.RawAhead(OutputPending());
      NoteEncoding();
    }
    TakeWire();
    if (!DecodesKeys()) return;
    bytes = undecoded_;
  }
  if (!DecodesKeys()) {
    in_.append(bytes);
    return;
  }
  const size_t held = utf8In_.Held();
  utf8In_.Decode(bytes, in_);
  // A character held since an earlier read that took in all of this one
  // has waited since its first byte came; any other begins to wait now.
  const bool sameCharacter = held > 0 && utf8In_.Held() == held + bytes.size();
  if (utf8In_.Pending() && !sameCharacter) keyHeldSinceMs_ = TheClock().MonotonicMs();
}

void LineDriver::NoteHangUp() {
  carrier_ = false;
  DropOutput();  // it can never be sent
  kernelQueued_ = 0;
  wroteSinceQuery_ = false;
  kernelRefused_ = false;
  Restate();
}

void LineDriver::NoteKernelQueued(size_t queued) {
  if (queued < kernelQueued_) lastTakenMs_ = TheClock().MonotonicMs();
  kernelQueued_ = queued;
}

bool LineDriver::CallerStoppedReading(uint16_t port) { return MsUntilCallerStops(port) == 0; }

int LineDriver::MsUntilCallerStops(uint16_t port) {
  if (!Owns(port) || line_->HungUp() || !OutputOnItsWay()) return -1;
  const int64_t left = lastTakenMs_ + CallerStoppedMs - TheClock().MonotonicMs();
  return static_cast<int>(std::clamp<int64_t>(left, 0, CallerStoppedMs));
}

// Out of line: most bytes never wait.
[[gnu::noinline]] bool LineDriver::WaitForRoom() {
  const bool supervisionsOwn = InsideKeyPoll();
  for (;;) {
    if (!line_ || line_->HungUp() || TerminationRequested()) return false;
    if (supervisionsOwn && CallerStoppedReading(port_)) return false;
    const unsigned long flushes = flushes_;
    OutputWait(-1);
    if (!line_ || line_->HungUp()) return false;
    // The wait sent what the kernel would take; with a fake clock it
    // polled nothing.
    if (flushes_ == flushes) FlushOutput();
    if (OutputPending() < OutputBufferSize) return true;
  }
}

bool LineDriver::WaitForInput() {
  for (;;) {
    if (TerminationRequested() || line_->HungUp()) return false;
    const bool split = line_->SplitOutput();
    // A peer whose telnet answers have piled up is read again once it has
    // taken some of them.
    if (!RoomToRead()) FlushOutput();
    const bool readable = RoomToRead();
    const short in = readable ? POLLIN | POLLRDHUP : POLLRDHUP | (split ? 0 : POLLOUT);
    const short out = readable || !split ? 0 : POLLOUT;
    // Asked for nothing, the output side of a split line still reports its
    // reader's end; the last is readable from the moment an end is asked for.
    pollfd fds[3] = {{line_->Fd(), in, 0}, {line_->OutFd(), out, 0}, {-1, POLLIN, 0}};
    nfds_t count = split ? 2 : 1;
    if (const int wake = TerminationWakeDescriptor(); wake >= 0) fds[count++] = pollfd{wake, POLLIN, 0};
    int limit = line_->CarrierPollMs();
    if (limit < 0) limit = QuietLineMs;
    if (KeyHeld()) limit = std::min(limit, HeldKeyLeftMs());
    int rc = poll(fds, count, limit);
    const short revents = split ? MergedEvents(fds[0].revents, fds[1].revents) : fds[0].revents;
    NoteBlockingWait();
    if (rc < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (rc == 0) {
      if (!line_->Carrier()) {
        carrier_ = false;
        Restate();
        return false;
      }
      if (KeyHeld() && ReadInput()) return true;
      continue;
    }
    if (revents & (POLLIN | GoneEvents)) ReadInput();
    if (revents & GoneEvents) {
      line_->NoteEvents(revents);
      NoteHangUp();
      return false;
    }
    if (revents & POLLIN) return true;
    if (revents & POLLOUT) FlushOutput();
  }
}

void LineDriver::DrainForRelease() {
  // Bounded: a caller that stops reading holds the door at most a second,
  // and an end asked for not at all.
  while (OutputPending() > 0 && !line_->HungUp()) {
    FlushOutput();
    if (OutputPending() == 0 || TerminationRequested()) break;
    pollfd fds[2] = {{line_->OutFd(), POLLOUT, 0}, {TerminationWakeDescriptor(), POLLIN, 0}};
    int rc = poll(fds, fds[1].fd >= 0 ? 2 : 1, QuietLineMs);
    NoteBlockingWait();
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || !(fds[0].revents & POLLOUT) || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) break;
  }
  DropOutput();
  Restate();
}

}  // namespace doorkit::internal
