#include "platform/console/console_screen.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/console/console_capability.h"
#include "platform/pc/cp437.h"
#include "platform/base/reset_registry.h"
#include "platform/pc/screen.h"

// term.h names every capability as a macro; it comes last.
#include <term.h>

namespace doorkit::internal {

namespace {

// The last screen row and, per row, the last cell that shows anything: a
// glyph, or a background colour.
bool CellShows(const Cell& c) {
  const bool blank = c.Ch == ' ' || c.Ch == 0 || c.Ch == 255;
  return !blank || (c.Attr & 0x70) != 0;
}
int RowLength(int row) {
  int end = ScreenCols;
  while (end > 0 && !CellShows(Crt.Cells[static_cast<size_t>(row) * ScreenCols + end - 1])) --end;
  return end;
}

// How much of the 80 x 25 screen the terminal shows. A smaller terminal
// shows the top rows that fit and a note on the size; the two status rows
// at the bottom, which the sysop works from, stay in view at the bottom of
// the terminal below the note whenever they show anything.
constexpr int StatusRows = 2;
struct Layout {
  int TopRows = ScreenRows;  // PC rows 0.. shown from the terminal's top
  int Cols = ScreenCols;
  int NoteRow = -1;          // the terminal row of the note, or none
  int KeptRows = 0;          // status rows on the terminal's last rows
  bool operator==(const Layout&) const = default;
};

bool StatusRowsShow() {
  for (int row = ScreenRows - StatusRows; row < ScreenRows; ++row)
    if (RowLength(row) > 0) return true;
  return false;
}

Layout LayoutFor(int height, int width) {
  Layout l;
  if (height >= ScreenRows && width >= ScreenCols) return l;
  l.Cols = std::clamp(width, 0, ScreenCols);
  if (height > ScreenRows) {  // only too narrow: every row, the note below
    l.NoteRow = height - 1;
    return l;
  }
  l.KeptRows = StatusRowsShow() ? std::clamp(height, 0, StatusRows) : 0;
  const int noteRows = height > l.KeptRows ? 1 : 0;
  l.TopRows = std::clamp(height - l.KeptRows - noteRows, 0, ScreenRows - l.KeptRows);
  if (noteRows) l.NoteRow = l.TopRows;
  return l;
}

// The terminal row a PC row is shown on, or -1 when it is not shown.
int TerminalRow(const Layout& l, int row) {
  if (row < l.TopRows) return row;
  if (l.KeptRows > 0 && row >= ScreenRows - StatusRows) {
    const int at = LINES - (ScreenRows - row);
    return at >= 0 ? at : -1;
  }
  return -1;
}

// "rows 22-23", "row 23", or "" when the range is empty (1-based, inclusive).
std::string Range(const char* one, const char* many, int first, int last) {
  if (first > last) return "";
  if (first == last) return std::string(one) + " " + std::to_string(first);
  return std::string(many) + " " + std::to_string(first) + "-" + std::to_string(last);
}

// The note on a terminal smaller than the screen says what of the door's
// screen it does not show, so that the sysop knows what to look for
// elsewhere (or to make the terminal larger).
std::string NoteText(const Layout& l) {
  const std::string rows = Range("row", "rows", l.TopRows + 1, ScreenRows - l.KeptRows);
  const std::string cols = Range("column", "columns", l.Cols + 1, ScreenCols);
  const std::string lost = rows.empty() ? cols : cols.empty() ? rows : rows + " and " + cols;
  return "Terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) + ", not " + std::to_string(ScreenCols) +
         "x" + std::to_string(ScreenRows) + ": " + lost + " hidden";
}

struct PainterState {
  ColourMode Mode = ColourMode::Mono;
  std::array<Cell, ScreenCols * ScreenRows> Drawn{};
  bool Invalid = true;
  uint64_t Version = 0;
  int CurX = 0, CurY = 0;
  uint32_t Bells = 0;
  int Lines = 0, Cols = 0;
  int CursorVisibility = -1;
  Layout Shown;
  // The program's own rows as last drawn: a change to any of them draws
  // everything again, so a row the footer gave back shows no trace of it.
  std::string FooterShown, PrefixShown;
  int FooterRowShown = -1;
};
PainterState Painter;
// Kept across PainterReset: they are the program's, not the screen's.
std::string footer;
bool footerCovers = false;
std::string notePrefix;

// The footer's terminal row, or -1 when it has none. Below the screen when
// the terminal has a row to spare; otherwise, while it covers, over the
// size note when there is one (a row of the program's own), else over the
// screen's last row.
int FooterRow(const Layout& l) {
  if (footer.empty()) return -1;
  if (LINES > ScreenRows && l.NoteRow != ScreenRows) return ScreenRows;
  if (!footerCovers || LINES <= 0) return -1;
  return l.NoteRow >= 0 ? l.NoteRow : LINES - 1;
}

void DrawFooter(int at) {
  attr_set(A_REVERSE, 0, nullptr);
  mvaddnstr(at, 0, footer.c_str(), COLS);
  for (int col = static_cast<int>(footer.size()); col < COLS; ++col) addch(' ');
  attr_set(A_NORMAL, 0, nullptr);
}

void DrawCell(int row, int col, const Cell& c) {
  const CellStyle style = StyleFor(c.Attr, Painter.Mode);
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(c.Ch)), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, static_cast<attr_t>(style.Attrs), static_cast<short>(style.Pair), nullptr);
  mvadd_wch(row, col, &cc);
}

