// Faults while the sysop runs a command on the door's own terminal: the
// caller is in the first answer field of a remote call, the sysop opens a
// prompt or the DOS shell, and then the caller hangs up, the connection is
// reset, or SIGHUP or SIGTERM comes. The door must end and hand the session
// back whole, with the sysop's terminal in its normal mode again.
#include <sys/stat.h>

#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <tuple>

#include "e2e/fault_session.h"
#include "support/pty_terminal.h"

namespace {

using namespace std::chrono_literals;

struct Command {
  const char* Name;
  const char* Keys;       // what the sysop types to start it
  const char* Shown;      // what the sysop's screen shows once it runs
  const char* Finish;     // what the sysop types after the fault
  bool FinishOnSignal;    // whether the sysop must also after a signal
};

// The shell is the sysop's own program: it waits for a line on the
// terminal, and a signal to the door does not end it.
const Command Commands[] = {
    {"SecurityPrompt", "\x1bs", "Enter new security:", "\x1b", false},
    {"PagingPrompt", "\x1bo", "Paging options:", "\x1b", false},
    {"Shell", "\x1bj", "IN-SHELL", "\r", true},
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.Name; }

class SysopFaultAtConsole : public ::testing::TestWithParam<std::tuple<Command, Fault>> {};

TEST_P(SysopFaultAtConsole, EndsTheDoorAndHandsTheSessionBack) {
  const auto& [command, fault] = GetParam();
  FaultNode node;
  node.Node.WriteFile("shell.sh", "#!/bin/sh\necho IN-SHELL\nread line\n");
  chmod((node.Node.Dir() + "/shell.sh").c_str(), 0755);
  PtyTerminal terminal;

  SysopAtFault sysop;
  sysop.Attach = [&](DoorProcess& door) {
    terminal.AttachTo(door);
    door.Env["COMSPEC"] = node.Node.Dir() + "/shell.sh";
  };
  sysop.Begin = [&](DoorProcess& door) {
    terminal.Type(command.Keys);
    return door.WaitUntil([&] { return terminal.Shows(command.Shown); }, 10s);
  };
  sysop.Finish = [&](Fault f) {
    if (EndsTheLine(f) || command.FinishOnSignal) terminal.Type(command.Finish);
  };
  FaultPoint answerField{"AnswerField", 5};
  const FaultRun run = RunWithFault(node, answerField, fault, &sysop);

  ASSERT_TRUE(run.Injected) << "the call never reached the answer field\n" << run.Run.Received;
  EXPECT_TRUE(run.SysopCommandShown) << terminal.Screen();
  for (const std::string& problem : FaultProblems(node, run)) ADD_FAILURE() << problem;
  EXPECT_TRUE(terminal.InNormalMode()) << "the sysop's terminal was left raw";
  std::cout << "fault point tried: " << command.Name << " x " << FaultName(fault) << ", " << run.Seconds << " s\n";
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Command, Fault>>& info) {
  return std::string(std::get<0>(info.param).Name) + "_" + FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Console, SysopFaultAtConsole,
                         ::testing::Combine(::testing::ValuesIn(Commands), ::testing::ValuesIn(AllFaults)), Name);

}  // namespace
