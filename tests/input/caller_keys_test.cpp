// The caller's bytes as they reach the remote key buffer. These go through
// the FOSSIL layer to the fake line.
#include "input/key_fixture.h"
#include "input/ticking_clock.h"

namespace {

struct CallerCase {
  const char* Name;
  std::string Typed;
  std::string Buffered;
};

const CallerCase CallerCases[] = {
    {"EscBracketA_Up", "\x1b[A", Ext(72)},
    {"EscBracketB_Down", "\x1b[B", Ext(80)},
    {"EscBracketC_Right", "\x1b[C", Ext(77)},
    {"EscBracketD_Left", "\x1b[D", Ext(75)},
    {"EscBracketH_Home", "\x1b[H", Ext(71)},
    {"EscBracketK_End", "\x1b[K", Ext(79)},
    {"EscBracketZ_Kept", "\x1b[Z", "\x1b[Z"},
    {"EscX_Kept", "\x1bx", "\x1bx"},
    {"CtrlA_CtrlLeft", "\x01", Ext(115)},
    {"CtrlC_PgDn", "\x03", Ext(81)},
    {"CtrlF_CtrlRight", "\x06", Ext(116)},
    {"CtrlG_Del", "\x07", Ext(83)},
    {"CtrlR_PgUp", "\x12", Ext(73)},
    {"CtrlV_Ins", "\x16", Ext(82)},
    {"DEL_Del", "\x7f", Ext(83)},
    {"NulAndScan", Ext(59), Ext(59)},
    {"NulAndNul", Ext(0), Ext(0)},
    {"Letter", "a", "a"},
    {"Enter", "\r", "\r"},
    {"HighByte", "\x9a", "\x9a"},
};

void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.Name; }

class CallerKeyTable : public KeyTest, public ::testing::WithParamInterface<CallerCase> {};

TEST_P(CallerKeyTable, OneKeyPerPollDecoded) {
  Remote();
  line.Type(GetParam().Typed);
  EXPECT_TRUE(KeyReady());
  EXPECT_EQ(Keys.RemoteBuffer, GetParam().Buffered);
  EXPECT_TRUE(line.Typed.empty());
  EXPECT_EQ(DrainKeys(), GetParam().Buffered);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CallerKeyTable, ::testing::ValuesIn(CallerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class CallerKeys : public KeyTest {};

TEST_F(CallerKeys, LoneEscArrivesAfterAboutAHundredMs) {
  Remote();
  line.Type("\x1b");
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(KeyReady());
  EXPECT_EQ(Keys.RemoteBuffer, "\x1b");
  EXPECT_NEAR(clock.MonotonicMs() - before, 100, 10);
}

TEST_F(CallerKeys, LoneNulIsDroppedAtOnce) {
  Remote();
  line.Type(std::string(1, '\0'));
  const int64_t before = clock.MonotonicMs();
  EXPECT_FALSE(KeyReady());
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
  EXPECT_TRUE(line.Typed.empty());
  EXPECT_EQ(clock.MonotonicMs(), before);  // the 255 tests have no pause
}

TEST_F(CallerKeys, OneKeyIsTakenPerPoll) {
  Remote();
  line.Type("ab\x1b[Bc");
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer, "a");
  KeyReady();
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer, "ab" + Ext(80));
  EXPECT_EQ(DrainKeys(), "ab" + Ext(80) + "c");
}

TEST_F(CallerKeys, CursorKeysOfTheCallerNeverStartSysopCommands) {
  static int timeUps;
  timeUps = 0;
  Remote();
  Keys.SysopKeys[72] = {[](uint8_t) { ++timeUps; }};
  line.Type("\x1b[A");
  EXPECT_EQ(DrainKeys(), Ext(72));
  BiosPushKey(0, 72);  // the sysop's own Up arrow adds the minute
  EXPECT_EQ(DrainKeys(), "");
  EXPECT_EQ(timeUps, 1);
}

TEST_F(CallerKeys, LocalModeNeverReadsTheLine) {
  Local();
  line.Type("a");
  EXPECT_FALSE(KeyReady());
  EXPECT_EQ(line.Typed.size(), 1u);
}

TEST_F(CallerKeys, FullRemoteBufferLeavesBytesOnTheLine) {
  Remote();
  Keys.RemoteBuffer = std::string(KeyBufferLimit, 'x');
  line.Type("y");
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer.size(), KeyBufferLimit);
  EXPECT_EQ(line.Typed.size(), 1u);
  GetKey();
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer.back(), 'y');
}

// The third byte of ESC "[" is awaited without limit, but the time check
// keeps running, so a dropped carrier still ends the door there.
TEST_F(CallerKeys, CarrierLostWhileAwaitingTheThirdByteEndsTheDoor) {
  Remote();
  TickingClock ticking(clock, 10);
  InstallClock(&ticking);
  line.Type("\x1b[");
  ticking.OnRead = [&] {
    if (ticking.Reads > 50) line.Carrier = false;
  };
  EXPECT_EQ(HaltCodeOf([] { KeyReady(); }), 0);
  InstallClock(&clock);
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

TEST_F(CallerKeys, ThirdByteArrivingLateStillCompletesTheCursorKey) {
  Remote();
  TickingClock ticking(clock, 10);
  InstallClock(&ticking);
  line.Type("\x1b[");
  ticking.OnRead = [&] {
    if (ticking.Reads == 30) line.Type("D");
  };
  EXPECT_TRUE(KeyReady());
  InstallClock(&clock);
  EXPECT_EQ(Keys.RemoteBuffer, Ext(75));
}

}  // namespace
