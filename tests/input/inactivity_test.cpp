// The inactivity timer: the handler is called each time a further 1093
// ticks pass without a key, with the idle minutes; the default handler
// warns at 3 and disconnects at 4.
#include <vector>

#include "supervise/inactivity.h"
#include "input/key_fixture.h"
#include "platform/pc/screen.h"
#include "session/host_config.h"
#include "support/session_watches.h"

namespace {

struct Recorder {
  static inline std::vector<uint16_t> Minutes;
  static bool Handler(uint16_t m) {
    Minutes.push_back(m);
    return false;
  }
};

class Inactivity : public KeyTest {
 protected:
  void SetUp() override {
    KeyTest::SetUp();
    Recorder::Minutes.clear();
  }
  // Lets ticks pass and polls once.
  bool IdleFor(uint32_t ticks) {
    clock.AdvanceTicks(ticks);
    return KeyReady();
  }
};

TEST_F(Inactivity, HandlerSeesOneMoreMinuteEach1093Ticks) {
  Local();
  WatchInactivity(Recorder::Handler);
  KeyReady();  // the first poll only starts the tick count
  IdleFor(1092);
  EXPECT_TRUE(Recorder::Minutes.empty());
  IdleFor(1);
  IdleFor(1093);
  IdleFor(1093);
  IdleFor(1093);
  EXPECT_EQ(Recorder::Minutes, (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST_F(Inactivity, AKeyFromEitherSideRestartsTheCount) {
  Local();
  WatchInactivity(Recorder::Handler);
  KeyReady();
  IdleFor(1000);
  BiosPushKey('a');
  EXPECT_TRUE(IdleFor(50));
  GetKey();
  IdleFor(1000);
  EXPECT_TRUE(Recorder::Minutes.empty());
  Keys.RemoteBuffer = "b";
  IdleFor(1000);
  GetKey();
  IdleFor(1092);
  EXPECT_TRUE(Recorder::Minutes.empty());
  IdleFor(1);
  EXPECT_EQ(Recorder::Minutes, (std::vector<uint16_t>{1}));
}

TEST_F(Inactivity, AKeyLeftWaitingKeepsTheCallerActive) {
  Local();
  WatchInactivity(Recorder::Handler);
  KeyReady();
  Keys.LocalBuffer = "x";
  for (int i = 0; i < 5; ++i) IdleFor(1093);
  EXPECT_TRUE(Recorder::Minutes.empty());
}

TEST_F(Inactivity, LongStallPassesTheMinutesActuallyElapsed) {
  Local();
  WatchInactivity(Recorder::Handler);
  KeyReady();
  IdleFor(3 * 1093);
  EXPECT_EQ(Recorder::Minutes, (std::vector<uint16_t>{3}));
}

// The bell of each message goes to the caller only, as display-file bells do.
TEST_F(Inactivity, WarningAfterThreeMinutesDisconnectAfterFour) {
  Remote();
  WatchInactivity(InactivityWarning);
  KeyReady();
  IdleFor(1093);
  IdleFor(1093);
  EXPECT_EQ(ScreenText().find("inactivity"), std::string::npos);
  line.TakeSent();
  IdleFor(1093);
  EXPECT_NE(ScreenText().find("You are about to be disconnected for inactivity!"), std::string::npos);
  EXPECT_NE(line.TakeSent().find("inactivity!\a\r\n"), std::string::npos);
  EXPECT_EQ(HaltCodeOf([&] { IdleFor(1093); }), 0);
  EXPECT_NE(ScreenText().find("* User Inactivity Timeout, Disconnecting *"), std::string::npos);
  EXPECT_NE(line.TakeSent().find("Disconnecting *\a\r\n"), std::string::npos);
  EXPECT_FALSE(line.Dtr);
}

TEST_F(Inactivity, DefaultHandlerOnlyActsOnThreeAndFour) {
  Local();
  for (uint16_t m : {0, 1, 2, 5, 60}) EXPECT_FALSE(InactivityWarning(m)) << m;
  EXPECT_TRUE(ScreenText().empty());
}

// The caller's side of the disconnect: the texts on the line, DTR dropped,
// the log line. Needs the FOSSIL layer and the log.
TEST_F(Inactivity, IdleCallerIsWarnedThenDisconnectedWithALogLine) {
  Remote();
  SetLogPath("DOOR.LOG");
  WatchInactivity(InactivityWarning);
  KeyReady();
  for (int i = 0; i < 3; ++i) IdleFor(1093);
  EXPECT_NE(line.TakeSent().find("You are about to be disconnected for inactivity!\a\r\n"), std::string::npos);
  EXPECT_TRUE(line.Dtr);
  EXPECT_EQ(HaltCodeOf([&] { IdleFor(1093); }), 0);
  EXPECT_NE(line.TakeSent().find("* User Inactivity Timeout, Disconnecting *\a\r\n"), std::string::npos);
  EXPECT_FALSE(line.Dtr);
  EXPECT_NE(ReadFile("DOOR.LOG").find("Keyboard inactivity timeout. User disconnected.\r\n"), std::string::npos);
}

TEST(InactivityStep, DueOnlyAfterMoreThanAMinuteOfTicks) {
  EXPECT_FALSE(InactivityStepDue(1092, 0));
  EXPECT_TRUE(InactivityStepDue(1093, 0));
  EXPECT_FALSE(InactivityStepDue(2185, 1093));
  EXPECT_TRUE(InactivityStepDue(2186, 1093));
  EXPECT_TRUE(InactivityStepDue(500, 64000));  // the 16-bit counter wrapped
}

}  // namespace
