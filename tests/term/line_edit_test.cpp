// The line editor's decisions, key by key, on a simulated screen row: after
// every key the drawn field must show the text padded with the fill, with
// the cursor at the editing position and nothing drawn outside the field.
#include <gtest/gtest.h>

#include <vector>

#include "term/line_edit.h"

namespace {

// A keystroke as EditKey takes it: a character, or a scan code when Extended is set. The flag
// keeps equal numbers apart, since 0x4B is Left when extended and the letter K otherwise.
struct Key {
  uint8_t Code;
  bool Extended = false;
};
Key Ch(char c) { return {static_cast<uint8_t>(c)}; }
Key Xk(uint8_t scan) { return {scan, true}; }

const Key Home = Xk(0x47), End = Xk(0x4F), Left = Xk(0x4B), Right = Xk(0x4D), Up = Xk(0x48), Down = Xk(0x50),
          ShiftTab = Xk(0x0F), Ins = Xk(0x52), Del = Xk(0x53), WordLeft = Xk(0x73), WordRight = Xk(0x74),
          F1 = Xk(0x3B), CtrlY = Ch(25), CtrlV = Ch(22), Bs = Ch(8), Enter = Ch(13);

// Blank cells stay on both sides of the field, so that drawing outside it shows. A field must end
// before column 80, as CheckDrawn also reads the cell after it.
constexpr int FieldCol = 10;

// The row the editor draws on, as the local screen and the caller see it.
struct Row {
  std::string Cells = std::string(80, ' ');
  int Cursor = FieldCol;
  int Bells = 0;
  // Plays the echoes in order, each starting where the last one left the cursor. Character 8 only
  // steps back and erases nothing, so the editor has to overwrite what it removes. A cursor that
  // has left the row makes at() throw at the next drawn character.
  void Apply(const EditEchoes& echoes, char fill) {
    for (const EditEcho& e : echoes) {
      switch (e.What) {
        case EditEcho::Kind::Text:
          for (char c : e.Chars) {
            if (c == 8)
              --Cursor;
            else if (c == 7)
              ++Bells;
            else
              Cells.at(static_cast<size_t>(Cursor++)) = c;
          }
          break;
        case EditEcho::Kind::Fill:
          for (int i = 0; i < e.Count; ++i) Cells.at(static_cast<size_t>(Cursor++)) = fill;
          break;
        case EditEcho::Kind::Move:
          // Count is relative and signed; a negative one moves left.
          Cursor += e.Count;
          break;
      }
    }
  }
};

// Runs the editor and the simulated row side by side. Each key's echoes are applied and checked
// before the next key, so a drawing error shows at the key that caused it. Codes keeps one return
// value per key, in order.
struct Editing {
  LineEdit Edit;
  Row Screen;
  std::vector<int> Codes;

