#pragma once
// What an ANSI caller's terminal shows after receiving the door's bytes:
// libvterm as the oracle, fed the way a BBS terminal would take them.
#include <cstdint>
#include <string>

struct CallerCell {
  std::string Ch;  // UTF-8, a blank for an empty cell
  int Fg = 7;      // PC colour 0-15, bold counted as bright
  bool Blink = false;
};

class CallerScreen {
 public:
  explicit CallerScreen(const std::string& received);
  ~CallerScreen();
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;
  // Row y (1-25) as UTF-8, trailing blanks dropped.
  std::string Row(int y) const;
  // n cells from column x of row y (both from 1), as UTF-8.
  std::string At(int x, int y, int n) const;
  CallerCell Cell(int x, int y) const;

 private:
  struct VTerm* vt_;
};

// A code page 437 text as UTF-8 for comparing with what a screen shows.
std::string Glyphs(const std::string& cp437);
