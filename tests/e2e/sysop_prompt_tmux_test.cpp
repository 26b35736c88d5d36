// A sysop who types the door's command at an interactive shell prompt is at
// the console, whatever drop file the node holds: the door takes the
// terminal for its local screen with the status rows, not for a host's pty.
// The shell runs in a tmux pane of 80 x 25 and the command is typed into it,
// so the door is a job of its own under a shell with job control.
#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e/host_quiz.h"
#include "support/drop_node.h"
#include "support/run_command.h"
#include "support/tmux_pane.h"

namespace {

struct PromptCase {
  const char* Name;
  Door32Form Drop;
  const char* Options;  // typed after the door's path
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.Name; }

Door32Form Door32(int comm, int handle) {
  Door32Form f;
  f.CommType = comm;
  f.Handle = handle;
  return f;
}

const PromptCase PromptCases[] = {
    // A host's DOOR32.SYS for a telnet caller, and -L: the sysop plays.
    {"LocalOption", Door32(2, 5), " -L"},
    // A DOOR32.SYS for a local session: comm type 0, no handle.
    {"LocalDropFile", Door32(0, -1), ""},
};

class SysopAtThePrompt : public ::testing::TestWithParam<PromptCase> {
 protected:
  void SetUp() override {
    if (RunCommand({"tmux", "-V"}).Status != 0) GTEST_SKIP() << "tmux is not installed";
  }
};

bool Shows(const std::vector<std::string>& rows, const std::string& text) {
  for (const auto& r : rows)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_P(SysopAtThePrompt, TheDoorsConsoleTakesTheTerminal) {
  const PromptCase& c = GetParam();
  DropNode node(GreetingQuiz("3"), DropCaller{}, {"node", "node", "door"});
  node.WriteDoor32(c.Drop);
  TmuxPane pane(node.Dir(), "prompt");
  const char* monitors = std::getenv("DOOR_MONITOR_DIR");
  ASSERT_TRUE(pane.NewSession(
      {"-c", node.StartDir(), "env", "-i", "PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=tmux-256color", "PS1=sysop$ ",
       std::string("DOOR_MONITOR_DIR=") + (monitors ? monitors : "/tmp"), "bash", "--norc", "--noprofile", "-i"}));
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return Shows(rows, "sysop$"); })) << pane.Shown();

  // The exit code comes after the door, on the same command line.
  pane.Type(node.Program() + c.Options + "; echo EXIT=$?");
  pane.Keys({"Enter"});
  // The local screen, and the sysop's keys on it: F1 puts the first status
  // page on the two bottom rows.
  EXPECT_TRUE(pane.WaitFor([](const auto& rows) { return Shows(rows, "Which network"); }, std::chrono::seconds(20)))
      << pane.Shown();
  pane.Keys({"F1"});
  const bool statusRows = pane.WaitFor(
      [](const auto& rows) {
        return rows[23].rfind("John Smith of ", 0) == 0 && rows[24].rfind("Security: 100", 0) == 0;
      },
      std::chrono::seconds(20));
  EXPECT_TRUE(statusRows) << pane.Shown() << "TALV.LOG:\n" << node.ReadNodeFile("TALV.LOG");

  // The sysop plays on the local keyboard: right, wrong, wrong; the door
  // ends and the shell goes on.
  for (const char* answer : {"fidonet", "x", "x"}) {
    pane.Type(answer);
    pane.Keys({"Enter"});
  }
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return Shows(rows, "EXIT="); })) << pane.Shown();
  EXPECT_TRUE(Shows(pane.Rows(), "EXIT=0")) << pane.Shown() << "TALV.LOG:\n" << node.ReadNodeFile("TALV.LOG");
  EXPECT_EQ(node.ReadDoorFile("RESULT.TXT"), "Z\x9ANDER\r\n");
}

INSTANTIATE_TEST_SUITE_P(Consoles, SysopAtThePrompt, ::testing::ValuesIn(PromptCases),
                         [](const auto& info) { return std::string(info.param.Name); });
