// The node monitor as a sysop uses it: a headless door on a socketpair line
// (its console nowhere), build/doormon in a tmux pane attached to it. The
// pane must show what the caller's terminal shows (libvterm) with the
// status rows below, and the pane's keys must act as the sysop's keys.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/monitor_pane.h"
#include "support/quiz_node.h"
#include "session/exit_info_fields.h"
#include "support/caller_screen.h"
#include "support/pane_capture.h"
#include "support/private_dir.h"
#include "support/run_command.h"
#include "support/screen_compare.h"
#include "util/bytes.h"

namespace {

using namespace std::chrono_literals;

// The minutes on status page 1's second row.
int MinutesShown(const std::string& row) {
  std::smatch m;
  return std::regex_search(row, m, std::regex("Time: ([0-9]+) mins")) ? std::stoi(m[1]) : -1;
}

class MonitorTmux : public MonitoredDoorTest {
 protected:
  // Waits until the pane's text shows the caller's 23 rows, then compares
  // glyph and colour of every cell (the status rows are the sysop's alone).
  std::string DifferencesFromCaller(MonitorPane& pane) {
    CallerScreen caller(door_->Received());
    pane.WaitFor([&](const auto& rows) {
      for (int y = 1; y <= 23; ++y) {
        std::string shown = rows[static_cast<size_t>(y - 1)];
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        if (shown != caller.Row(y)) return false;
      }
      return true;
    });
    ScreenCells local = PcCellsOf(pane.Cells());
    ScreenCells remote = CellsOf(caller);
    std::copy(local.begin() + 23 * ScreenCols, local.end(), remote.begin() + 23 * ScreenCols);
    return ScreenDifferences(local, remote);
  }
};

TEST_F(MonitorTmux, TheSysopWatchesAndDrivesAHeadlessDoorFromAnotherTerminal) {
  MonitorPane driver(node_.Dir(), "doormon-a");
  ASSERT_TRUE(driver.Start(monitorDir_.Path(),
                           "\"$0\" 3; echo \"EXIT=$?\"; read again; \"$0\" 3; echo \"EXIT=$?\"; "
                           "stty -a | grep -o -- '-*icanon'; sleep 30"));
  ASSERT_TRUE(driver.WaitForRow(25, "your keys go to the door")) << driver.Shown();
  EXPECT_NE(driver.Rows()[25].find("Ctrl-] detaches"), std::string::npos);
  // The quiz screen as shown; then one answer in.
  EXPECT_EQ(DifferencesFromCaller(driver), "");
  door_->Send("fidonet\r");
  ASSERT_TRUE(door_->WaitFor("RIGHT"));
  EXPECT_EQ(DifferencesFromCaller(driver), "");

  // Status page 1, then a minute more.
  driver.Keys({"F1"});
  ASSERT_TRUE(driver.WaitForRow(24, "Time: ")) << driver.Shown();
  const int minutes = MinutesShown(driver.Rows()[24]);
  ASSERT_GT(minutes, 0) << driver.Shown();
  driver.Keys({"Up"});
  EXPECT_TRUE(driver.WaitForRow(24, "Time: " + std::to_string(minutes + 1) + " mins")) << driver.Shown();
  driver.Keys({"F2"});
  EXPECT_TRUE(driver.WaitForRow(23, "Voice#")) << driver.Shown();

  // Detached in the middle of the sysop's security prompt: the prompt ends
  // as with ESC, and the re-attached monitor drives again.
  driver.Keys({"M-s"});
  ASSERT_TRUE(driver.WaitForRow(23, "Enter new security:")) << driver.Shown();
  driver.Type("7");
  ASSERT_TRUE(driver.WaitForRow(23, "Enter new security: 7_")) << driver.Shown();
  driver.Keys({"C-]"});
  ASSERT_TRUE(driver.WaitForText("doormon: detached from node 3")) << driver.Shown();
  ASSERT_TRUE(driver.WaitForText("EXIT=0")) << driver.Shown();
  driver.Keys({"Enter"});  // the script attaches again
  ASSERT_TRUE(driver.WaitForRow(25, "your keys go to the door")) << driver.Shown();
  EXPECT_TRUE(driver.WaitForRow(23, "Voice#")) << driver.Shown();

  // A new level, shown on page 1 and written back at the end.
  driver.Keys({"M-s"});
  ASSERT_TRUE(driver.WaitForRow(23, "Enter new security:")) << driver.Shown();
  driver.Type("50");
  driver.Keys({"Enter"});
  driver.Keys({"F1"});
  EXPECT_TRUE(driver.WaitForRow(24, "Security: 50 ")) << driver.Shown();

  // A second monitor only watches: the same screen, its keys ignored.
  MonitorPane watcher(node_.Dir(), "doormon-b");
  ASSERT_TRUE(watcher.Start(monitorDir_.Path(), "\"$0\" 3; echo \"EXIT=$?\"; sleep 30"));
  ASSERT_TRUE(watcher.WaitForRow(25, "watching only")) << watcher.Shown();
  const int minutesNow = MinutesShown(driver.Rows()[24]);
  watcher.Keys({"F2"});
  driver.Keys({"Up"});
  ASSERT_TRUE(driver.WaitForRow(24, "Time: " + std::to_string(minutesNow + 1) + " mins")) << driver.Shown();
  const std::vector<std::string> shown = driver.Rows();
  EXPECT_EQ(shown[23].find("Voice#"), std::string::npos) << "the watcher's F2 reached the door";
  EXPECT_TRUE(watcher.WaitFor([&](const auto& rows) {
    return std::equal(rows.begin(), rows.begin() + 25, shown.begin());
  })) << watcher.Shown()
      << driver.Shown();

  // Alt-H hangs up: the call ends on the lost carrier and both monitors end.
  driver.Keys({"M-h"});
  const DoorRun run = door_->Wait(20s);
  EXPECT_EQ(run.ExitCode, 0);
  ASSERT_FALSE(node_.LogLines().empty());
  EXPECT_NE(node_.LogLines().back().find("Carrier lost."), std::string::npos) << node_.LogLines().back();
  const std::string exitInfo = node_.ExitInfo();
  EXPECT_EQ(GetWord(ConstImage(reinterpret_cast<const uint8_t*>(exitInfo.data()), exitInfo.size()), Xi::Security), 50);
  EXPECT_TRUE(driver.WaitForText("doormon: the door on node 3 has ended")) << driver.Shown();
  EXPECT_TRUE(driver.WaitForText("EXIT=0")) << driver.Shown();
  EXPECT_TRUE(driver.WaitFor([](const auto& rows) {
    for (const auto& r : rows)
      if (r == "icanon") return true;
    return false;
  })) << "the terminal was not put back\n"
      << driver.Shown();
  EXPECT_TRUE(watcher.WaitForText("EXIT=0")) << watcher.Shown();
}

// The node list and the exit codes a script can rely on.
TEST_F(MonitorTmux, TheNodeListNamesTheRunningDoorAndTheExitCodesTellTheCases) {
  const std::vector<std::string> env = {"env", "DOOR_MONITOR_DIR=" + monitorDir_.Path(), BuildDir() + "/doormon"};
  auto run = [&](std::vector<std::string> args) {
    std::vector<std::string> all = env;
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(all);
  };
  const CommandResult list = run({});
  EXPECT_EQ(list.Status, 0);
  EXPECT_TRUE(std::regex_search(list.Output, std::regex("\n +3  " + std::to_string(door_->Pid()) +
                                                         " +John Smith +QuizDoor +[0-9]+ min  " + node_.Dir() + "\n")))
      << list.Output;
  EXPECT_EQ(run({"7"}).Status, 1) << "no door on node 7";
  EXPECT_EQ(run({"x"}).Status, 2);
  EXPECT_EQ(run({"1", "2"}).Status, 2);
  EXPECT_EQ(run({"--help"}).Status, 0);
  door_->HangUp();
  door_->Wait(20s);
  EXPECT_EQ(run({}).Status, 1) << "a door that has ended is still listed";
}

// A socat launcher on the sample remote node, and the sysop's guide's
// "Watching a node" followed against it with the guide's commands (the
// built doormon for the installed one): list, attach, a status page, hang
// up.
const std::string GuideListCommand = "doormon";
const std::string GuideAttachCommand = "doormon 1";

// The guide's command with the built program for the installed one: the
// words after the program's name.
std::vector<std::string> GuideWords(const std::string& command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  words.erase(words.begin());
  return words;
}

class SocatRecipe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (RunCommand({"socat", "-V"}).Status != 0) GTEST_SKIP() << "socat is not installed";
    const std::string make = SourceDir() + "/scripts/make-remote-node.sh '" + node_.Path() + "' '" + BuildDir() + "'";
    ASSERT_EQ(std::system((make + " >/dev/null").c_str()), 0) << make;
    port_ = FreePort();
    socat_ = fork();
    if (socat_ == 0) {
      if (chdir(node_.Path().c_str()) != 0) _exit(126);
      // The door's final screen goes to standard error: not into the test's output.
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 2);
      setenv("FOSSIL_COM1", "fd:0,telnet", 1);
      setenv("DOS_DRIVE_C", node_.Path().c_str(), 1);
      setenv("DOOR_MONITOR_DIR", monitorDir_.Path().c_str(), 1);
      const std::string listen =
          "TCP-LISTEN:" + std::to_string(port_) + ",bind=127.0.0.1,reuseaddr,fork,max-children=1";
      const std::string exec = "EXEC:" + node_.Path() + "/quizdoor,nofork";
      execlp("socat", "socat", listen.c_str(), exec.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  void TearDown() override {
    if (caller_ >= 0) close(caller_);
    if (socat_ > 0) {
      kill(socat_, SIGTERM);
      waitpid(socat_, nullptr, 0);
    }
  }
  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    return ntohs(addr.sin_port);
  }
  // The caller connects (once socat listens) and reads until the needle.
  bool CallAndWaitFor(const std::string& needle) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    for (int i = 0; i < 500 && caller_ < 0; ++i) {
      caller_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (connect(caller_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
      close(caller_);
      caller_ = -1;
      usleep(10000);
    }
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (caller_ >= 0 && received_.find(needle) == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{caller_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(caller_, buf, sizeof buf);
      if (n <= 0) break;
      received_.append(buf, static_cast<size_t>(n));
    }
    return received_.find(needle) != std::string::npos;
  }
  // True once the door has closed the caller's connection.
  bool CallerSeesEnd() {
    for (int i = 0; i < 200; ++i) {
      pollfd p{caller_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      if (read(caller_, buf, sizeof buf) <= 0) return true;
    }
    return false;
  }

  PrivateDir node_{"dmonr"};
  PrivateDir monitorDir_{"dmons"};
  pid_t socat_ = -1;
  int port_ = 0;
  int caller_ = -1;
  std::string received_;
};

TEST_F(SocatRecipe, TheSysopListsAttachesAndHangsUpAsTheGuideSays) {
  ASSERT_TRUE(CallAndWaitFor(std::string(13, '.'))) << received_;
  std::vector<std::string> listCommand = {"env", "DOOR_MONITOR_DIR=" + monitorDir_.Path(), BuildDir() + "/doormon"};
  for (const std::string& w : GuideWords(GuideListCommand)) listCommand.push_back(w);
  const CommandResult list = RunCommand(listCommand);
  EXPECT_EQ(list.Status, 0);
  EXPECT_TRUE(std::regex_search(list.Output,
                                std::regex("\n +1  [0-9]+ +Sysop Sam +QuizDoor +[0-9]+ min  " + node_.Path() + "\n")))
      << list.Output;

  MonitorPane pane(node_.Path(), "doormon-r");
  std::string attach = "\"$0\"";  // the pane's shell has the built doormon as $0
  for (const std::string& w : GuideWords(GuideAttachCommand)) attach += " " + w;
  ASSERT_TRUE(pane.Start(monitorDir_.Path(), attach + "; echo \"TERM-EXIT=$?\"; stty -a | grep -o -- '-*icanon'; read again; " +
                                                 attach + "; echo \"EXIT=$?\"; sleep 30"));
  ASSERT_TRUE(pane.WaitForRow(25, "your keys go to the door")) << pane.Shown();
  // Ended by a signal, doormon detaches and puts the terminal back.
  const pid_t monitor = pane.ChildOfPane();
  ASSERT_GT(monitor, 0);
  kill(monitor, SIGTERM);
  ASSERT_TRUE(pane.WaitForText("TERM-EXIT=0")) << pane.Shown();
  EXPECT_TRUE(pane.WaitFor([](const auto& rows) {
    return std::find(rows.begin(), rows.end(), "icanon") != rows.end();
  })) << "the terminal was not put back\n"
      << pane.Shown();
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitForRow(25, "your keys go to the door")) << pane.Shown();
  EXPECT_TRUE(pane.WaitForText("Sysop is short for system")) << pane.Shown();
  pane.Keys({"F2"});
  EXPECT_TRUE(pane.WaitForRow(23, "Voice#")) << pane.Shown();
  pane.Keys({"M-h"});
  EXPECT_TRUE(CallerSeesEnd()) << "Alt-H did not hang up";
  EXPECT_TRUE(pane.WaitForText("doormon: the door on node 1 has ended")) << pane.Shown();
  EXPECT_TRUE(pane.WaitForText("EXIT=0")) << pane.Shown();
}

}  // namespace
