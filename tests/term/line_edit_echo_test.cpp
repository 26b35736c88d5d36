// The line editor's echo character: every character of the text shown as
// it, the text itself kept as typed, and nothing changed when it is unset.
#include <gtest/gtest.h>

#include "term/line_edit.h"

namespace {

const CharSet Printable = CharRange(32, 126);
const CharSet EnterOnly = CharsOf("\r");

std::string TextShown(const EditEchoes& echoes) {
  std::string shown;
  for (const EditEcho& e : echoes)
    if (e.What == EditEcho::Kind::Text) shown += e.Chars;
  return shown;
}

TEST(LineEditEcho, TheStartingTextIsShownAsTheEchoCharacter) {
  EditEchoes echo;
  const LineEdit ed = StartLineEdit("abc", 8, Printable, EnterOnly, '.', {.EchoChar = '*'}, true, echo);
  EXPECT_EQ(TextShown(echo), "***");
  EXPECT_EQ(ed.Text, "abc");
  EXPECT_EQ(TextShown(RedrawnField(ed)), "***");
}

TEST(LineEditEcho, TypedAndInsertedCharactersAreShownAsTheEchoCharacter) {
  EditEchoes echo;
  LineEdit ed = StartLineEdit("", 8, Printable, EnterOnly, '.', {.EchoChar = '*'}, true, echo);
  for (char c : std::string("pw")) {
    echo.clear();
    EditKey(ed, static_cast<uint8_t>(c), false, echo);
    EXPECT_EQ(TextShown(echo), "*");
  }
  echo.clear();
  EditKey(ed, 0x47, true, echo);  // Home
  EditKey(ed, 'x', false, echo);  // inserted before the rest
  EXPECT_EQ(TextShown(echo), "***");
  echo.clear();
  EditKey(ed, 0x53, true, echo);  // Del: the tail drawn again, then the fill
  EXPECT_EQ(TextShown(echo), "*.");
  EXPECT_EQ(ed.Text, "xw");
}

TEST(LineEditEcho, WithoutAnEchoCharacterTheTextIsShown) {
  EditEchoes echo;
  LineEdit ed = StartLineEdit("abc", 8, Printable, EnterOnly, '.', {.ClearOnFirstKey = false}, true, echo);
  EXPECT_EQ(TextShown(echo), "abc");
  echo.clear();
  EditKey(ed, 'd', false, echo);
  EXPECT_EQ(TextShown(echo), "d");
}

}  // namespace
