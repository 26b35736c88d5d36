#include "platform/console/console_colours.h"

#include <curses.h>

namespace doorkit::internal {

namespace {

// PC colour numbers (blue is 1, red 4) against curses' (red is 1, blue 4).
constexpr int PcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair 0 cannot be changed and stands for the terminal's own colours;
// where pairs are short, light grey on black is given to it (xor 7).
int PairOf(int fg, int bg, ColourMode mode) {
  switch (mode) {
    case ColourMode::Sixteen:
      return 1 + bg * 16 + fg;
    case ColourMode::EightPairs:
      return 1 + bg * 8 + fg;
    case ColourMode::Eight:
      return bg * 8 + (fg ^ 7);
    case ColourMode::Mono:
      break;
  }
  return 0;
}

}  // namespace

ColourMode ChooseColourMode(const TerminalColours& t) {
  if (!t.HasColours || t.Colours < 8) return ColourMode::Mono;
  if (t.Colours >= 16 && t.Pairs >= 129) return ColourMode::Sixteen;
  if (t.Pairs >= 65) return ColourMode::EightPairs;
  if (t.Pairs >= 64) return ColourMode::Eight;
  return ColourMode::Mono;
}

std::vector<ColourPair> ColourPairsFor(ColourMode mode) {
  std::vector<ColourPair> pairs;
  const int fgCount = mode == ColourMode::Sixteen ? 16 : 8;
  if (mode == ColourMode::Mono) return pairs;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < fgCount; ++fg) {
      const int pair = PairOf(fg, bg, mode);
      if (pair != 0) pairs.push_back({pair, fg, bg});
    }
  return pairs;
}

CellStyle StyleFor(uint8_t attr, ColourMode mode) {
  const int fgPc = attr & 7;
  const bool bright = attr & 8;
  const int bgPc = (attr >> 4) & 7;
  CellStyle s;
  if (attr & 0x80) s.Attrs |= A_BLINK;
  if (mode == ColourMode::Mono) {
    if (bright) s.Attrs |= A_BOLD;
    if (bgPc != 0) s.Attrs |= A_REVERSE;
    return s;
  }
  s.Bg = PcToCurses[bgPc];
  if (mode == ColourMode::Sixteen) {
    s.Fg = PcToCurses[fgPc] + (bright ? 8 : 0);
  } else {
    s.Fg = PcToCurses[fgPc];
    if (bright) s.Attrs |= A_BOLD;
  }
  s.Pair = PairOf(s.Fg, s.Bg, mode);
  return s;
}

}  // namespace doorkit::internal
