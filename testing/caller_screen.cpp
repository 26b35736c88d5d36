/*
 * Replays the bytes sent to a caller on a libvterm terminal, so that tests can ask what the caller
 * would see. Feed turns code page 437 into UTF-8, rewrites a few escape sequences and passes the
 * result on; the reading methods then look at the terminal's current state. Bytes may arrive in
 * pieces of any size, because an unfinished sequence is held until the next Feed. Columns and rows
 * count from 1 here and from 0 in libvterm.
 */
#include "testing/caller_screen.h"

#include <vterm.h>

#include "platform/pc/cp437.h"

namespace doorkit::testing {

namespace {
std::string Utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // The character 2588h, a full block, takes this branch and becomes E2 96 88.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the replacement, because the one for ESC[2J contains ESC[2J again
  // and would otherwise be found forever.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

// How much of the end of `bytes` may be the start of ESC[s, ESC[u or ESC[2J.
size_t OpenSequenceTail(const std::string& bytes) {
  for (const std::string& start : {std::string("\x1b[2"), std::string("\x1b["), std::string("\x1b")}) {
    if (bytes.size() >= start.size() && bytes.compare(bytes.size() - start.size(), start.size(), start) == 0)
      return start.size();
  }
  return 0;
}

// ANSI numbers the colours red first, the PC blue first.
constexpr int AnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int PcColour(const VTermColor& c, int dflt) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c) || !VTERM_COLOR_IS_INDEXED(&c)) return dflt;
  // The low three bits choose the colour and bit 3 the brightness: index 9, bright red, gives 4 |
  // 8 = 12.
  return AnsiToPc[c.indexed.idx & 7] | (c.indexed.idx & 8);
}
}  // namespace

std::string Glyphs(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : doorkit::internal::Cp437ToUtf8(c);
  return out;
}

CallerScreen::CallerScreen() : vt_(vterm_new(Rows, Cols)) {
  // Feed writes UTF-8, so this must be set before any input.
  vterm_set_utf8(vt_, 1);
  vterm_screen_reset(vterm_obtain_screen(vt_), 1);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
}

CallerScreen::CallerScreen(const std::string& received) : CallerScreen() { Feed(received); }

CallerScreen::~CallerScreen() { vterm_free(vt_); }

void CallerScreen::Feed(const std::string& received) {
  std::string bytes = held_ + received;
  // If one call ends in ESC[2 and the next begins with J, the three held bytes rejoin the J and
  // the whole sequence is rewritten below.
  held_ = bytes.substr(bytes.size() - OpenSequenceTail(bytes));
  bytes.resize(bytes.size() - held_.size());
  // Escape sequences are ASCII, so the bytes above 7Fh are the text's own.
  std::string input = Glyphs(bytes);
  // The literal is split because "\x1b7" would be read as one longer hexadecimal escape.
  ReplaceAll(input, "\x1b[s", "\x1b" "7");
  ReplaceAll(input, "\x1b[u", "\x1b" "8");
  // ANSI.SYS also homes the cursor when it clears the screen, while the standard sequence leaves
  // it in place, so the move is added.
  ReplaceAll(input, "\x1b[2J", "\x1b[2J\x1b[H");
  vterm_input_write(vt_, input.data(), input.size());
}

CallerCell CallerScreen::Cell(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{y - 1, x - 1}, &cell);
  CallerCell out;
  // A cell with nothing written in it reads as a blank.
  out.Ch = cell.chars[0] == 0 ? std::string(" ") : Utf8(cell.chars[0]);
  out.Fg = PcColour(cell.fg, 7);
  // Bold text in the default colour 7 becomes 15.
  if (cell.attrs.bold) out.Fg |= 8;
  out.Bg = PcColour(cell.bg, 0) & 7;
  out.Blink = cell.attrs.blink;
  return out;
}

char32_t CallerScreen::Glyph(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{y - 1, x - 1}, &cell);
  // Unlike Cell, this gives 0 for an empty cell, which tells it from a written blank.
  return cell.chars[0];
}

std::string CallerScreen::At(int x, int y, int n) const {
  std::string s;
  // Reading stops at the right edge and does not run on into the next row.
  for (int i = 0; i < n && x + i <= Cols; ++i) s += Cell(x + i, y).Ch;
  return s;
}

std::string CallerScreen::Row(int y) const {
  std::string s = At(1, y, Cols);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int CallerScreen::CursorX() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int CallerScreen::CursorY() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

}  // namespace doorkit::testing
