// ReadKey: the caller's and the sysop's keys by name, the scan code pair
// GetKey gives for an extended key read as one key.
#include "blocks/key.h"
#include "blocks/blocks_fixture.h"
#include "platform/pc/scan_codes.h"

namespace {

using ReadKeyTest = BlocksTest;

struct CallerKeyCase {
  const char* Name;
  const char* Typed;
  Key Expected;
};

const CallerKeyCase CallerKeys[] = {
    {"Up", "\x1b[A", Key::Up},          {"Down", "\x1b[B", Key::Down},     {"Right", "\x1b[C", Key::Right},
    {"Left", "\x1b[D", Key::Left},      {"Home", "\x1b[H", Key::Home},     {"End", "\x1b[F", Key::End},
    {"PgUp", "\x1b[5~", Key::PgUp},     {"PgDn", "\x1b[6~", Key::PgDn},    {"Insert", "\x1b[2~", Key::Insert},
    {"Delete", "\x1b[3~", Key::Delete}, {"Enter", "\r", Key::Enter},       {"Backspace", "\b", Key::Backspace},
    {"Tab", "\t", Key::Tab},            {"LoneEsc", "\x1b", Key::Escape},  {"Letter", "y", CharKey('y')},
    {"HighCharacter", "\x82", CharKey('\x82')},
};

TEST_F(ReadKeyTest, TheCallersKeysComeByName) {
  Ansi();
  for (const CallerKeyCase& c : CallerKeys) {
    SCOPED_TRACE(c.Name);
    line.Type(c.Typed);
    EXPECT_EQ(ReadKey(), c.Expected);
  }
}

TEST_F(ReadKeyTest, KeysTypedAheadComeOneAtATime) {
  Ansi();
  line.Type("a\x1b[Bb");
  EXPECT_EQ(ReadKey(), CharKey('a'));
  EXPECT_EQ(ReadKey(), Key::Down);
  EXPECT_EQ(ReadKey(), CharKey('b'));
}

// The sysop's F1-F10 switch the status page and never reach the door, and
// no caller's sequence is one of them: a function key in the buffer is
// read as the key poll would leave it, a 0 and the scan code.
TEST_F(ReadKeyTest, FunctionKeysInTheKeyBufferComeByName) {
  Local();
  for (int n = 1; n <= 10; ++n) Keys.LocalBuffer += Ext(Scan::FunctionKey(n));
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadKey(), FunctionKey(n));
  }
}

TEST_F(ReadKeyTest, TheSysopsCursorKeysAndCharactersComeByName) {
  Local();
  BiosPushKey(0, Scan::PgDn);
  BiosPushKey('\r', Scan::Enter);
  BiosPushKey(27, Scan::Esc);
  BiosPushKey('Q', 16);
  EXPECT_EQ(ReadKey(), Key::PgDn);
  EXPECT_EQ(ReadKey(), Key::Enter);
  EXPECT_EQ(ReadKey(), Key::Escape);
  EXPECT_EQ(ReadKey(), CharKey('Q'));
}

TEST_F(ReadKeyTest, AnExtendedKeyWithoutANameIsOtherExtended) {
  Local();
  BiosPushKey(0, Scan::CtrlLeft);
  BiosPushKey('x');
  EXPECT_EQ(ReadKey(), Key::OtherExtended);
  EXPECT_EQ(ReadKey(), CharKey('x'));  // the scan code was taken with its key
}

TEST(KeyNames, ScanCodesMapToTheirKeys) {
  EXPECT_EQ(KeyOfScanCode(Scan::Up), Key::Up);
  EXPECT_EQ(KeyOfScanCode(Scan::Down), Key::Down);
  EXPECT_EQ(KeyOfScanCode(Scan::Left), Key::Left);
  EXPECT_EQ(KeyOfScanCode(Scan::Right), Key::Right);
  EXPECT_EQ(KeyOfScanCode(Scan::Home), Key::Home);
  EXPECT_EQ(KeyOfScanCode(Scan::End), Key::End);
  EXPECT_EQ(KeyOfScanCode(Scan::PgUp), Key::PgUp);
  EXPECT_EQ(KeyOfScanCode(Scan::PgDn), Key::PgDn);
  EXPECT_EQ(KeyOfScanCode(Scan::Ins), Key::Insert);
  EXPECT_EQ(KeyOfScanCode(Scan::Del), Key::Delete);
  EXPECT_EQ(KeyOfScanCode(Scan::F1), Key::F1);
  EXPECT_EQ(KeyOfScanCode(Scan::F10), Key::F10);
  EXPECT_EQ(KeyOfScanCode(Scan::AltF1), Key::OtherExtended);
}

TEST(KeyNames, CharacterKeysGiveTheirCharacterBack) {
  static_assert(IsCharKey(CharKey('a')) && KeyChar(CharKey('a')) == 'a');
  static_assert(IsCharKey(Key::Enter) && KeyChar(Key::Enter) == '\r');
  static_assert(!IsCharKey(Key::Up) && KeyChar(Key::Up) == '\0');
  static_assert(KeyChar(CharKey('\xFF')) == '\xFF');
  static_assert(FunctionKey(10) == Key::F10);
}

}  // namespace
