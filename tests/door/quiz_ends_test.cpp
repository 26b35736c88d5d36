// However the quiz ends, the BBS gets back the status page it was showing
// before the quiz took the status rows away: the quiz runs on all 25 lines,
// and an end that comes while it does must not hand back "no status line".
#include <string>

#include "door/quiz.h"
#include "support/quiz_node.h"
#include "platform/pc/keyboard.h"
#include "platform/base/run_error.h"
#include "session/session.h"
#include "util/bytes.h"
#include "support/remote_node.h"

namespace {

// What brings the end, done once at the first look at the sysop's keyboard
// after the quiz has begun.
struct End {
  const char* Name;
  void (*Bring)(FakeLine& line, FakeClock& clock);
  const char* Sign;  // what the log or the caller shows of this end
};

const End Ends[] = {
    {"HangUp", [](FakeLine& line, FakeClock&) { line.Carrier = false; }, "Carrier lost."},
    {"QuitToBBS", [](FakeLine&, FakeClock&) { BiosPushKey(0, 16); }, ""},  // Alt-Q
    {"LockOut", [](FakeLine&, FakeClock&) { BiosPushKey(0, 38); }, "lockout"},  // Alt-L
    {"TimeLimit",
     [](FakeLine&, FakeClock& clock) {
       SetWord(ExitImage(), Xi::TimeLeft, 1);
       clock.AdvanceTicks(TicksPerMinute);
     },
     "daily time limit exceeded"},
    {"RunTimeError", [](FakeLine&, FakeClock&) { RunError(DosError::ReadPastEnd); }, "Runtime error 100"},
};

void PrintTo(const End& e, std::ostream* os) { *os << e.Name; }

struct Injection {
  static inline const End* Kind = nullptr;
  static inline FakeLine* Line = nullptr;
  static inline FakeClock* Time = nullptr;
  static inline bool Done = false;
  static void Poll() {
    if (Done) return;
    Done = true;
    Kind->Bring(*Line, *Time);
  }
};

class QuizEnd : public RemoteNodeTest, public ::testing::WithParamInterface<End> {
 protected:
  void TearDown() override {
    SetKeyboardPoller(nullptr);
    RemoteNodeTest::TearDown();
  }
};

TEST_P(QuizEnd, HandsBackTheStatusPageTheBbsWasShowing) {
  OpenSession();
  ASSERT_EQ(StatusPage(), 1);
  std::string config;
  for (const std::string& l : StandardQuiz("3")) config += l + "\r\n";
  WriteFile(Session.ProgramDir + "QUIZ.CFG", config);
  Injection::Kind = &GetParam();
  Injection::Line = &line;
  Injection::Time = &clock;
  Injection::Done = false;
  SetKeyboardPoller(Injection::Poll);

  RunToEnd(QuizMain);

  ASSERT_TRUE(Injection::Done) << "the quiz ended before the end was brought";
  const std::string after = ExitInfoAfter();
  ASSERT_EQ(after.size(), ExitInfoBefore().size());
  EXPECT_EQ(static_cast<uint8_t>(after[Xi::StatusPage]), 1) ;
  EXPECT_NE((Log() + line.TakeSent()).find(GetParam().Sign), std::string::npos) << "not this end";
}

INSTANTIATE_TEST_SUITE_P(Ends, QuizEnd, ::testing::ValuesIn(Ends),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
