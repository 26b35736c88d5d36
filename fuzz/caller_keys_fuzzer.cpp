// Arbitrary bytes from the caller, with keys of the sysop mixed in, through
// the key poll: the caller's byte decoder, the two key buffers and the
// sysop-key dispatch. The decoded keys must be what the caller's key table
// gives for the bytes, and neither buffer may pass its limit however much
// is waiting.
//
// Input: a flags byte (bit 0: the sysop types too), a count n, n pairs of
// sysop keys (character, scan code), then the caller's bytes.
#include <string>
#include <utility>

#include "fuzz_kit.h"
#include "input/key_poll.h"

namespace {

// The caller's key table, as a reference: what the remote buffer must get
// for a stream of bytes all waiting at once. An escape sequence that is
// not finished at the very end waits for its next byte without a limit;
// `open` reports it. DEL is Backspace until the terminal shows itself a BBS
// terminal: Ctrl-H (weight 1) or an ANSI-BBS editing key (weight 3) says
// BBS terminal, a VT220 editing key (weight 3) xterm; a sign of as much
// weight as the last one or more decides.
struct ReferenceDecoder {
  const std::string& In;
  size_t I = 0;
  bool Open = false;
  bool Bbs = false;
  int Weight = 0;

  bool More() const { return I < In.size(); }

  void Sign(bool bbs, int weight) {
    if (weight < Weight) return;
    Bbs = bbs;
    Weight = weight;
  }

  std::string Plain(char b) {
    static const std::string controls = std::string("\x01\x03\x06\x07\x12\x16", 6);
    static const std::string controlScans = std::string("\x73\x51\x74\x53\x49\x52", 6);
    if (b == '\0') return More() ? std::string{'\0', In[I++]} : std::string();
    if (b == '\x7f') return Bbs ? std::string{'\0', '\x53'} : std::string("\b");
    if (b == '\b') Sign(true, 1);
    if (const size_t k = controls.find(b); k != std::string::npos) return std::string{'\0', controlScans[k]};
    return std::string(1, b);
  }

  // The scan code of a known sequence (0 for none), and the family it
  // shows: 'b' BBS terminal, 'x' xterm, ' ' neither.
  static std::pair<char, char> SequenceScan(char introducer, const std::string& body, char final) {
    static const struct {
      char Introducer;
      const char* Body;
      char Final, Scan, Shows;
    } keys[] = {{'[', "", 'A', 72, ' '},  {'[', "", 'B', 80, ' '},  {'[', "", 'C', 77, ' '},  {'[', "", 'D', 75, ' '},
                {'[', "", 'H', 71, ' '},  {'[', "", 'F', 79, ' '},  {'[', "", 'K', 79, 'b'},  {'[', "", '@', 82, 'b'},
                {'[', "", 'V', 73, 'b'},  {'[', "", 'U', 81, 'b'},  {'O', "", 'A', 72, ' '},  {'O', "", 'B', 80, ' '},
                {'O', "", 'C', 77, ' '},  {'O', "", 'D', 75, ' '},  {'O', "", 'H', 71, ' '},  {'O', "", 'F', 79, ' '},
                {'[', "1", '~', 71, 'x'}, {'[', "2", '~', 82, 'x'}, {'[', "3", '~', 83, 'x'}, {'[', "4", '~', 79, 'x'},
                {'[', "5", '~', 73, 'x'}, {'[', "6", '~', 81, 'x'}, {'[', "7", '~', 71, 'x'}, {'[', "8", '~', 79, 'x'}};
    for (const auto& k : keys)
      if (k.Introducer == introducer && k.Final == final && body == k.Body) return {k.Scan, k.Shows};
    return {0, ' '};
  }

  // ESC, then "[" or "O", parameter bytes and a final byte; unknown
  // sequences give nothing, and at most 32 bytes are taken for one. ESC and
  // a character is an Alt key and gives nothing; ESC ESC is a lone Esc with
  // the second ESC left to begin the next key; ESC and a control is Esc and
  // that control's key.
  std::string Escape() {
    int taken = 0;
    for (;;) {
      if (!More()) return "\x1b";
      const char introducer = In[I];
      if (introducer == '\x1b') return "\x1b";
      ++I;
      if (introducer != '[' && introducer != 'O') {
        const unsigned char u = static_cast<unsigned char>(introducer);
        if (u >= 0x20 && u != 0x7f) return {};
        return "\x1b" + Plain(introducer);
      }
      std::string body;
      for (;;) {
        if (++taken > 32) return {};
        if (!More()) {
          Open = true;
          return {};
        }
        const unsigned char b = static_cast<unsigned char>(In[I++]);
        if (b >= 0x40 && b <= 0x7E) {
          const auto [scan, shows] = SequenceScan(introducer, body, static_cast<char>(b));
          if (shows != ' ') Sign(shows == 'b', 3);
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

bool CallerBytesWaiting() { return !fuzz::Line().Typed.empty() || !Fossil.GivenBack.empty(); }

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
    // A second ESC is handed back to the line, so bytes are waiting while
    // the driver has none left.
    for (int polls = 0; polls < 4 * static_cast<int>(caller.size()) + 8 && CallerBytesWaiting(); ++polls) {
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
      if (!CallerBytesWaiting() && !BiosKeyWaiting()) break;
    }
    fuzz::Check(!CallerBytesWaiting() || Keys.RemoteBuffer.size() >= KeyBufferLimit, "caller's bytes left unread");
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
