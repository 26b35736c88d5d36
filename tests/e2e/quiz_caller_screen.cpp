/*
 * Replays the bytes a door sent through a libvterm terminal of 25 rows by 80 columns and reads the
 * picture back cell by cell. The constructor does all the feeding, once AsTerminalInput has
 * rewritten the bytes; after that Cell reads one cell, At joins cells and Row trims what At
 * returns.
 */
#include "e2e/quiz_caller_screen.h"

#include <vterm.h>

#include "platform/cp437.h"

namespace {
// Encodes one code point by size, one to four bytes. For example 2591h takes the three-byte branch
// and gives E2h 96h 91h.
std::string Utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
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
  // The search goes on behind the inserted text, so a replacement that contains its own pattern,
  // as ESC[2J does here, is not found again and the loop ends.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

// Escape sequences are ASCII, so the bytes above 7Fh are the text's own:
// they become their code page 437 glyphs. ANSI.SYS saves and restores the
// cursor with ESC[s and ESC[u and homes it on ESC[2J; libvterm does not.
std::string AsTerminalInput(const std::string& received) {
  std::string out;
  for (unsigned char c : received) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : Cp437ToUtf8(c);
  ReplaceAll(out, "\x1b[s", "\x1b" "7");
  ReplaceAll(out, "\x1b[u", "\x1b" "8");
  ReplaceAll(out, "\x1b[2J", "\x1b[2J\x1b[H");
  return out;
}
}  // namespace

std::string Glyphs(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : Cp437ToUtf8(c);
  return out;
}

CallerScreen::CallerScreen(const std::string& received) : vt_(vterm_new(25, 80)) {
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen, 1);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
  std::string input = AsTerminalInput(received);
  vterm_input_write(vt_, input.data(), input.size());
}

CallerScreen::~CallerScreen() { vterm_free(vt_); }

CallerCell CallerScreen::Cell(int x, int y) const {
  VTermScreenCell cell{};
  // libvterm takes the row first and counts both from 0.
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{y - 1, x - 1}, &cell);
  CallerCell out;
  out.Ch = cell.chars[0] == 0 ? std::string(" ") : Utf8(cell.chars[0]);
  if (VTERM_COLOR_IS_INDEXED(&cell.fg)) out.Fg = cell.fg.indexed.idx;
  // Bold adds 8 only to a colour below 8, so one already bright is not raised twice.
  if (cell.attrs.bold && out.Fg < 8) out.Fg += 8;
  // ANSI numbers the colours red first, the PC blue first.
  constexpr int AnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low three bits are translated and the bright bit is kept: ANSI 9, bright red, becomes 4 +
  // 8 = 12.
  out.Fg = AnsiToPc[out.Fg & 7] | (out.Fg & 8);
  out.Blink = cell.attrs.blink;
  return out;
}

std::string CallerScreen::At(int x, int y, int n) const {
  std::string s;
  for (int i = 0; i < n && x + i <= 80; ++i) s += Cell(x + i, y).Ch;
  return s;
}

std::string CallerScreen::Row(int y) const {
  std::string s = At(1, y, 80);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
