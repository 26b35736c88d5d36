#pragma once
// What an ANSI caller's terminal shows after receiving the door's bytes:
// libvterm as the oracle, fed the way an ANSI.SYS-style BBS terminal takes
// them (code page 437 text, ESC[s/ESC[u saving the cursor, ESC[2J homing it).
// The test kit's own machinery, shared with the kit's tests.
#include <cstdint>
#include <string>

struct VTerm;

namespace doorkit::testing {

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
  // The character in the cell as Unicode, 0 for an empty cell.
  char32_t Glyph(int x, int y) const;
  static constexpr int Rows = 25, Cols = 80;
  // The cursor (1-80, 1-25).
  int CursorX() const;
  int CursorY() const;

 private:
  ::VTerm* vt_;
  std::string held_;  // the start of a sequence that the next Feed completes
};

// A code page 437 text as UTF-8 for comparing with what a screen shows.
std::string Glyphs(const std::string& cp437);

}  // namespace doorkit::testing
