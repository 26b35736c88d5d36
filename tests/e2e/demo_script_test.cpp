// `make demo` plays the sample quiz on the sysop's terminal. Started where
// there is none to play on (its output into a pipe, its input from
// /dev/null) it says so and stops at once, instead of a blank wait for
// keys nobody can type; however the door ends, the terminal is left in its
// normal mode. Each case runs under a shell in a tmux pane, as a sysop's
// would.
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/door_process.h"
#include "support/private_dir.h"
#include "support/run_command.h"
#include "support/tmux_pane.h"

namespace {

struct DemoCase {
  const char* Name;
  const char* Command;  // {demo} is the script and its build directory
  const char* Status;   // how the shell shows the script's exit code
};
void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.Name; }

const DemoCase DemoCases[] = {
    {"OutputIntoAPipe", "{demo} | tee demo.log", "${PIPESTATUS[0]}"},
    {"InputFromDevNull", "{demo} </dev/null", "$?"},
};

class DemoWithoutATerminal : public ::testing::TestWithParam<DemoCase> {};

bool TmuxMissing() { return RunCommand({"tmux", "-V"}).Status != 0; }

bool Shows(const std::vector<std::string>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

std::string DemoCommand() { return "DEMO_PAUSE=0 '" + SourceDir() + "/scripts/demo.sh' '" + BuildDir() + "'"; }

// The process of that name below `ancestor` (the pane's shell), or -1.
pid_t Descendant(pid_t ancestor, const std::string& name) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    if (!std::getline(comm, command) || command != name) continue;
    for (pid_t p = static_cast<pid_t>(std::stol(id)); p > 1;) {
      std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), {});
      const size_t close = text.rfind(')');
      if (close == std::string::npos) break;
      std::istringstream rest(text.substr(close + 2));
      char state = 0;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == ancestor) return static_cast<pid_t>(std::stol(id));
      p = parent;
    }
  }
  return -1;
}

}  // namespace

TEST_P(DemoWithoutATerminal, SaysSoAndStops) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  const DemoCase& c = GetParam();
  PrivateDir dir("demo");
  std::string command = c.Command;
  command.replace(command.find("{demo}"), 6, DemoCommand());
  TmuxPane pane(dir.Path(), "demo");
  ASSERT_TRUE(pane.NewSession({"-c", dir.Path(), "env", "TERM=tmux-256color", "bash", "-c",
                               command + "; echo \"DEMO-EXIT=" + c.Status + "\"; sleep 30"}));
  const bool ended = pane.WaitFor([](const auto& rows) { return Shows(rows, "DEMO-EXIT="); });
  const std::string shown = pane.Shown();
  ASSERT_TRUE(ended) << "the demo still waits:\n" << shown;
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_TRUE(Shows(rows, "DEMO-EXIT=1")) << shown;
  EXPECT_TRUE(Shows(rows, "make demo needs a terminal")) << shown;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoWithoutATerminal, ::testing::ValuesIn(DemoCases),
                         [](const ::testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.Name); });

// A door killed outright cannot put the terminal back; the demo does.
TEST(Demo, LeavesTheTerminalInItsNormalModeWhenTheDoorIsKilled) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  PrivateDir dir("demo");
  TmuxPane pane(dir.Path(), "demo");
  ASSERT_TRUE(pane.NewSession({"-c", dir.Path(), "env", "TERM=tmux-256color", "bash", "-c",
                               DemoCommand() + "; stty -a | grep -o -- '-*icanon'; echo DEMO-DONE; sleep 30"}));
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return Shows(rows, "Remote Access quiz door"); })) << pane.Shown();
  const pid_t shell = static_cast<pid_t>(std::stol(pane.Tmux({"list-panes", "-F", "#{pane_pid}"}).Output));
  const pid_t door = Descendant(shell, "quizdoor");
  ASSERT_GT(door, 0);
  kill(door, SIGKILL);
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return Shows(rows, "DEMO-DONE"); })) << pane.Shown();
  const std::vector<std::string> rows = pane.Rows();
  EXPECT_TRUE(Shows(rows, "The door ended with exit code 137")) << pane.Shown();
  // Written over the door's last screen, which the shell does not clear.
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("icanon", 0) == 0; }))
      << pane.Shown();
}
