// The output chain as a whole. Checks of what the caller receives need the
// FOSSIL layer; checks of centred lines need the control-code expander to
// swallow the centring code; hot keys need the key input.
#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "session/session.h"
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "term/terminal.h"
#include "term/term_test.h"
#include "texts/display_file.h"

namespace {

// Follows text from Write and WriteLn to its two ends, the bytes on the caller's line and the
// cells of the local screen, after checking the centring arithmetic by itself. The fixture tests
// start a session first, since that decides whether a line is attached and whether ANSI or AVATAR
// is in use. Keys placed in the buffers beforehand are found by the poll inside a write, so the
// hot key tests need no timing. The later groups read a line through the same device and inspect
// its records.
TEST(CentringColumn, CountsOnlyWhatIsShown) {
  struct Case {
    std::string Line;
    int Column;
  };
  // The column is 41 less half the visible length, rounded down: Hello has five characters, so 41
  // - 2 = 39.
  const Case cases[] = {
      {"`C:Hello\r\n", 39},
      {"`c:Hello", 39},
      {"`C:", 41},
      {"`C:`F14:Hello", 39},          // a colour code takes no room
      {"`C:`F14`H:Hi", 40},           // codes without their colon too
      {"`C:ab``cd", 39},              // a doubled backquote is one character:
      {"`C:ab``cde", 38},             // five and six visible
      {"`C:" + std::string(80, 'x'), 1},  // 41 - 40
      {"`C:" + std::string(81, 'x'), 1},
      {"`C:abcd\rxyz\nmore", 39},     // cut at the line feed, then the return
      {"`C:abc\nxyz\rmore", 40},
  };
  for (const auto& c : cases) EXPECT_EQ(CentringColumn(c.Line), c.Column) << c.Line;
}

class DoorWriteTest : public KitTest {};

TEST_F(DoorWriteTest, TextReachesBothSides) {
  StartRemoteSession(true, false);
  WriteLn("Hello, caller");
  EXPECT_EQ(line.TakeSent(), "Hello, caller\r\n");
  EXPECT_EQ(ScreenRowText(1), "Hello, caller");
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));
}

TEST_F(DoorWriteTest, LongWritesGoOutInBatchesAndAllArrive) {
  StartRemoteSession(true, false);
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  Write(text);
  EXPECT_EQ(line.TakeSent(), text);
  EXPECT_EQ(ScreenRowText(1), text.substr(0, 80));
  // Three rows of 80 hold the first 240 characters, so the last 60 land on row 4.
  EXPECT_EQ(ScreenRowText(4), text.substr(240, 60));
}

TEST_F(DoorWriteTest, LocalModeShowsButSendsNothing) {
  StartLocalSession();
  Write("local only");
  EXPECT_EQ(line.TakeSent(), "");
  EXPECT_EQ(ScreenRowText(1), "local only");
}

TEST_F(DoorWriteTest, AnsiSequencesAreSentAndCarriedOutLocally) {
  StartRemoteSession(true, false);
  Write(Esc("[1;33m") + "Y" + Esc("[5;10H") + "Z");
  EXPECT_EQ(line.TakeSent(), Esc("[1;33m") + "Y" + Esc("[5;10H") + "Z");
  EXPECT_EQ(ScreenCell(0, 0), (Cell{'Y', 0x0E}));
  // ScreenCell counts from 0 with the column first, the sequence from 1 with the row first: row 5,
  // column 10 is cell (9, 4).
  EXPECT_EQ(ScreenCell(9, 4), (Cell{'Z', 0x0E}));
  EXPECT_EQ(Term.RemoteAttr, 0x0E);
}

TEST_F(DoorWriteTest, AvatarCommandSplitOverTwoWritesIsRecognised) {
  StartRemoteSession(true, true);
  Write(B({'a', 0x16, 0x01}));
  // 0x1E is the attribute the open command still waits for, so it takes no cell and b follows a
  // directly in cell 1.
  Write(B({0x1E, 'b'}));
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({'a', 0x16, 0x01, 0x1E, 'b'})));
  EXPECT_EQ(ScreenCell(1, 0), (Cell{'b', 0x1E}));
}

TEST_F(DoorWriteTest, NotAnAvatarCommandIsShownAsText) {
  StartRemoteSession(true, true);
  Write(B({0x16, 'A'}));
  EXPECT_EQ(Hex(line.TakeSent()), Hex(B({0x16, 'A'})));
  // 0x16 can only be judged once the next byte is known; as A completes no command, both bytes
  // take a cell.
  EXPECT_EQ(ScreenCell(0, 0).Ch, 0x16);
  EXPECT_EQ(ScreenCell(1, 0).Ch, 'A');
}

