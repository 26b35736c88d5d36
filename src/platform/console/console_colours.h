#pragma once
// PC attributes (bits 0-3 foreground with bit 3 as intensity, bits 4-6
// background, bit 7 blink) as curses colour pairs and video attributes,
// chosen once for what the terminal can show.
#include <cstdint>
#include <vector>

namespace doorkit::internal {

enum class ColourMode {
  Mono,        // no colours: intensity is bold, a background is reverse
  Eight,       // eight colours; intensity is bold; pair 0 is used as well
  EightPairs,  // eight colours in pairs 1-64
  Sixteen,     // sixteen colours (8-15 bright) in pairs 1-128
};

// What the terminal reports: has_colors(), COLORS, COLOR_PAIRS.
struct TerminalColours {
  bool HasColours = false;
  int Colours = 0;
  int Pairs = 0;
};

ColourMode ChooseColourMode(const TerminalColours& terminal);

struct ColourPair {
  int Pair;
  int Fg, Bg;  // curses colour numbers
};
// The pairs to set up with init_pair for a mode.
std::vector<ColourPair> ColourPairsFor(ColourMode mode);

// How one attribute is shown: curses attributes and pair, and the curses
// colour numbers (-1 when the mode has none) for writing it without curses.
struct CellStyle {
  unsigned long Attrs = 0;  // attr_t: A_BOLD, A_BLINK, A_REVERSE
  int Pair = 0;
  int Fg = -1, Bg = -1;
  bool operator==(const CellStyle&) const = default;
};
CellStyle StyleFor(uint8_t attr, ColourMode mode);

}  // namespace doorkit::internal
