#pragma once
// What an AVATAR caller's terminal shows: an 80 x 25 PC text screen driven
// by the AVATAR/0 commands a BBS sends (^L clear, ^Y repeat, ^V^A to ^V^H
// attribute, blink, cursor moves, clear to end of line and goto). Written
// from the terminal's side, apart from the door's own AVATAR code, so that
// comparing the two is a real cross-check.
#include <cstdint>
#include <string>
#include <vector>

#include "support/screen_compare.h"

class AvatarScreen {
 public:
  AvatarScreen();
  explicit AvatarScreen(const std::string& received) : AvatarScreen() { Feed(received); }

  // More of what the caller received; a command may be split between calls.
  void Feed(const std::string& received);

  const ScreenCells& Cells() const { return cells_; }
  Cell At(int x, int y) const { return cells_[Index(x, y)]; }  // both from 1
  // Row y (1-25) in code page 437, trailing blanks dropped.
  std::string Row(int y) const;
  int CursorX() const { return x_; }
  int CursorY() const { return y_; }
  uint8_t Attr() const { return attr_; }
  // What this terminal could not act on (an ANSI escape, an AVATAR/0+
  // command), one description each, so that a test can insist on none.
  const std::vector<std::string>& Unread() const { return unread_; }

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>((y - 1) * ScreenCols + (x - 1)); }
  void Take(uint8_t c);
  void Command(std::string cmd);
  void Show(uint8_t c);
  void LineFeed();
  void ClearScreen();
  void ClearToEnd();

  ScreenCells cells_;
  int x_ = 1, y_ = 1;
  uint8_t attr_ = 3;  // an AVATAR terminal starts, like ^L leaves it, in cyan
  std::string pending_;  // a command still being received
  std::vector<std::string> unread_;
};
