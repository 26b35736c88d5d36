// LineInput as the quiz uses it: keys from GetKey, the field drawn through
// the door output device. The local screen and the caller's terminal must
// both show the edited field with the cursor in the same place.
#include "supervise/inactivity.h"
#include "input/ticking_key_fixture.h"
#include "term/line_input.h"
#include "input/ticking_clock.h"
#include "platform/pc/screen.h"
#include "support/caller_screen.h"
#include "term/terminal.h"
#include "support/session_watches.h"

namespace {

// Runs LineInput over a field at a fixed place, with keys queued before the call because it does
// not return until an exit key or code ends the edit. Local tests queue BIOS keys; remote ones
// type bytes on the line and replay what was sent on a model of the caller's screen. The results
// compared are the exit code, the text left in the caller's string, and the field on the two
// screens.
constexpr int FieldX = 10, FieldY = 5;
const CharSet Letters = CharRange(32, 126);
const CharSet EnterOnly = CharsOf("\r");

class LineInputTest : public TickingKeyTest<1000> {
 protected:
  void Keys_(std::initializer_list<BiosKey> keys) {
    for (BiosKey k : keys) BiosPushKey(k.Ch, k.Scan);
  }
  void Chars(const std::string& s) {
    // Going through unsigned char keeps bytes above 127 from turning negative.
    for (unsigned char c : s) BiosPushKey(c);
  }
  uint8_t Edit(std::string& text, uint8_t max, const CharSet& accepted = Letters,
               const CharSet& exits = EnterOnly) {
    DoorGotoXY(FieldX, FieldY);
    // Drops the bytes of the cursor move, so that the line afterwards holds only what LineInput
    // sent.
    line.TakeSent();
    return LineInput(text, max, accepted, exits, '.');
  }
  std::string FieldRow() const { return ScreenRowText(FieldY); }
};

constexpr BiosKey Left{0, 0x4B}, Home{0, 0x47}, Del{0, 0x53}, WordRight{0, 0x74};

TEST_F(LineInputTest, ReturnsTheTypedLineOnEnter) {
  Local();
  Chars("Paris\r");
  std::string text;
  EXPECT_EQ(Edit(text, 8), 13);
  EXPECT_EQ(text, "Paris");
}

TEST_F(LineInputTest, EditsWithCursorKeysFromTheLocalKeyboard) {
  Local();
  // Left puts the cursor on C, x goes in before it (ABxC), then Home and Del remove the A. Opening
  // with a cursor key keeps the old text.
  Keys_({Left, {'x', 0}, Home, Del, {'\r', 0}});
  std::string text = "ABC";
  EXPECT_EQ(Edit(text, 5), 13);
  EXPECT_EQ(text, "BxC");
}

TEST_F(LineInputTest, ExitCodesOtherThanEnterEndTheEdit) {
  Local();
  Chars("abc");
  std::string text;
  // No key here stands for 6: it comes back because c fills the last of the three places.
  EXPECT_EQ(Edit(text, 3, Letters, CharsOf(std::string(1, '\x06'))), 6);
  EXPECT_EQ(text, "abc");
  Keys_({{0, 0x48}});
  // Up, scan code 0x48, ends the edit with code 1.
  EXPECT_EQ(Edit(text, 3, Letters, CharsOf("\x01")), 1);
}

TEST_F(LineInputTest, TheTextIsReturnedAsTyped) {
  Local();
  Chars("  mIxEd  \r");
  std::string text;
  Edit(text, 20);
  EXPECT_EQ(text, "  mIxEd  ");
}

// The screens: these need the door output device and DoorGotoXY.
TEST_F(LineInputTest, LocalScreenShowsTheFieldAsEdited) {
  Local();
  Keys_({Left, {'x', 0}, {'\r', 0}});
  std::string text = "ABC";
  Edit(text, 5);
  EXPECT_EQ(FieldRow(), std::string(FieldX - 1, ' ') + "ABxC.");
  // A, B and x fill columns 10 to 12, so the cursor rests on the C in column 13.
  EXPECT_EQ(CrtWhereX(), FieldX + 3);
}

TEST_F(LineInputTest, CallerSeesWhatTheLocalScreenShows) {
  Remote();
  CallerScreen caller;
  line.Type("\x1b[D" "x" "\x1b[H" "\x1b[3~" "\x06" "y\r");  // Left x Home Del Ctrl-F(word right) y
  std::string text = "ABC";
  DoorGotoXY(FieldX, FieldY);
  // The model needs the opening move too, or it would draw the field in the wrong place; Edit
  // would have thrown those bytes away.
  caller.Feed(line.TakeSent());
  EXPECT_EQ(LineInput(text, 6, Letters, EnterOnly, '.'), 13);
  caller.Feed(line.TakeSent());
  EXPECT_EQ(text, "BxCy");
  const std::string expected = std::string(FieldX - 1, ' ') + "BxCy..";
  EXPECT_EQ(FieldRow(), expected);
  EXPECT_EQ(caller.Row(FieldY), expected);
  EXPECT_EQ(caller.CursorX(), CrtWhereX());
  EXPECT_EQ(CrtWhereX(), FieldX + 4);
}

TEST_F(LineInputTest, CallerSeesTheFillAndTheClearOnTheFirstKey) {
  Remote();
  CallerScreen caller;
  line.Type("z\r");
  std::string text = "ABC";
  DoorGotoXY(FieldX, FieldY);
  caller.Feed(line.TakeSent());
  LineInput(text, 5, Letters, EnterOnly, '.');
  caller.Feed(line.TakeSent());
  // A printable first key replaces the old text, so B and C must be overdrawn with fill on the
  // caller's side as well.
  EXPECT_EQ(caller.Row(FieldY), std::string(FieldX - 1, ' ') + "z....");
  EXPECT_EQ(FieldRow(), caller.Row(FieldY));
}

TEST_F(LineInputTest, BackquoteTypedByTheCallerIsRefusedWithABell) {
  Remote();
  line.Type("a`b\r");
  std::string text;
  // Letters runs from 32 to 126 and so includes the backquote; the refusal does not come from the
  // accepted set.
  LineInput(text, 5, Letters, EnterOnly, '.');
  EXPECT_EQ(text, "ab");
  EXPECT_NE(line.Sent.find('\a'), std::string::npos);
  EXPECT_EQ(line.Sent.find('`'), std::string::npos);
}

}  // namespace
