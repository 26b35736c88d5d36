// Arbitrary display-file bytes through the whole output chain: the hot-key
// check, the AVATAR filter, the control-code expander (backquote, control-F
// and control-K codes, the collecting codes) and the local ANSI
// interpreter, written directly in chunks or shown as a display file with
// page prompts, to a plain, ANSI or AVATAR caller. Whatever the bytes, the
// cursor and the window stay on the 80 x 25 screen and every buffer within
// its limit; a display leaves no hot keys and no in-display mark behind.
//
// Input: a flags byte, a chunk length, a count k and k keys the caller
// types (page prompts, hot keys, a wait for Enter), then the file.
//
// A program named by a control-X code is never run, and a display file
// named by control-K "!" is one of the scratch directory's: a "|" that
// would end either otherwise is shown as "!".
#include <string>

#include "fuzz_kit.h"
#include "platform/pc/text_device.h"
#include "session/host_config.h"
#include "texts/display_file.h"

namespace {

namespace Flag {
constexpr uint8_t Avatar = 1, Ansi = 2, StatusRows = 4, AsDisplayFile = 8, HotKeys = 16, Local = 32, Pause = 64,
                  Commands = 128;
}

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c)) return false;
  return true;
}

// For a display file, read in pieces the fuzzer cannot see between: a
// "|" stays only where it ends control-K "!" and a plain name.
std::string ForDisplay(const std::string& bytes) {
  std::string s = bytes;
  for (size_t p = s.find('|'); p != std::string::npos; p = s.find('|', p + 1)) {
    size_t start = p;
    while (start > 0 && std::isalnum(static_cast<unsigned char>(s[start - 1])) && p - start < 8) --start;
    const bool named = start >= 2 && s[start - 2] == '\x0B' && s[start - 1] == '!' && start < p;
    if (!named) s[p] = '!';
  }
  return s;
}

void CheckAll() {
  fuzz::CheckScreen();
  fuzz::CheckBuffers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const size_t chunk = 1 + in.Byte() % 128;
  const std::string typed = in.Take(in.Byte());
  const std::string file = in.Rest();

  fuzz::Reset();
  fuzz::StartRemote(flags & Flag::Ansi, flags & Flag::Avatar, flags & Flag::StatusRows ? 1 : 10);
  Session.LocalMode = flags & Flag::Local;
  SetWord(ExitImage(), Xi::ScreenLength, 24);
  SetString(ExitImage(), Xi::Handle, 35, "Z\x81nder");
  if (flags & Flag::Commands) SetByte(HostImage(), Cfg::ExternalCommands, 1);
  fuzz::WriteFile("NEST.ASC", "Nested `F14:text\x0BW\r\n");
  fuzz::Line().Type(typed);

  if (flags & Flag::AsDisplayFile) {
    SetByte(HostImage(), Cfg::ExternalCommands, 0);
    fuzz::WriteFile("FUZZ.ASC", ForDisplay(file));
    bool returned = false;
    fuzz::Guarded([&] {
      DisplayFile("FUZZ", flags & Flag::HotKeys ? "sS" : "", flags & Flag::Pause ? 1 : 0);
      returned = true;
    });
    CheckAll();
    fuzz::Check(!Display.InDisplay, "the in-display mark outlived the display");
    if (returned) fuzz::Check(Display.HotKeys.empty(), "hot keys outlived the display");
    return 0;
  }

  if (flags & Flag::HotKeys) SetHotKeys("sS");
  fuzz::Guarded([&] {
    size_t at = 0;
    while (at < file.size()) {
      // A "|" goes on its own, once the state it would end is known.
      if (file[at] == '|') {
        const bool command = !Codes.Command.empty();
        const bool unsafeName = !Codes.FileName.empty() && !SafeName(Codes.FileName.substr(1));
        Write(std::string(1, command || unsafeName ? '!' : '|'));
        ++at;
      } else {
        size_t n = std::min(chunk, file.size() - at);
        const size_t bar = file.find('|', at);
        if (bar != std::string::npos) n = std::min(n, bar - at);
        Write(file.substr(at, n));
        at += n;
      }
      CheckAll();
    }
  });
  CheckAll();
  return 0;
}
