// Arbitrary bytes from the caller, with keys of the sysop mixed in, through
// the key poll: the caller's byte decoder, the two key buffers and the
// sysop-key dispatch. The decoded keys must be what the caller's key table
// gives for the bytes, and neither buffer may pass its limit however much
// is waiting.
//
// Input: a flags byte (bit 0: the sysop types too), a count n, n pairs of
// sysop keys (character, scan code), then the caller's bytes.
#include <string>

#include "fuzz_kit.h"
#include "input/key_poll.h"

namespace {

// The caller's key table, as a reference: what the remote buffer must get
// for a stream of bytes all waiting at once. An ESC "[" at the very end
// waits for its third byte without a limit; `open` reports it.
std::string Reference(const std::string& in, bool& open) {
  static const std::string controls = std::string("\x01\x03\x06\x07\x12\x16\x7f", 7);
  static const std::string controlScans = std::string("\x73\x51\x74\x53\x49\x52\x53", 7);
  static const std::string cursor = "ABCDHK";
  static const std::string cursorScans = std::string("\x48\x50\x4d\x4b\x47\x4f", 6);
  std::string out;
  open = false;
  size_t i = 0;
  while (i < in.size()) {
    const char b = in[i++];
    if (b == '\0') {
      if (i < in.size()) out += std::string{'\0', in[i++]};
    } else if (b == '\x1b') {
      if (i >= in.size()) {
        out += b;
      } else if (in[i] != '[') {
        out += std::string{b, in[i++]};
      } else if (++i >= in.size()) {
        open = true;
        return out;
      } else {
        const char y = in[i++];
        const size_t k = cursor.find(y);
        out += k == std::string::npos ? std::string{'\x1b', '[', y} : std::string{'\0', cursorScans[k]};
      }
    } else if (const size_t k = controls.find(b); k != std::string::npos) {
      out += std::string{'\0', controlScans[k]};
    } else {
      out += b;
    }
  }
  return out;
}

// Inside a sysop prompt the sysop always answers at last with Esc.
void SysopAnswers() {
  if (!Keys.SysopKeysEnabled) BiosPushKey(27);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const bool sysopTypes = flags & 1;
  std::string sysop;
  const size_t pairs = in.Byte();
  if (sysopTypes) sysop = in.Take(2 * pairs);
  const std::string caller = in.Rest();

  // The caller alone: every byte decoded as the table says.
  fuzz::Reset();
  fuzz::StartRemote(true, false, 10);
  fuzz::Line().Type(caller);
  std::string got;
  bool ended = false;
  try {
    for (int polls = 0; polls < 4 * static_cast<int>(caller.size()) + 8 && !fuzz::Line().Typed.empty(); ++polls) {
      KeyReady();
      fuzz::CheckBuffers();
      got += Keys.RemoteBuffer;
      Keys.RemoteBuffer.clear();
    }
  } catch (const HaltRequest&) {
    ended = true;  // an ESC "[" waiting at the end, until the time ran out
  }
  bool open = false;
  const std::string expected = Reference(caller, open);
  fuzz::Check(ended == open, "the door ended while bytes were waiting, or waited on with none");
  if (!ended) fuzz::Check(got == expected, "the caller's keys as the key table gives them");

  // Both sides at once, nothing taken: the buffers stop at their limit.
  fuzz::Reset();
  fuzz::StartRemote(true, false, 1);
  SetKeyboardPoller(SysopAnswers);
  for (size_t i = 0; i + 1 < sysop.size(); i += 2)
    BiosPushKey(static_cast<uint8_t>(sysop[i]), static_cast<uint8_t>(sysop[i + 1]));
  for (int copies = 0; copies < 4 && !caller.empty(); ++copies) fuzz::Line().Type(caller);
  fuzz::Guarded([&] {
    for (int polls = 0; polls < 2000; ++polls) {
      KeyReady();
      fuzz::CheckBuffers();
      fuzz::CheckScreen();
      if (fuzz::Line().Typed.empty() && !BiosKeyWaiting()) break;
    }
    fuzz::Check(fuzz::Line().Typed.empty() || Keys.RemoteBuffer.size() >= KeyBufferLimit, "caller's bytes left unread");
    // Taken again key by key, as the door's input does.
    for (int keys = 0; keys < 1200 && (!Keys.LocalBuffer.empty() || !Keys.RemoteBuffer.empty()); ++keys) {
      const bool pending = Keys.RemotePending;
      const size_t remote = Keys.RemoteBuffer.size();
      GetKey();
      // The scan code of a caller's key follows its 0 directly.
      if (pending && remote > 0) fuzz::Check(!Keys.LastKeyLocal, "a caller's scan code taken apart from its 0");
      fuzz::CheckBuffers();
    }
  });
  return 0;
}
