// doormon on the terminals sysops have: 80 x 25, where the help line can
// only cover the bottom row for the first seconds, and 80 x 24, the most
// common size, where two of the door's rows cannot be shown. A second
// doormon on a pane of 26 rows watches the same door and is the oracle of
// what the door's screen holds.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/monitor_pane.h"
#include "platform/pc/screen.h"

namespace {

using namespace std::chrono_literals;

// The help line covers a 25-row terminal's last row this long, and a little
// more for a loaded machine; the sysop's guide promises "the first 4 seconds".
constexpr auto HelpGoneWithin = 12s;

class MonitorTerminalSize : public MonitoredDoorTest {
 protected:
  void TearDown() override {
    if (door_) door_->HangUp();
  }

  // doormon on node 3 in a pane of `rows` rows (it drives: it comes first),
  // and the oracle beside it (it watches).
  void StartBoth(int rows) {
    ASSERT_TRUE(small_.Start(monitorDir_.Path(), "\"$0\" 3; echo \"EXIT=$?\"; sleep 30", rows));
    ASSERT_TRUE(small_.WaitForText("Ctrl-] detaches")) << small_.Shown();
    ASSERT_TRUE(oracle_.Start(monitorDir_.Path(), "\"$0\" 3; sleep 30"));
    ASSERT_TRUE(oracle_.WaitForRow(25, "watching only")) << oracle_.Shown();
  }

  // Waits until the small pane's rows show the oracle's: `top` rows from the
  // top, then the two status rows on the pane's last two rows.
  bool ShowsTheDoorsScreen(int rows, int top, std::chrono::seconds limit, std::string& why) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const std::vector<std::string> shown = small_.Rows(), door = oracle_.Rows();
      why.clear();
      for (int r = 0; r < top; ++r)
        if (shown[static_cast<size_t>(r)] != door[static_cast<size_t>(r)])
          why += "row " + std::to_string(r + 1) + ": |" + shown[static_cast<size_t>(r)] + "| not |" +
                 door[static_cast<size_t>(r)] + "|\n";
      for (int s = 0; s < 2; ++s) {
        const std::string& at = shown[static_cast<size_t>(rows - 2 + s)];
        const std::string& want = door[static_cast<size_t>(ScreenRows - 2 + s)];
        if (at != want) why += "status row " + std::to_string(s + 1) + ": |" + at + "| not |" + want + "|\n";
      }
      if (why.empty()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
  }

  void DetachCleanly() {
    small_.Keys({"C-]"});
    EXPECT_TRUE(small_.WaitForText("doormon: detached from node 3")) << small_.Shown();
    EXPECT_TRUE(small_.WaitForText("EXIT=0")) << small_.Shown();
  }

  MonitorPane small_{node_.Dir(), "doormon-s"};
  MonitorPane oracle_{node_.Dir(), "doormon-o"};
};

// The help line over the bottom row goes after the first seconds, and the
// row under it is the door's again, whatever was drawn meanwhile.
TEST_F(MonitorTerminalSize, At80x25TheHelpLineGoesWithinSecondsAndLeavesNoLetters) {
  StartBoth(25);
  if (HasFatalFailure()) return;
  EXPECT_NE(small_.Rows()[24].find("your keys go to the door"), std::string::npos) << small_.Shown();
  // A page change drawn while the help covers the row, one after it.
  small_.Keys({"F2"});
  ASSERT_TRUE(oracle_.WaitForRow(23, "Voice#")) << oracle_.Shown();
  std::string why;
  EXPECT_TRUE(ShowsTheDoorsScreen(25, 23, HelpGoneWithin, why)) << why << small_.Shown();
  small_.Keys({"F1"});
  ASSERT_TRUE(oracle_.WaitForRow(24, "Time: ")) << oracle_.Shown();
  EXPECT_TRUE(ShowsTheDoorsScreen(25, 23, 5s, why)) << why << small_.Shown();
  DetachCleanly();
}

// Two rows of the door's cannot be shown: the row between them and the
// status rows says which, and the detach key stays in view there.
TEST_F(MonitorTerminalSize, At80x24TheDetachKeyStaysAndTheNoteSaysWhichRowsAreHidden) {
  StartBoth(24);
  if (HasFatalFailure()) return;
  small_.Keys({"F1"});  // the status rows shown: the two rows above them are the ones hidden
  ASSERT_TRUE(oracle_.WaitForRow(24, "Time: ")) << oracle_.Shown();
  std::string why;
  EXPECT_TRUE(ShowsTheDoorsScreen(24, 21, 5s, why)) << why << small_.Shown();
  // Past the help line's first seconds: the note with the detach key.
  EXPECT_TRUE(small_.WaitFor(
      [](const auto& rows) {
        return rows[21].find("rows 22-23 hidden") != std::string::npos &&
               rows[21].find("Ctrl-] detaches") != std::string::npos;
      },
      HelpGoneWithin))
      << small_.Shown();
  small_.Keys({"F2"});
  ASSERT_TRUE(oracle_.WaitForRow(23, "Voice#")) << oracle_.Shown();
  EXPECT_TRUE(ShowsTheDoorsScreen(24, 21, 5s, why)) << why << small_.Shown();
  DetachCleanly();
}

}  // namespace
