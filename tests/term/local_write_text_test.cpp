// Text written a run at a time must leave the local screen and the
// interpreter exactly as the same bytes written one at a time do: cells,
// cursor, window, attributes, bells and a sequence left open.
#include <algorithm>

#include "term/local_emulation.h"
#include "term/terminal.h"
#include "term/term_test.h"

using namespace std::string_literals;

namespace {

struct Setting {
  const char* Name;
  int Left, Top, Right, Bottom;  // the window
  bool InsertMode;
  uint8_t Attr;
  // A cursor put where the window's own moves never put it, as a watched
  // node's screen is taken over (0: where the window puts it).
  uint8_t CurX = 0, CurY = 0;
};

struct Snapshot {
  LocalScreen Screen;
  EmulationState Emulation;
  uint8_t RemoteAttr;
};

void Expect(const Snapshot& want, const Snapshot& got, const std::string& what) {
  EXPECT_TRUE(want.Screen.Cells == got.Screen.Cells) << what << ": cells";
  EXPECT_EQ(want.Screen.CurX, got.Screen.CurX) << what;
  EXPECT_EQ(want.Screen.CurY, got.Screen.CurY) << what;
  EXPECT_EQ(want.Screen.WinLeft, got.Screen.WinLeft) << what;
  EXPECT_EQ(want.Screen.WinTop, got.Screen.WinTop) << what;
  EXPECT_EQ(want.Screen.WinRight, got.Screen.WinRight) << what;
  EXPECT_EQ(want.Screen.WinBottom, got.Screen.WinBottom) << what;
  EXPECT_EQ(want.Screen.LocalAttr, got.Screen.LocalAttr) << what;
  EXPECT_EQ(want.Screen.Bells, got.Screen.Bells) << what;
  EXPECT_EQ(want.Emulation.InSequence, got.Emulation.InSequence) << what;
  EXPECT_EQ(want.Emulation.ParamIndex, got.Emulation.ParamIndex) << what;
  EXPECT_TRUE(want.Emulation.Params == got.Emulation.Params) << what << ": parameters";
  EXPECT_EQ(want.RemoteAttr, got.RemoteAttr) << what;
}

class TextInRuns : public KitTest {
 protected:
  void Start(const Setting& s) {
    ResetScreen();
    Emulation = EmulationState{};
    Term.RemoteAttr = 0x07;
    // Something on every row, so that a scroll or a shift that moves the
    // wrong cells shows.
    for (int i = 0; i < ScreenCols * ScreenRows; ++i)
      Crt.Cells[static_cast<size_t>(i)] = Cell{static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(i % 128)};
    CrtWindow(s.Left, s.Top, s.Right, s.Bottom);
    if (s.CurX != 0) Crt.CurX = s.CurX;
    if (s.CurY != 0) Crt.CurY = s.CurY;
    Term.InsertMode = s.InsertMode;
    Crt.LocalAttr = s.Attr;
  }
  static Snapshot Take() { return Snapshot{Crt, Emulation, Term.RemoteAttr}; }

  Snapshot ByteByByte(const Setting& s, const std::string& bytes) {
    Start(s);
    for (unsigned char c : bytes) LocalWrite(c);
    return Take();
  }
  // In pieces of `piece` bytes, so that sequences and runs are cut at
  // every place in turn.
  Snapshot InRuns(const Setting& s, const std::string& bytes, size_t piece) {
    Start(s);
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t at = 0; at < bytes.size(); at += piece) LocalWriteText(d + at, std::min(piece, bytes.size() - at));
    return Take();
  }
};

std::string Repeated(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

std::string RunsOfEveryLength() {
  const std::string ends[] = {Esc("[0m"), "\r", "\n", "\b", "\a", Esc("[1;31m")};
  std::string r;
  for (size_t length = 0; length <= 17; ++length)
    for (size_t e = 0; e < std::size(ends); ++e) r += std::string(length, static_cast<char>('A' + e)) + ends[e];
  return r;
}

TEST_F(TextInRuns, LeavesEverythingAsByteByByteDoes) {
  const Setting settings[] = {
      {"whole screen", 1, 1, 80, 25, false, 0x07},
      {"status rows kept", 1, 1, 80, 23, false, 0x1E},
      {"narrow window", 11, 5, 30, 9, false, 0x4F},
      {"one column", 40, 3, 40, 6, false, 0x07},
      {"insert mode", 5, 2, 60, 20, true, 0x70},
      {"cursor right of the window", 11, 5, 30, 9, false, 0x07, 70, 7},
      {"cursor below the window", 11, 5, 30, 9, false, 0x07, 15, 20},
      {"cursor at the last cell", 1, 1, 80, 25, false, 0x07, 80, 25},
  };
  const std::string texts[] = {
      // Plain text that wraps at the window's edge and scrolls it.
      Repeated("The quiz door \xb0\xb1\xb2\xdb plain text with a few words ", 40),
      // Line ends, backspaces and bells among the text.
      Repeated("line\r\nback\b\bspace\a\r\n\n\rtab\tnul\x00" "end"s, 30),
      // Runs of every length up to twice the look of eight, each ended by
      // another of the codes that end one.
      RunsOfEveryLength(),
      // Colours, moves, erasing, inserted and deleted lines.
      Repeated(Esc("[1;33;44m") + "colour" + Esc("[0m") + " " + Esc("[10C") + "x" + Esc("[K") + Esc("[12;30H") +
                   "at" + Esc("[2A") + Esc("[3D") + Esc("[s") + "saved" + Esc("[u") + Esc("[2L") + Esc("[M") +
                   "\r\n",
               25),
      // A parameter past 255 ends its sequence: the rest is text.
      Esc("[300m") + "after" + Esc("[25;256H") + "more" + Esc("[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20m"),
      // A final without '[' uses the parameters left from before; an
      // escape inside a sequence starts it again.
      Esc("[5;7H") + "a" + Esc("A") + "b" + Esc("[3" + Esc("[2B")) + "c" + Esc("[2J") + "cleared",
      // More parameters than are kept, and a sequence left open at the end.
      Esc("[" + Repeated("1;", 120) + "32m") + "green" + Esc("[1;3"),
  };
  for (const Setting& s : settings) {
    for (size_t t = 0; t < std::size(texts); ++t) {
      const Snapshot want = ByteByByte(s, texts[t]);
      for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{128}, texts[t].size()}) {
        Expect(want, InRuns(s, texts[t], piece),
               std::string(s.Name) + ", text " + std::to_string(t) + ", pieces of " + std::to_string(piece));
      }
    }
  }
}

}  // namespace
