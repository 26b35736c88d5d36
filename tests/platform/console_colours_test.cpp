// PC attributes as curses colours, for each kind of terminal.
#include <curses.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/console/console_colours.h"

namespace {

// Colours and pairs both count: 16 colours with 256 pairs give Sixteen, but with only 64 pairs
// they fall back to Eight. With 8 colours, 256 pairs give EightPairs, 64 give Eight and 32 give
// Mono.
TEST(ConsoleColours, ModeFollowsWhatTheTerminalCanShow) {
  struct Case {
    TerminalColours T;
    ColourMode Want;
  } cases[] = {
      {{false, 0, 0}, ColourMode::Mono},           {{true, 256, 65536}, ColourMode::Sixteen},
      {{true, 16, 256}, ColourMode::Sixteen},      {{true, 16, 64}, ColourMode::Eight},
      {{true, 8, 64}, ColourMode::Eight},          {{true, 8, 256}, ColourMode::EightPairs},
      {{true, 8, 32}, ColourMode::Mono},           {{true, 2, 256}, ColourMode::Mono},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseColourMode(c.T), c.Want) << c.T.Colours << " colours, " << c.T.Pairs << " pairs";
}

// The low three bits of an attribute are the foreground, bit 3 its intensity, bits 4-6 the
// background and bit 7 blink. The PC and curses number red and blue the other way round, so 0x4E,
// background 4 and foreground 6 plus intensity, must come out as COLOR_RED and COLOR_YELLOW + 8.
TEST(ConsoleColours, SixteenColoursUseTheBrightHalfForIntensity) {
  struct Case {
    uint8_t Attr;
    int Fg, Bg;
    unsigned long Attrs;
  } cases[] = {
      {0x07, COLOR_WHITE, COLOR_BLACK, 0},         // light grey on black
      {0x0F, COLOR_WHITE + 8, COLOR_BLACK, 0},     // white
      {0x1F, COLOR_WHITE + 8, COLOR_BLUE, 0},      // white on blue
      {0x0C, COLOR_RED + 8, COLOR_BLACK, 0},       // light red
      {0x8C, COLOR_RED + 8, COLOR_BLACK, A_BLINK}, // blinking light red
      {0x4E, COLOR_YELLOW + 8, COLOR_RED, 0},      // yellow on red
      {0x06, COLOR_YELLOW, COLOR_BLACK, 0},        // brown
      {0x30, COLOR_BLACK, COLOR_CYAN, 0},
      {0x71, COLOR_BLUE, COLOR_WHITE, 0},
  };
  for (const Case& c : cases) {
    const CellStyle s = StyleFor(c.Attr, ColourMode::Sixteen);
    EXPECT_EQ(s.Fg, c.Fg) << int(c.Attr);
    EXPECT_EQ(s.Bg, c.Bg) << int(c.Attr);
    EXPECT_EQ(s.Attrs, c.Attrs) << int(c.Attr);
  }
}

TEST(ConsoleColours, EightColoursMakeIntensityBold) {
  // 0x9E is blink, blue background, intensity and colour 6; with no bright half, intensity can
  // only show as A_BOLD.
  const CellStyle s = StyleFor(0x9E, ColourMode::EightPairs);
  EXPECT_EQ(s.Fg, COLOR_YELLOW);
  EXPECT_EQ(s.Bg, COLOR_BLUE);
  EXPECT_EQ(s.Attrs, A_BOLD | A_BLINK);
  const CellStyle mono = StyleFor(0x9E, ColourMode::Mono);
  EXPECT_EQ(mono.Attrs, A_BOLD | A_BLINK | A_REVERSE);
  EXPECT_EQ(mono.Pair, 0);
  EXPECT_EQ(StyleFor(0x07, ColourMode::Mono).Attrs, 0u);
}

// Every attribute must land on a pair that was set up with its colours,
// and no two colour combinations may share a pair.
TEST(ConsoleColours, EveryAttributeHasItsOwnPreparedPair) {
  for (ColourMode mode : {ColourMode::Sixteen, ColourMode::EightPairs, ColourMode::Eight}) {
    std::map<int, std::pair<int, int>> prepared;
    for (const ColourPair& p : ColourPairsFor(mode)) {
      EXPECT_TRUE(prepared.emplace(p.Pair, std::make_pair(p.Fg, p.Bg)).second) << "pair set twice";
      EXPECT_GT(p.Pair, 0) << "pair 0 cannot be set";
    }
    // Pair numbers must stay below this. Sixteen foregrounds on eight backgrounds make 128 pairs,
    // numbered from 1, hence 129; eight on eight make 64, hence 65. Eight has only 1-63 to set for
    // its 64 combinations, so one is left to pair 0.
    const int limit = mode == ColourMode::Sixteen ? 129 : mode == ColourMode::EightPairs ? 65 : 64;
    std::map<int, std::pair<int, int>> used;
    // An int, since a uint8_t would wrap at 255 and the loop would never end.
    for (int a = 0; a < 256; ++a) {
      const CellStyle s = StyleFor(static_cast<uint8_t>(a), mode);
      EXPECT_LT(s.Pair, limit);
      // emplace keeps an entry already there, so each later attribute is compared with the first
      // colours seen on its pair. Sharing is fine when the colours agree, as with 0x0C and 0x8C,
      // which differ only in blink.
      auto [it, fresh] = used.emplace(s.Pair, std::make_pair(s.Fg, s.Bg));
      EXPECT_EQ(it->second, std::make_pair(s.Fg, s.Bg)) << "two colour combinations on pair " << s.Pair;
      if (s.Pair == 0) {
        // Only where pairs are short, and then for light grey on black.
        EXPECT_EQ(mode, ColourMode::Eight);
        EXPECT_EQ(std::make_pair(s.Fg, s.Bg), std::make_pair(int(COLOR_WHITE), int(COLOR_BLACK)));
      } else {
        // Must come before the lookup below, where operator[] would add an empty entry for a
        // missing pair.
        ASSERT_TRUE(prepared.count(s.Pair)) << "attribute " << a << " uses an unprepared pair";
        EXPECT_EQ(prepared[s.Pair], std::make_pair(s.Fg, s.Bg)) << "attribute " << a;
      }
    }
  }
  EXPECT_TRUE(ColourPairsFor(ColourMode::Mono).empty());
}

}  // namespace
