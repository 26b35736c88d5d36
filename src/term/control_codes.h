#pragma once
// Display-file control codes: backquote codes, control-F and control-K
// facts, and single control characters, expanded on the way out.
#include <cstdint>
#include <string>

namespace doorkit::internal {

struct ControlCodeState {
  bool BackquoteCodes = true;
  bool ControlCodes = true;
  std::string Backquote;    // at most 10 characters, starting with "`"
  bool CtrlFPending = false;
  bool CtrlKPending = false;
  std::string FileName;     // at most 81, first character a placeholder
  std::string Command;      // at most 81
  std::string Colour;       // at most 3
  std::string TextNumber;   // at most 4
  // Set while text another node left is shown: it was not written by the
  // sysop, so its codes may not run a program nor show a named file.
  bool OthersText = false;
};
extern ControlCodeState Codes;

std::string ExpandChar(uint8_t c);
// Whether ExpandChar(c) would give c itself and do nothing else: no code is
// being read and c starts none. Most of what a door writes is such text.
bool ExpandsToItself(uint8_t c);
// The two halves of it: no code is being read, and c starts none.
inline bool ExpanderIdle() {
  if (Codes.BackquoteCodes && !Codes.Backquote.empty()) return false;
  if (!Codes.ControlCodes) return true;
  return !Codes.CtrlFPending && !Codes.CtrlKPending && Codes.FileName.empty() && Codes.Command.empty() &&
         Codes.Colour.empty() && Codes.TextNumber.empty();
}
// The control characters with an action of their own.
constexpr bool IsActingControl(uint8_t c) {
  constexpr uint32_t ActingControls = (1u << 0x01) | (1u << 0x06) | (1u << 0x07) | (1u << 0x0B) | (1u << 0x17) |
                                      (1u << 0x18) | (1u << 0x1A);
  return c < 32 && ((ActingControls >> c) & 1) != 0;
}
inline bool StartsNoCode(uint8_t c) {
  if (c == '`') return !Codes.BackquoteCodes;
  return !Codes.ControlCodes || !IsActingControl(c);
}
void RepeatChar(uint8_t c, uint8_t count);

}  // namespace doorkit::internal
