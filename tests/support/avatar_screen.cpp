/*
 * Turns a received byte stream into screen cells, one byte at a time. Take either shows a byte at
 * once or gathers it in pending_ until a command is whole, and Command then carries it out, going
 * back through Show for repeats. Cells are written and blanked with the current attribute, so the
 * order of attribute changes and text matters. Every cursor move checks the edge first, which
 * keeps the position a valid index into cells_.
 */
#include "support/avatar_screen.h"

#include <cstdio>
#include <utility>

namespace {
constexpr uint8_t Bell = 0x07, Backspace = 0x08, LineFeedChar = 0x0A, FormFeed = 0x0C, Return = 0x0D;
constexpr uint8_t Esc = 0x1B, Lead = 0x16, Repeat = 0x19;

std::string HexOf(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%s%02X", out.empty() ? "" : " ", c);
    out += b;
  }
  return out;
}

// How long a ^V command is, lead byte included; 0 for one this terminal does
// not know (AVATAR/0+ and beyond).
size_t CommandLength(uint8_t second) {
  switch (second) {
    case 0x01:
      return 3;  // attribute
    case 0x08:
      return 4;  // goto row, column
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
      return 2;
    default:
      return 0;
  }
}
}  // namespace

AvatarScreen::AvatarScreen() { ClearScreen(); }

void AvatarScreen::Feed(const std::string& received) {
  for (unsigned char c : received) Take(c);
}

void AvatarScreen::Take(uint8_t c) {
  if (pending_.empty()) {
    if (c == Lead || c == Repeat) {
      pending_ += static_cast<char>(c);
    } else if (c == FormFeed) {
      ClearScreen();
    } else if (c == Esc) {
      // Only the ESC itself is taken out; the bytes after it are shown as ordinary text.
      unread_.push_back("ESC at (" + std::to_string(x_) + "," + std::to_string(y_) + ")");
    } else {
      Show(c);
    }
    return;
  }
  pending_ += static_cast<char>(c);
  const uint8_t first = static_cast<uint8_t>(pending_[0]);
  if (first == Repeat) {
    if (pending_.size() == 3) Command(std::move(pending_));
    return;
  }
  // The second byte settles the length, so an unknown command is dropped after two bytes and its
  // parameters, if it has some, appear as text.
  const size_t length = CommandLength(static_cast<uint8_t>(pending_[1]));
  if (length == 0) {
    unread_.push_back("command " + HexOf(pending_));
    pending_.clear();
  } else if (pending_.size() == length) {
    Command(std::move(pending_));
  }
}

void AvatarScreen::Command(std::string cmd) {
  // The argument was moved out of pending_, which leaves that string in an unspecified state;
  // without the clear, Take could treat the next byte as part of a command.
  pending_.clear();
  const auto b = [&](size_t i) { return static_cast<uint8_t>(cmd[i]); };
  if (b(0) == Repeat) {
    // 19 2D 05 shows five hyphens, and a count of 0 shows nothing. A repeated control byte acts
    // each time.
    for (int i = 0; i < b(2); ++i) Show(b(1));
    return;
  }
  switch (b(1)) {
    case 0x01:
      // 16 01 9E sets 1E. The whole byte is replaced, so this also ends an earlier blink.
      attr_ = b(2) & 0x7F;  // blink only through ^V^B
      break;
    case 0x02:
      attr_ |= 0x80;
      break;
    case 0x03:
      if (y_ > 1) --y_;
      break;
    case 0x04:
      if (y_ < ScreenRows) ++y_;
      break;
    case 0x05:
      if (x_ > 1) --x_;
      break;
    case 0x06:
      if (x_ < ScreenCols) ++x_;
      break;
    case 0x07:
      ClearToEnd();
      break;
    case 0x08:
      // Row first, then column; a place off the screen is not gone to.
      if (b(2) >= 1 && b(2) <= ScreenRows && b(3) >= 1 && b(3) <= ScreenCols) {
        y_ = b(2);
        x_ = b(3);
      }
      break;
  }
}

// A PC screen's teletype: bell, backspace, return and line feed act, every
// other byte is a glyph; writing column 80 moves on to the next row at once.
void AvatarScreen::Show(uint8_t c) {
  switch (c) {
    case Bell:
      return;
    case Backspace:
      if (x_ > 1) --x_;
      return;
    case Return:
      x_ = 1;
      return;
    case LineFeedChar:
      LineFeed();
      return;
    default:
      cells_[Index(x_, y_)] = Cell{c, attr_};
      // After a glyph at (80,25) the column would be 81, so the screen scrolls and the cursor
      // rests at (1,25).
      if (++x_ > ScreenCols) {
        x_ = 1;
        LineFeed();
      }
  }
}

void AvatarScreen::LineFeed() {
  if (y_ < ScreenRows) {
    ++y_;
    return;
  }
  // Each cell takes the one a row below it. Going upwards through the indexes is safe for the
  // overlap, as a source is read before it is overwritten.
  for (size_t i = 0; i + ScreenCols < cells_.size(); ++i) cells_[i] = cells_[i + ScreenCols];
  for (int x = 1; x <= ScreenCols; ++x) cells_[Index(x, ScreenRows)] = Cell{' ', attr_};
}

void AvatarScreen::ClearScreen() {
  attr_ = 3;
  cells_.fill(Cell{' ', attr_});
  x_ = y_ = 1;
}

void AvatarScreen::ClearToEnd() {
  for (int x = x_; x <= ScreenCols; ++x) cells_[Index(x, y_)] = Cell{' ', attr_};
}

std::string AvatarScreen::Row(int y) const {
  std::string s;
  for (int x = 1; x <= ScreenCols; ++x) s += static_cast<char>(At(x, y).Ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
