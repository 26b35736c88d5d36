// A password field: stars on both screens, never the typed text on the
// line, the text itself handed back.
#include "blocks/password_input.h"
#include "blocks/blocks_fixture.h"
#include "term/line_input.h"

namespace {

class PasswordInputTest : public BlocksTest {
 protected:
  static constexpr uint8_t X = 10, Y = 4;
};

TEST_F(PasswordInputTest, TheCallerSeesStarsAndTheDoorGetsTheText) {
  Ansi();
  DoorGotoXY(X, Y);
  line.Type("secret\r");
  std::string text;
  EXPECT_EQ(PasswordLineInput(text, 10), 13);
  EXPECT_EQ(text, "secret");
  // Sent is copied, not taken, so the same bytes are still there for Caller() to draw below.
  const std::string sent = line.Sent;
  EXPECT_EQ(sent.find("secret"), std::string::npos);
  EXPECT_EQ(Caller().Row(Y), std::string(X - 1, ' ') + "******");
  EXPECT_EQ(ScreenRowText(Y), std::string(X - 1, ' ') + "******");
  EXPECT_EQ(Caller().CursorX(), X + 6);
}

TEST_F(PasswordInputTest, EditingKeysWorkOnTheHiddenText) {
  Ansi();
  DoorGotoXY(X, Y);
  // Backspace removes the d and c makes it "abc"; Home then goes to the front, where X is
  // inserted, not typed over the a.
  line.Type("abd\b" "c" "\x1b[H" "X\r");
  std::string text;
  // The last two arguments are the echo character and the fill: four typed characters and six
  // empty places make up the width of 10.
  PasswordLineInput(text, 10, '#', '.');
  EXPECT_EQ(text, "Xabc");
  EXPECT_EQ(Caller().At(X, Y, 10), "####......");
}

TEST_F(PasswordInputTest, EscEndsTheField) {
  Ansi();
  line.Type("ab\x1b");
  std::string text;
  // The result is the code of the key that ended the field, 27 for Esc and 13 for Enter. Esc keeps
  // what was typed.
  EXPECT_EQ(PasswordLineInput(text, 8), 27);
  EXPECT_EQ(text, "ab");
}

TEST_F(PasswordInputTest, TheEditorsOwnSettingsAreLeftAsTheyWere) {
  Ansi();
  LineEditor.InsertMode = false;
  line.Type("x\r");
  std::string text;
  PasswordLineInput(text, 8);
  // LineEditor is shared, so a setting left changed here would carry over into the next field
  // edited.
  EXPECT_EQ(LineEditor.EchoChar, 0);
  EXPECT_FALSE(LineEditor.InsertMode);
}

}  // namespace
