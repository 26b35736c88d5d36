#pragma once
// Display-file control codes: backquote codes, control-F and control-K
// facts, and single control characters, expanded on the way out.
#include <cstdint>
#include <string>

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
void RepeatChar(uint8_t c, uint8_t count);
