#pragma once
// What an ANSI caller's terminal shows after receiving the door's bytes:
// libvterm as the oracle, fed the way an ANSI.SYS-style BBS terminal takes
// them (code page 437 text, ESC[s/ESC[u saving the cursor, ESC[2J homing it).
#include <cstdint>
#include <string>

#include "platform/pc/screen.h"

struct CallerCell {
  std::string Ch;  // UTF-8, a blank for an empty cell
  int Fg = 7;      // PC colour 0-15, bold counted as bright
  int Bg = 0;      // PC colour 0-7
  bool Blink = false;
};

class CallerScreen {
 public:
  CallerScreen();
  explicit CallerScreen(const std::string& received);
  ~CallerScreen();
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  // More of what the caller received; a sequence may be split between calls.
  void Feed(const std::string& received);

  // Row y (1-25) as UTF-8, trailing blanks dropped.
  std::string Row(int y) const;
  // n cells from column x of row y (both from 1), as UTF-8.
  std::string At(int x, int y, int n) const;
  CallerCell Cell(int x, int y) const;
  // The cell as a PC screen would hold it: the code page 437 character ('?'
  // when the code page has none) and the attribute byte.
  ::Cell PcCell(int x, int y) const;
  // The cursor (1-80, 1-25).
  int CursorX() const;
  int CursorY() const;

 private:
  struct VTerm* vt_;
  std::string held_;  // the start of a sequence that the next Feed completes
};

// A code page 437 text as UTF-8 for comparing with what a screen shows.
std::string Glyphs(const std::string& cp437);
