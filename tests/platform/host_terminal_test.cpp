// Whose terminal the door runs on: a host's pty (the door, or the shell it
// runs through, leads the terminal's session) or the sysop's (a shell
// prompt gave the door's job a process group of its own). Each case runs in
// a child that sets up its session as that host or shell would.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "platform/line/terminal_owner.h"

namespace {

enum class Setting { HostMade, JobOfAShell, NotControlling, Pipe };

struct Case {
  const char* Name;
  Setting How;
  bool Grandchild;  // the door is a child of the session's leader
  bool HostMade, Sysops;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

// Exit code: bit 0 host-made, bit 1 the sysop's, 64 and up a set-up failure.
int Judge(int fd) { return (TerminalIsHostMade(fd) ? 1 : 0) | (TerminalIsSysops(fd) ? 2 : 0); }

int RunAs(const Case& c, int slaveFlags, const char* slaveName) {
  if (c.How == Setting::Pipe) {
    int p[2];
    if (pipe(p) != 0) return 64;
    return Judge(p[0]);
  }
  if (setsid() < 0) return 65;
  const bool controlling = c.How != Setting::NotControlling;
  const int tty = open(slaveName, slaveFlags | (controlling ? 0 : O_NOCTTY));
  if (tty < 0 || (controlling && ioctl(tty, TIOCSCTTY, 0) != 0)) return 66;
  if (!c.Grandchild) return Judge(tty);
  const pid_t door = fork();
  if (door == 0) {
    if (c.How == Setting::JobOfAShell) {
      // What an interactive shell does for every job it starts.
      if (setpgid(0, 0) != 0) _exit(67);
      signal(SIGTTOU, SIG_IGN);
      if (tcsetpgrp(tty, getpgrp()) != 0) _exit(68);
    }
    _exit(Judge(tty));
  }
  int status = 0;
  waitpid(door, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 69;
}

class HostTerminal : public ::testing::TestWithParam<Case> {};

TEST_P(HostTerminal, IsToldFromTheSysopsOwn) {
  const Case& c = GetParam();
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const char* slave = ptsname(master);
  ASSERT_NE(slave, nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(RunAs(c, O_RDWR, slave));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  ASSERT_LT(code, 64) << "set-up failed: " << code;
  EXPECT_EQ((code & 1) != 0, c.HostMade);
  EXPECT_EQ((code & 2) != 0, c.Sysops);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HostTerminal,
    ::testing::Values(
        // Synchronet, ENiGMA, Magicka: forkpty and exec, the door leads.
        Case{"TheDoorLeadsItsSession", Setting::HostMade, false, true, false},
        // WWIV: bash -c leads and starts the door in its own group.
        Case{"AShellWithoutJobControlLeads", Setting::HostMade, true, true, false},
        // A door typed at a prompt: a job of the sysop's shell.
        Case{"AJobOfAnInteractiveShell", Setting::JobOfAShell, true, false, true},
        // A pty somebody opened for the door without making it the door's.
        Case{"ATerminalThatIsNotTheDoorsControllingOne", Setting::NotControlling, false, false, false},
        Case{"APipe", Setting::Pipe, false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
