// ExpandChar: the one place where every code in the door's output is
// recognised. It is fed one character at a time and keeps a half-read code
// between calls, so a code may be split over two write operations.
#include "term/control_codes.h"

#include "input/keys.h"
#include "term/term_calls.h"
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/host_config.h"
#include "term/control_code_parts.h"
#include "term/screen_save.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "texts/language.h"
#include "util/strings.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

ControlCodeState Codes;
[[maybe_unused]] const bool CodesReset = RegisterReset([] { Codes = {}; });
constinit TermCallbacks TermCalls;

namespace {

constexpr size_t NameLimit = 81;  // the file-name and command buffers, with their placeholder

void Collect(std::string& buffer, uint8_t c, size_t limit) {
  if (buffer.size() < limit) buffer += static_cast<char>(c);
}

void ShowNamedFile(const std::string& name) {
  if (Display.InDisplay)
    DisplayFile(name, "", Display.Pause);
  else
    DisplayFile(name, "sS", 1);
}

void RunCommand(const std::string& command) {
  ScreenBlock saved;
  SaveScreen(saved, 1, 1, 80, 25);
  CrtClrScr();
  if (TermCalls.RunProgram) TermCalls.RunProgram(command);
  RestoreScreen(saved);
}

// The control characters with an action of their own; StartsNoCode knows
// them too.
std::string SingleChar(uint8_t c) {
  switch (c) {
    case 0x01:
      GetKeyIn("\r");
      return {};
    case 0x06:
      Codes.CtrlFPending = true;
      return {};
    case 0x0B:
      Codes.CtrlKPending = true;
      return {};
    case 0x07:
      SendChar(0x07);  // the caller's bell only; the sysop is not rung
      return {};
    case 0x17:
      if (TermCalls.Delay) TermCalls.Delay(1000);
      return {};
    case 0x18:
      if (GetByte(HostImage(), Cfg::ExternalCommands) != 0 && !Codes.OthersText) Codes.Command = "\x18";
      return {};
    case 0x1A:
      return {};  // an end-of-file mark is never shown
    default:
      return std::string(1, static_cast<char>(c));
  }
}

}  // namespace

bool ExpandsToItself(uint8_t c) { return ExpanderIdle() && StartsNoCode(c); }

std::string ExpandChar(uint8_t c) {
  std::string r;
  if (BackquoteStep(c, r)) return r;
  if (!Codes.ControlCodes) return std::string(1, static_cast<char>(c));

  // Each collecting code empties its buffer before it acts, since the
  // action may write through the output device and so come back here.
  if (!Codes.FileName.empty()) {
    if (c == '|') {
      const std::string name = Codes.FileName.substr(1);
      Codes.FileName.clear();
      ShowNamedFile(name);
    } else {
      Collect(Codes.FileName, c, NameLimit);
    }
    return {};
  }
  if (!Codes.Command.empty()) {
    if (c == '|') {
      const std::string command = Codes.Command.substr(1);
      Codes.Command.clear();
      RunCommand(command);
    } else {
      Collect(Codes.Command, c, NameLimit);
    }
    return {};
  }
  if (!Codes.Colour.empty()) {
    Codes.Colour += UpCaseChar(static_cast<char>(c));
    if (Codes.Colour.size() == 3) {
      const std::string digits = Codes.Colour.substr(1);
      Codes.Colour.clear();
      Crt.LocalAttr = HexToByte(digits);
      SendAttr();
    }
    return {};
  }
  if (!Codes.TextNumber.empty()) {
    Codes.TextNumber += UpCaseChar(static_cast<char>(c));
    if (Codes.TextNumber.size() < 4) return {};
    const int32_t n = StrToInt(Codes.TextNumber.substr(1));
    Codes.TextNumber.clear();
    return n < 0 ? std::string() : ShownLangText(static_cast<uint16_t>(n));
  }
  if (Codes.CtrlKPending) {
    Codes.CtrlKPending = false;
    return ControlKCode(static_cast<uint8_t>(UpCaseChar(static_cast<char>(c))));
  }
  if (Codes.CtrlFPending) {
    Codes.CtrlFPending = false;
    return ControlFCode(static_cast<uint8_t>(UpCaseChar(static_cast<char>(c))));
  }
  return SingleChar(c);
}

}  // namespace doorkit::internal