TEST_F(DoorWriteTest, AnEmptyWriteIsAPureFlushThatStillPolls) {
  StartRemoteSession(true, false);
  BiosPushKey('k');
  Write("");
  EXPECT_EQ(line.TakeSent(), "");
  EXPECT_EQ(ScreenRowText(1), "");
  EXPECT_EQ(Keys.LocalBuffer, "k");  // the poll after the batch took the key
}

TEST_F(DoorWriteTest, CentredLineStartsAtItsColumnOnBothSides) {
  StartRemoteSession(true, false);
  CrtGotoXY(1, 3);
  WriteLn("`C:Hello");
  EXPECT_EQ(line.TakeSent(), "\033[38CHello\r\n");
  EXPECT_EQ(ScreenRowText(3), std::string(38, ' ') + "Hello");
}

TEST_F(DoorWriteTest, HotKeyStopsTheRestOfTheOutputAndIsReadNext) {
  StartRemoteSession(true, false);
  Display.HotKeys = "sS";
  Keys.RemoteBuffer = "S";
  Write("Hello");
  Write(" more");
  EXPECT_EQ(line.TakeSent(), "H");  // the character in hand still goes out
  // The zero put in front of the set marks the display as stopped, which is why the second Write
  // sends nothing. The explicit length keeps that zero in the expected string.
  EXPECT_EQ(Display.HotKeys, std::string("\0sS", 3));
  EXPECT_EQ(Keys.RemoteBuffer, "S");
  EXPECT_EQ(GetKey(), 'S');
}

TEST_F(DoorWriteTest, LocalHotKeyGoesBackToTheLocalBuffer) {
  StartRemoteSession(true, false);
  Display.HotKeys = "sS";
  Keys.LocalBuffer = "s";
  Write("Hello");
  EXPECT_EQ(line.TakeSent(), "H");
  // The key returns to the buffer it came from, so it still counts as typed locally.
  EXPECT_EQ(Keys.LocalBuffer, "s");
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

TEST_F(DoorWriteTest, OtherKeysDuringADisplayAreLost) {
  StartRemoteSession(true, false);
  Display.HotKeys = "sS";
  Keys.RemoteBuffer = std::string("x\0H", 3);  // a plain key, then an extended one
  Write("Hello");
  EXPECT_EQ(line.TakeSent(), "Hello");
  EXPECT_EQ(Display.HotKeys, "sS");
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

class DoorReadLineTest : public KitTest {};

TEST_F(DoorReadLineTest, EditsAndEchoesALine) {
  StartRemoteSession(true, false);
  // The first backspace finds an empty line and does nothing, the second rubs out b. Code 1 and
  // the extended key (zero, then H) leave no trace, so a, c and the backquote remain.
  Keys.RemoteBuffer = std::string("\bab\x01\bc`\0H\r", 10);
  EXPECT_EQ(ReadDeviceLine(Input), "ac`");
  // The backquote is written doubled, which the expander turns into one.
  EXPECT_EQ(line.TakeSent(), "ab\b \bc`\r\n");
  EXPECT_EQ(ScreenRowText(1), "ac`");
}

TEST_F(DoorReadLineTest, StopsTakingKeysWhenTheBufferIsFull) {
  StartRemoteSession(true, false);
  Keys.RemoteBuffer = std::string(130, 'x') + "\r";
  // The last four x are dropped without an echo, yet the return is still taken and ends the line.
  EXPECT_EQ(ReadDeviceLine(Input), std::string(126, 'x'));
  EXPECT_EQ(line.TakeSent(), std::string(126, 'x') + "\r\n");
}

class DoorDevice : public KitTest {};

TEST_F(DoorDevice, ReplacesStandardInputAndOutputAndKeepsTheLocalOnes) {
  StartRemoteSession(true, false);
  EXPECT_EQ(Output.Handle, 0xFFFF);
  EXPECT_EQ(Output.OpenMode, TextDevice::Mode::Output);
  EXPECT_EQ(Output.InOutFunc, &DoorInOut);
  EXPECT_EQ(Output.FlushFunc, &DoorInOut);
  EXPECT_EQ(Input.OpenMode, TextDevice::Mode::Input);
  EXPECT_EQ(Input.InOutFunc, &DoorInOut);
  EXPECT_NE(Input.FlushFunc, &DoorInOut);
  LocalOnlyWriteLn("sysop only");
  EXPECT_EQ(ScreenRowText(1), "sysop only");
  EXPECT_EQ(line.TakeSent(), "");
}

}  // namespace