// The program's prefix goes first: on a narrow terminal the note's end is
// what is cut.
void DrawNote(int at, const Layout& l) {
  const std::string note = " " + (notePrefix.empty() ? "" : notePrefix + " - ") + NoteText(l) + " ";
  attr_set(A_REVERSE, 0, nullptr);
  mvaddnstr(at, 0, note.c_str(), COLS);
  attr_set(A_NORMAL, 0, nullptr);
  clrtoeol();
}

void SetCursorVisibility(int v) {
  if (v == Painter.CursorVisibility) return;
  curs_set(v);
  Painter.CursorVisibility = v;
}

int LastShownRow() {
  for (int row = ScreenRows - 1; row >= 0; --row)
    if (RowLength(row) > 0) return row;
  return -1;
}

void Append(std::string& out, const char* cap) { out += CapabilityText(cap); }

std::string StyleSequence(const CellStyle& s) {
  std::string out;
  Append(out, exit_attribute_mode);
  if (s.Attrs & A_BOLD) Append(out, enter_bold_mode);
  if (s.Attrs & A_BLINK) Append(out, enter_blink_mode);
  if (s.Attrs & A_REVERSE) Append(out, enter_reverse_mode);
  if (s.Fg >= 0 && set_a_foreground) Append(out, tiparm(set_a_foreground, s.Fg));
  if (s.Bg >= 0 && set_a_background) Append(out, tiparm(set_a_background, s.Bg));
  return out;
}

}  // namespace

void PainterReset(ColourMode mode) {
  Painter = PainterState{};
  Painter.Mode = mode;
  Painter.Bells = Crt.Bells;  // bells rung before the console started are past
}

void PainterInvalidate() { Painter.Invalid = true; }

void PainterSetFooter(const std::string& text, bool coverLastRow) {
  footer = text;
  footerCovers = coverLastRow;
}

void PainterSetNotePrefix(const std::string& text) { notePrefix = text; }

bool PainterDraw() {
  const Layout layout = LayoutFor(LINES, COLS);
  const bool sizeChanged = Painter.Lines != LINES || Painter.Cols != COLS || !(layout == Painter.Shown);
  const int footerRow = FooterRow(layout);
  const bool ownRowsChanged = Painter.FooterShown != footer || Painter.FooterRowShown != footerRow || Painter.PrefixShown != notePrefix;
  const bool all = Painter.Invalid || sizeChanged || ownRowsChanged;
  const bool ring = Crt.Bells > Painter.Bells;
  Painter.Bells = Crt.Bells;
  if (!all && !ring && Painter.Version == Crt.Version && Painter.CurX == Crt.CurX && Painter.CurY == Crt.CurY) return false;
  if (all) erase();
  for (int row = 0; row < ScreenRows; ++row) {
    const int at = TerminalRow(layout, row);
    if (at < 0 || at == footerRow) continue;
    for (int col = 0; col < layout.Cols; ++col) {
      const size_t i = static_cast<size_t>(row) * ScreenCols + col;
      const Cell& c = Crt.Cells[i];
      if (!all && c == Painter.Drawn[i]) continue;
      DrawCell(at, col, c);
      Painter.Drawn[i] = c;
    }
  }
  if (all && layout.NoteRow >= 0 && layout.NoteRow != footerRow) DrawNote(layout.NoteRow, layout);
  if (all && footerRow >= 0) DrawFooter(footerRow);
  const int cx = Crt.CurX - 1, cy = Crt.CurY - 1;
  const int cursorRow = cy >= 0 && cy < ScreenRows ? TerminalRow(layout, cy) : -1;
  if (cursorRow >= 0 && cx >= 0 && cx < layout.Cols) {
    move(cursorRow, cx);
    SetCursorVisibility(1);
  } else {
    SetCursorVisibility(0);
  }
  if (ring) beep();
  wnoutrefresh(stdscr);
  doupdate();
  Painter.Invalid = false;
  Painter.Lines = LINES;
  Painter.Cols = COLS;
  Painter.Shown = layout;
  Painter.FooterShown = footer;
  Painter.FooterRowShown = footerRow;
  Painter.PrefixShown = notePrefix;
  Painter.Version = Crt.Version;
  Painter.CurX = Crt.CurX;
  Painter.CurY = Crt.CurY;
  return true;
}

[[maybe_unused]] const bool PainterFooterResets = RegisterReset([] {
  footer.clear();
  footerCovers = false;
  notePrefix.clear();
});

std::string PainterExitText() {
  std::string out;
  const int last = LastShownRow();
  const bool alternate = exit_ca_mode && exit_ca_mode != reinterpret_cast<const char*>(-1) && *exit_ca_mode;
  if (!alternate) {
    // endwin leaves the cursor on the bottom line: put it below the screen
    // instead, or start a new line when the screen fills the terminal.
    const int below = last + 1;
    if (below < LINES && cursor_address) {
      Append(out, tiparm(cursor_address, below, 0));
    } else {
      out += "\r\n";
    }
    return out;
  }
  // The terminal has gone back to its normal screen: write the last screen
  // there, as far as it shows anything.
  const bool wrapsAtOnce = auto_right_margin && !eat_newline_glitch;
  for (int row = 0; row <= last; ++row) {
    const int length = std::min(RowLength(row), COLS);
    std::string style;
    for (int col = 0; col < length; ++col) {
      const Cell& c = Crt.Cells[static_cast<size_t>(row) * ScreenCols + col];
      std::string next = StyleSequence(StyleFor(c.Attr, Painter.Mode));
      if (next != style) {
        out += next;
        style = next;
      }
      out += Cp437ToUtf8(c.Ch);
    }
    Append(out, exit_attribute_mode);
    if (!(wrapsAtOnce && length == COLS)) out += "\r\n";
  }
  return out;
}

}  // namespace doorkit::internal
