#include "session/session.h"
#include "term/local_emulation.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

class AnsiInterpreter : public KitTest {
 protected:
  void Show(const std::string& bytes) {
    for (unsigned char c : bytes) LocalWrite(c);
  }
};

TEST_F(AnsiInterpreter, PlainCharactersAreShownAndEscIsNot) {
  Show("ab");
  Show(Esc("[1;33m") + "c");
  EXPECT_EQ(ScreenRowText(1), "abc");
  EXPECT_EQ(ScreenCell(2, 0).Attr, 0x0E);
}

TEST_F(AnsiInterpreter, AttributeRules) {
  struct Case {
    uint8_t From, Remote;
    std::string Params;
    uint8_t To;
  };
  const Case cases[] = {
      {0x07, 0x07, "1;33", 0x0E},
      {0x1E, 0x1E, "0", 0x07},
      {0x1E, 0x1E, "", 0x07},  // no parameter counts as 0
      {0x07, 0x07, "1", 0x0F},
      {0x0F, 0x0F, "2", 0x07},
      {0x0F, 0x0F, "22", 0x07},
      {0x9E, 0x9E, "4", 0x11},   // foreground blue: intensity and blink off
      {0x07, 0x07, "5", 0x87},
      {0x9E, 0x9E, "7", 0x70},   // foreground black on grey
      {0x9E, 0x9E, "8", 0x00},
      {0x9E, 0x9E, "24", 0x17},  // foreground 7, background kept
      {0x8E, 0x3C, "25", 0x0C},  // the low four bits of RemoteAttr
      {0x9E, 0x9E, "27", 0x07},
      {0x8F, 0x8F, "31", 0x8C},  // ANSI red is PC 4; intensity and blink kept
      {0x07, 0x07, "44", 0x17},  // ANSI blue is PC 1
      {0x07, 0x07, "1;5;36;41", 0xCB},
      {0x07, 0x07, "3;9;38;48;100", 0x07},  // ignored values
      {0x07, 0x07, "1;;33", 0x06},          // an empty parameter is 0, a reset
  };
  for (const auto& c : cases) {
    Crt.LocalAttr = c.From;
    Term.RemoteAttr = c.Remote;
    Show(Esc("[" + c.Params + "m"));
    EXPECT_EQ(Crt.LocalAttr, c.To) << c.Params << " from " << std::hex << int(c.From);
    EXPECT_EQ(Term.RemoteAttr, c.To);
  }
}

TEST_F(AnsiInterpreter, CursorMoves) {
  struct Case {
    std::pair<int, int> From;
    std::string Seq;
    std::pair<int, int> To;
  };
  const Case cases[] = {
      {{10, 3}, "[5A", {10, 3}},   // would go above row 1: nothing
      {{10, 8}, "[5A", {10, 3}},
      {{10, 8}, "[A", {10, 7}},
      {{10, 8}, "[0A", {10, 8}},
      {{10, 8}, "[3B", {10, 11}},
      {{10, 24}, "[3B", {10, 24}},  // past the bottom of the window: ignored
      {{10, 8}, "[4C", {14, 8}},
      {{78, 8}, "[4C", {78, 8}},
      {{10, 8}, "[9D", {1, 8}},
      {{10, 8}, "[10D", {10, 8}},
      {{10, 8}, "[255A", {10, 9}},  // a signed count: -1 rows up is one down
      {{10, 8}, "[12;40H", {40, 12}},
      {{10, 8}, "[12;40f", {40, 12}},
      {{10, 8}, "[H", {1, 1}},
      {{10, 8}, "[0;0H", {1, 1}},
      {{10, 8}, "[;5H", {5, 1}},
      {{10, 8}, "[7H", {1, 7}},
      {{10, 8}, "[26;1H", {10, 8}},  // outside the window: ignored
  };
  for (const auto& c : cases) {
    CrtGotoXY(c.From.first, c.From.second);
    Show(Esc(c.Seq));
    EXPECT_EQ(Cursor(), c.To) << c.Seq;
  }
}

TEST_F(AnsiInterpreter, ParameterThatWouldPass255EndsTheSequenceAtThatDigit) {
  struct Case {
    std::string Seq;
    int CursorX;  // from column 40
    bool FinalShown;
  };
  const Case cases[] = {
      {"[300C", 41, true},  // the third digit ends it; C is then a character
      {"[256C", 41, true},
      {"[255C", 39, false},  // fits, and as a signed count is one to the left
      {"[250C", 34, false},
      {"[25C", 65, false},
  };
  for (const auto& c : cases) {
    CrtGotoXY(40, 5);
    ScreenCell(39, 4).Ch = ' ';
    Show(Esc(c.Seq));
    EXPECT_EQ(CrtWhereX(), c.CursorX) << c.Seq;
    EXPECT_EQ(ScreenCell(39, 4).Ch == 'C', c.FinalShown) << c.Seq;
    EXPECT_FALSE(Emulation.InSequence);
  }
}

TEST_F(AnsiInterpreter, SaveAndRestoreCursor) {
  CrtGotoXY(20, 7);
  Show(Esc("[s"));
  CrtGotoXY(1, 1);
  Show(Esc("[u"));
  EXPECT_EQ(Cursor(), std::make_pair(20, 7));
}

TEST_F(AnsiInterpreter, RestoreWithNothingSavedStaysPut) {
  CrtGotoXY(20, 7);
  Show(Esc("[u"));
  EXPECT_EQ(Cursor(), std::make_pair(20, 7));
}

TEST_F(AnsiInterpreter, ClearsAndLines) {
  for (int y = 1; y <= 5; ++y) {
    CrtGotoXY(1, y);
    Show(std::string(1, static_cast<char>('a' + y - 1)) + "xxxx");
  }
  CrtGotoXY(3, 1);
  Show(Esc("[K"));
  EXPECT_EQ(ScreenRowText(1), "ax");
  CrtGotoXY(1, 2);
  Show(Esc("[L"));  // one line inserted at row 2
  EXPECT_EQ(ScreenRowText(2), "");
  EXPECT_EQ(ScreenRowText(3), "bxxxx");
  Show(Esc("[2M"));
  EXPECT_EQ(ScreenRowText(2), "cxxxx");
  Show(Esc("[0L"));  // an explicit 0 inserts none
  EXPECT_EQ(ScreenRowText(2), "cxxxx");
  Show(Esc("[J"));  // without 2: nothing
  EXPECT_EQ(ScreenRowText(1), "ax");
  Show(Esc("[2J"));
  EXPECT_EQ(ScreenRowText(1), "");
  EXPECT_EQ(ScreenRowText(2), "");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(AnsiInterpreter, UnknownFinalsEndTheSequenceAndAreNotShown) {
  Show(Esc("[6n") + Esc("[1@") + "ok");
  EXPECT_EQ(ScreenRowText(1), "ok");
  // "?" is a final too, so what a private-mode sequence carries after it shows.
  Show(Esc("[?7h"));
  EXPECT_EQ(ScreenRowText(1), "ok7h");
}

TEST_F(AnsiInterpreter, SequenceSplitOverCallsIsCarriedOut) {
  Show("\033[");
  Show("1;");
  Show("3");
  Show("4m");
  EXPECT_EQ(Crt.LocalAttr, 0x09);
}

TEST_F(AnsiInterpreter, MoreThanAHundredParametersStayInsideTheArray) {
  std::string seq = "[";
  for (int i = 0; i < 300; ++i) seq += "1;";
  seq += "31m";
  Show(Esc(seq));
  EXPECT_EQ(Crt.LocalAttr, 0x0F);  // parameters past the hundredth are dropped
}

}  // namespace