  Editing(const std::string& text, uint8_t max, CharSet accepted = CharRange(32, 126),
          CharSet exits = CharsOf("\r"), LineInputSettings settings = {}, bool backquoteCodes = true) {
    EditEchoes echo;
    Edit = StartLineEdit(text, max, accepted, exits, '.', settings, backquoteCodes, echo);
    // The fill given here must be the one passed to StartLineEdit, since a Fill echo carries only
    // a count.
    Screen.Apply(echo, '.');
    CheckDrawn();
  }
  void Type(std::initializer_list<Key> keys) {
    for (Key k : keys) {
      EditEchoes echo;
      Codes.push_back(EditKey(Edit, k.Code, k.Extended, echo));
      Screen.Apply(echo, '.');
      CheckDrawn();
    }
  }
  void Type(const std::string& chars) {
    for (char c : chars) Type({Ch(c)});
  }
  void CheckDrawn() {
    const size_t max = Edit.MaxLength;
    // The assertion has to come first: with a text longer than the field, max - size() below would
    // wrap round to a huge length.
    ASSERT_LE(Edit.Text.size(), max);
    EXPECT_EQ(Screen.Cells.substr(FieldCol, max), Edit.Text + std::string(max - Edit.Text.size(), '.'));
    EXPECT_EQ(Screen.Cursor, FieldCol + Edit.Pos);
    EXPECT_EQ(Screen.Cells[FieldCol - 1], ' ');
    EXPECT_EQ(Screen.Cells[FieldCol + max], ' ') << "drawn past the field";
  }
  std::string Field() const { return Screen.Cells.substr(FieldCol, Edit.MaxLength); }
};

TEST(LineEdit, StartsWithTheTextAndFillAndTheCursorAfterTheText) {
  Editing s("ABC", 5);
  EXPECT_EQ(s.Field(), "ABC..");
  EXPECT_EQ(s.Edit.Pos, 3);
}

TEST(LineEdit, FirstAcceptedKeyReplacesTheInitialText) {
  Editing s("ABC", 5);
  s.Type("x");
  EXPECT_EQ(s.Field(), "x....");
  EXPECT_EQ(s.Edit.Text, "x");
}

TEST(LineEdit, AnyOtherFirstKeyKeepsTheInitialText) {
  Editing s("ABC", 5);
  // Left moves from 3 to 2 and uses up the first key, so x goes in between B and C.
  s.Type({Left, Ch('x')});
  EXPECT_EQ(s.Edit.Text, "ABxC");
  Editing t("ABC", 5);
  t.Type({Ch('\x01'), Ch('y')});  // refused, yet it was the first key
  EXPECT_EQ(t.Edit.Text, "ABCy");
  EXPECT_EQ(t.Screen.Bells, 1);
}

// The clearing comes before the test for a full field, so z is entered although all five places
// were taken.
TEST(LineEdit, ClearingWorksOnAFullField) {
  Editing s("ABCDE", 5);
  s.Type("z");
  EXPECT_EQ(s.Edit.Text, "z");
}

TEST(LineEdit, InsertModeRefusesAKeyWhenTheFieldIsFull) {
  Editing s("ABCDE", 5);
  // Home comes first so that z does not clear the text. The refused key still returns its own
  // code; only the bell tells the refusal.
  s.Type({Home, Ch('z')});
  EXPECT_EQ(s.Edit.Text, "ABCDE");
  EXPECT_EQ(s.Screen.Bells, 1);
  EXPECT_EQ(s.Codes.back(), 'z');
}

TEST(LineEdit, OverwriteModeReplacesUnderTheCursorButNotAtTheEnd) {
  Editing s("ABCDE", 5);
  s.Type({CtrlV, Home, Right, Ch('z')});
  EXPECT_EQ(s.Edit.Text, "AzCDE");
  EXPECT_EQ(s.Screen.Bells, 0);
  // At position 5 there is no character to replace and no place to append, so q is refused.
  s.Type({End, Ch('q')});
  EXPECT_EQ(s.Edit.Text, "AzCDE");
  EXPECT_EQ(s.Screen.Bells, 1);
}

TEST(LineEdit, OverwriteAtTheEndOfAShortTextAppends) {
  Editing s("AB", 5);
  s.Type({Ins, Ch('c'), Home, Ch('x')});
  EXPECT_EQ(s.Edit.Text, "xBc");
}

// The key that fills the field returns 6 in place of its own code, which lets a caller end the
// input there by making 6 an exit. The next key, d, is refused but returns itself.
TEST(LineEdit, TheLastFreePlaceGivesCodeSixThenTheBell) {
  Editing s("", 3);
  s.Type("abcd");
  EXPECT_EQ(s.Codes, (std::vector<int>{'a', 'b', 6, 'd'}));
  EXPECT_EQ(s.Edit.Text, "abc");
  EXPECT_EQ(s.Screen.Bells, 1);
}

TEST(LineEdit, InsertingInTheMiddleShiftsTheRest) {
  Editing s("", 6);
  s.Type("hlo");
  // Two moves left from 3 give 1; e makes "helo" and l makes "hello", with the cursor after it at
  // 3.
  s.Type({Left, Left, Ch('e'), Ch('l')});
  EXPECT_EQ(s.Edit.Text, "hello");
  EXPECT_EQ(s.Edit.Pos, 3);
}

TEST(LineEdit, EdgesGiveTheirCodes) {
  Editing s("ab", 5);
  s.Type({Right, Home, Left, Bs, Up, Down, ShiftTab, F1, End, Ins, Del});
  // Right gives 5 at the end of the text, though three places are still free. Left and backspace
  // at the start give 4 and 8, and keys with nothing to report give 0.
  EXPECT_EQ(s.Codes, (std::vector<int>{5, 0, 4, 8, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(s.Edit.Text, "ab");
  EXPECT_EQ(s.Screen.Bells, 0);
}

TEST(LineEdit, BackspaceDeletesLeftOfTheCursor) {
  Editing s("abcd", 6);
  s.Type({Left, Bs});
  EXPECT_EQ(s.Edit.Text, "abd");
  EXPECT_EQ(s.Field(), "abd...");
  EXPECT_EQ(s.Edit.Pos, 2);
  s.Type({Home, Bs});
  EXPECT_EQ(s.Edit.Text, "abd");
}

TEST(LineEdit, DelDeletesUnderTheCursorAndAtTheEndOnlyRedraws) {
  Editing s("abcd", 6);
  s.Type({Home, Del});
  EXPECT_EQ(s.Edit.Text, "bcd");
  EXPECT_EQ(s.Edit.Pos, 0);
  s.Type({End, Del});
  EXPECT_EQ(s.Edit.Text, "bcd");
}

// The cursor stands at position 5, one cell past the field, so even a single fill character drawn
// there would be outside.
TEST(LineEdit, DelAfterTheLastPlaceOfAFullFieldDrawsNothingOutside) {
  Editing s("abcde", 5);
  s.Type({End, Del});
  EXPECT_EQ(s.Edit.Text, "abcde");
}

TEST(LineEdit, CtrlYErasesFromAnyPosition) {
  Editing s("abc", 5);
  s.Type({Left, Left, CtrlY});
  EXPECT_EQ(s.Edit.Text, "");
  EXPECT_EQ(s.Edit.Pos, 0);
  EXPECT_EQ(s.Codes.back(), 25);
}

TEST(LineEdit, CtrlYOnAnEmptyTextShowsNothing) {
  Editing s("", 5);
  EditEchoes echo;
  // EditKey is called directly because Type does not keep the echoes.
  EXPECT_EQ(EditKey(s.Edit, 25, false, echo), 25);
  EXPECT_TRUE(echo.empty());
}

TEST(LineEdit, WordMovesStopAtTheStartOfWords) {
  Editing s("foo bar  baz", 20);
  std::vector<int> right, left;
  s.Type({Home});
  for (int i = 0; i < 4; ++i) {
    s.Type({WordRight});
    right.push_back(s.Edit.Pos);
  }
  for (int i = 0; i < 4; ++i) {
    s.Type({WordLeft});
    left.push_back(s.Edit.Pos);
  }
  // Words start at 0, 4 and 9, and the text ends at 12. Moving right stops at that end and moving
  // left at 0; repeating the key there changes nothing.
  EXPECT_EQ(right, (std::vector<int>{4, 9, 12, 12}));
  EXPECT_EQ(left, (std::vector<int>{9, 4, 0, 0}));
}

TEST(LineEdit, WordLeftFromInsideAWordGoesToItsStart) {
  Editing s("foo bar", 10);
  s.Type({Left, WordLeft});
  EXPECT_EQ(s.Edit.Pos, 4);
}

// Enter as the first key must not count as an accepted one, or the initial text would be lost.
TEST(LineEdit, EnterEndsWithoutBellAndLeavesTheText) {
  Editing s("ABC", 5);
  s.Type({Enter});
  EXPECT_EQ(s.Codes.back(), 13);
  EXPECT_EQ(s.Edit.Text, "ABC");
  EXPECT_EQ(s.Screen.Bells, 0);
}

TEST(LineEdit, AKeyBothAcceptedAndAnExitIsEnteredFirst) {
  Editing s("", 5, CharRange(32, 126), CharsOf("\r?"));
  s.Type("a?");
  EXPECT_EQ(s.Codes.back(), '?');
  EXPECT_EQ(s.Edit.Text, "a?");
}

// The backquote lies within the accepted range 32 to 126, so only the backquoteCodes flag decides
// whether it is entered.
TEST(LineEdit, BackquoteIsNeverEnteredWhileTheCodesAreOn) {
  Editing s("", 5);
  s.Type("a`");
  EXPECT_EQ(s.Edit.Text, "a");
  EXPECT_EQ(s.Screen.Bells, 1);
  Editing off("", 5, CharRange(32, 126), CharsOf("\r"), {}, false);
  off.Type("a`");
  EXPECT_EQ(off.Edit.Text, "a`");
}

TEST(LineEdit, ALongInitialTextIsCut) {
  Editing s("ABCDEFGH", 5);
  EXPECT_EQ(s.Edit.Text, "ABCDE");
  EXPECT_EQ(s.Field(), "ABCDE");
}

TEST(LineEdit, NotAcceptedCharactersRingTheBell) {
  Editing s("", 5, CharRange('0', '9'));
  s.Type("1x2");
  EXPECT_EQ(s.Edit.Text, "12");
  EXPECT_EQ(s.Screen.Bells, 1);
}

TEST(LineEdit, SettingsOffStartAtTheFieldStartInOverwriteWithoutClearing) {
  LineInputSettings off;
  off.ClearOnFirstKey = false;
  off.CursorAtEnd = false;
  off.InsertMode = false;
  Editing s("ABC", 5, CharRange(32, 126), CharsOf("\r"), off);
  EXPECT_EQ(s.Edit.Pos, 0);
  s.Type("xy");
  EXPECT_EQ(s.Edit.Text, "xyC");
}

TEST(LineEdit, InsertTogglesWithInsAndCtrlV) {
  Editing s("abc", 5);
  // Ins switches to overwrite, so x replaces a; CtrlV switches back, so y is inserted. CtrlV
  // returns its code 22, while Ins returns 0.
  s.Type({Home, Ins, Ch('x'), CtrlV, Ch('y')});
  EXPECT_EQ(s.Edit.Text, "xybc");
  EXPECT_EQ(s.Codes[3], 22);
}

}  // namespace
