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
};
extern ControlCodeState Codes;

std::string ExpandChar(uint8_t c);
// Whether ExpandChar(c) would give c itself and do nothing else: no code is
// being read and c starts none. Most of what a door writes is such text.
bool ExpandsToItself(uint8_t c);
void RepeatChar(uint8_t c, uint8_t count);
