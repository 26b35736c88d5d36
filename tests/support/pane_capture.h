#pragma once
// A tmux pane's cells as `capture-pane -p -e` describes them: the glyph and
// the colours of every cell, one row per line of the capture.
#include <string>
#include <vector>

#include "support/screen_compare.h"

// A pane's cell as `capture-pane -e` describes it.
struct PaneCell {
  char32_t Glyph = U' ';
  int Fg = -1, Bg = -1;  // -1: the terminal's default
  bool Blink = false;
};
using PaneRow = std::vector<PaneCell>;

// Reads SGR sequences and UTF-8 text, one row per line.
std::vector<PaneRow> ParseEscapedCapture(const std::string& text);

// The pane's top 80 x 25 cells as a PC screen holds them: the code page 437
// character ('?' for a glyph it has none for) and the attribute, the
// terminal's colours read back as the PC's (its defaults as grey on black).
ScreenCells PcCellsOf(const std::vector<PaneRow>& rows);
