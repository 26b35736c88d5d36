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
// for a stream of bytes all waiting at once. An escape sequence that is
// not finished at the very end waits for its next byte without a limit;
// `open` reports it.
struct ReferenceDecoder {
  const std::string& In;
  size_t I = 0;
  bool Open = false;

  bool More() const { return I < In.size(); }

  std::string Plain(char b) {
    static const std::string controls = std::string("\x01\x03\x06\x07\x12\x16", 6);
    static const std::string controlScans = std::string("\x73\x51\x74\x53\x49\x52", 6);
    if (b == '\0') return More() ? std::string{'\0', In[I++]} : std::string();
    if (b == '\x7f') return "\b";  // DEL is the Backspace key
    if (const size_t k = controls.find(b); k != std::string::npos) return std::string{'\0', controlScans[k]};
    return std::string(1, b);
  }

  static char SequenceScan(char introducer, const std::string& body, char final) {
    static const struct {
      char Introducer;
      const char* Body;
      char Final, Scan;
    } keys[] = {{'[', "", 'A', 72}, {'[', "", 'B', 80}, {'[', "", 'C', 77}, {'[', "", 'D', 75}, {'[', "", 'H', 71},
                {'[', "", 'K', 79}, {'[', "", 'F', 79}, {'O', "", 'A', 72}, {'O', "", 'B', 80}, {'O', "", 'C', 77},
                {'O', "", 'D', 75}, {'O', "", 'H', 71}, {'O', "", 'F', 79}, {'[', "1", '~', 71}, {'[', "2", '~', 82},
                {'[', "3", '~', 83}, {'[', "4", '~', 79}, {'[', "5", '~', 73}, {'[', "6", '~', 81}, {'[', "7", '~', 71},
                {'[', "8", '~', 79}};
    for (const auto& k : keys)
      if (k.Introducer == introducer && k.Final == final && body == k.Body) return k.Scan;
    return 0;
  }

  // ESC, then "[" or "O", parameter bytes and a final byte; unknown
  // sequences give nothing, and at most 32 bytes are taken for one.
  std::string Escape() {
    int taken = 0;
    for (;;) {
      if (!More()) return "\x1b";
      const char introducer = In[I++];
      if (introducer != '[' && introducer != 'O') return std::string{'\x1b', introducer};
      std::string body;
      for (;;) {
        if (++taken > 32) return {};
        if (!More()) {
          Open = true;
          return {};
        }
        const unsigned char b = static_cast<unsigned char>(In[I++]);
        if (b >= 0x40 && b <= 0x7E) {
          const char scan = SequenceScan(introducer, body, static_cast<char>(b));
          return scan ? std::string{'\0', scan} : std::string();
        }
        if (b >= 0x20 && b <= 0x3F) {
          body += static_cast<char>(b);
        } else if (b == 0x1b) {
          break;
        } else {
          return Plain(static_cast<char>(b));
        }
      }
    }
  }

  std::string All() {
    std::string out;
    while (More() && !Open) {
      const char b = In[I++];
      out += b == '\x1b' ? Escape() : Plain(b);
    }
    return out;
  }
};

std::string Reference(const std::string& in, bool& open) {
  ReferenceDecoder decoder{in};
  std::string out = decoder.All();
  open = decoder.Open;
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
