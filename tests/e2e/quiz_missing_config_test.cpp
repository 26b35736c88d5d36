// No QUIZ.CFG beside the program: the caller and the sysop are told, the
// log says so, and the door goes back to the BBS with the session intact.
#include <gtest/gtest.h>

#include <regex>

#include "door/quiz_texts.h"
#include "support/quiz_node.h"
#include "session/exit_info_fields.h"
#include "support/caller_screen.h"
#include "util/bytes.h"

namespace {
struct MissingCase {
  const char* Name;
  bool Ansi, Avatar;
  uint16_t Baud;
  uint16_t TimeLeft;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name; }

class QuizMissingConfig : public ::testing::TestWithParam<MissingCase> {};
}  // namespace

TEST_P(QuizMissingConfig, TellsBothSidesLogsAndEndsWithExitCode0) {
  const MissingCase& c = GetParam();
  QuizCaller caller;
  caller.Ansi = c.Ansi;
  caller.Avatar = c.Avatar;
  caller.Baud = c.Baud;
  caller.TimeLeft = c.TimeLeft;
  QuizNode node(caller);
  auto door = node.Door();
  door->WithLine = c.Baud != 0;
  door->Start();
  DoorRun run = door->Wait(std::chrono::seconds(30));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;

  const std::string where = node.Dir() + "/QUIZ.CFG";
  const std::string shown = QuizText::MissingShown.Text() + where + QuizText::MissingClose.Text();
  EXPECT_NE(run.Stderr.find(shown), std::string::npos) << "the sysop sees it:\n" << run.Stderr;
  if (c.Baud == 0) {
    EXPECT_EQ(run.Received, "");
  } else if (c.Avatar) {
    // Colour 12 with the blink bit: attribute 0Ch, then blink on.
    EXPECT_TRUE(InOrder(run.Received, {"\x16\x01\x0C\x16\x02", shown + "\r\n"})) << run.Received;
  } else {
    ASSERT_NE(run.Received.find(shown + "\r\n"), std::string::npos) << run.Received;
    CallerScreen screen(run.Received);
    int row = 0;
    for (int y = 1; y <= 25 && row == 0; ++y) {
      if (screen.Row(y).find(QuizText::MissingShown.Text()) == 0) row = y;
    }
    ASSERT_NE(row, 0);
    EXPECT_EQ(screen.Cell(1, row).Fg, 12) << "light red";
    EXPECT_TRUE(screen.Cell(1, row).Blink);
  }

  // One line in the host's format in the log of CONFIG.RA, on node 3.
  auto log = node.LogLines();
  ASSERT_EQ(log.size(), 1u) << node.ReadFile(node.LogName());
  const std::string logged = QuizText::MissingLogged.Text() + where + QuizText::MissingClose.Text();
  ASSERT_GT(log[0].size(), logged.size());
  EXPECT_TRUE(std::regex_match(log[0].substr(0, log[0].size() - logged.size()),
                               std::regex(R"(> \d\d-\w\w\w \d\d:\d\d:\d\d RA03 )")))
      << log[0];
  EXPECT_EQ(log[0].substr(log[0].size() - logged.size()), logged);

  EXPECT_FALSE(node.Has(node.ActivityName()));

  // EXITINFO.BBS: only the time stamp changed (and a time left of 0 became
  // 1); the bytes beyond the record are kept.
  std::string before = node.ExitInfoBefore();
  std::string after = node.ExitInfo();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < Xi::Size; ++i) {
    if (i >= Xi::TimeStamp && i < Xi::TimeStamp + 6) continue;
    if (c.TimeLeft == 0 && (i == Xi::TimeLeft || i == Xi::TimeLeft + 1)) continue;
    EXPECT_EQ(static_cast<uint8_t>(after[i]), static_cast<uint8_t>(before[i])) << "offset " << i;
  }
  EXPECT_TRUE(std::regex_match(after.substr(Xi::TimeStamp, 6), std::regex("\x05" R"(\d\d:\d\d)")));
  if (c.TimeLeft == 0) {
    EXPECT_EQ(GetWord(ConstImage(reinterpret_cast<const uint8_t*>(after.data()), after.size()), Xi::TimeLeft), 1);
  }
  EXPECT_EQ(after.substr(Xi::Size), before.substr(Xi::Size));
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuizMissingConfig,
                         ::testing::Values(MissingCase{"AnsiCaller", true, false, 38400, 60},
                                           MissingCase{"AvatarCallerWithNoTimeLeft", true, true, 38400, 0},
                                           MissingCase{"LocalSession", true, false, 0, 60}),
                         [](const auto& info) { return std::string(info.param.Name); });
