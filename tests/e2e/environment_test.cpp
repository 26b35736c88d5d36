// The door started in a bad environment: a node directory it cannot write
// in, a log directory that does not exist, a full disk under the log, no RA
// variable, a FOSSIL_COM1 that names no line, a terminal that goes away.
// Each gives its message or loses what the door may lose, and the door
// still ends cleanly with the session handed back.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

#include "support/quiz_node.h"
#include "session/exit_info_fields.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string Block = "\xE2\x96\xA0";  // character 254 as the local screen shows it
constexpr uid_t Nobody = 65534;

bool WrittenBack(const QuizNode& node) {
  const std::string xi = node.ExitInfo();
  if (xi.size() != node.ExitInfoBefore().size()) return false;
  return std::regex_match(xi.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)"));
}

void SetLogPath(const QuizNode& node, const std::string& path) { node.WriteConfig({.LogPath = path}); }

// The caller plays the quiz to its end, or hangs up inside the first
// answer (which the door logs).
DoorRun Call(DoorProcess& door, bool hangUp) {
  door.Start();
  if (door.WaitFor(EmptyAnswerField(QuizCaller{}), 20s)) {
    if (hangUp) {
      door.Send("fido");
      door.WaitFor("fido");
      door.HangUp();
    } else {
      door.Send(RightWrongRight);
    }
  }
  return door.Wait(30s);
}

class Environment : public ::testing::Test {
 protected:
  void SetUp() override {
    node_.WriteQuiz(StandardQuiz("11"));
    node_.WriteFile("RESULT.TXT", "");
  }
  QuizNode node_;
};

TEST_F(Environment, ANodeDirectoryTheDoorCannotWriteInLosesOnlyTheLogAndActivity) {
  // Root writes anywhere, so the door then runs as nobody; the files the
  // BBS and the sysop left stay writable.
  for (const char* name : {"EXITINFO.BBS", "RESULT.TXT", "QUIZ.CFG"}) chmod((node_.Dir() + "/" + name).c_str(), 0666);
  // The door itself lies in the node, where nobody can reach it wherever
  // the build is.
  fs::remove(node_.Dir() + "/quizdoor");
  fs::copy_file(BuildDir() + "/quizdoor", node_.Dir() + "/quizdoor");
  chmod((node_.Dir() + "/quizdoor").c_str(), 0755);
  chmod(node_.Dir().c_str(), 0555);
  for (bool hangUp : {true, false}) {
    SCOPED_TRACE(hangUp ? "hang-up" : "whole quiz");
    auto door = node_.Door();
    if (geteuid() == 0) {
      door->InChild = [] {
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(125);
      };
    }
    const DoorRun run = Call(*door, hangUp);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_NE(run.Received.find("Which network"), std::string::npos) << run.Stderr;
    EXPECT_TRUE(WrittenBack(node_));
    EXPECT_FALSE(node_.Has(node_.LogName())) << "the log cannot be created here";
    EXPECT_FALSE(node_.Has(node_.ActivityName()));
    EXPECT_EQ(node_.ReadFile("RESULT.TXT"), hangUp ? "" : "Z\x9A" "NDER\r\n");
  }
  chmod(node_.Dir().c_str(), 0700);
}

TEST_F(Environment, ALogDirectoryThatDoesNotExistLosesTheLines) {
  SetLogPath(node_, "C:\\NOLOGS\\RA*N.LOG");
  auto door = node_.Door();
  const DoorRun run = Call(*door, true);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_TRUE(WrittenBack(node_));
  EXPECT_FALSE(node_.Has("NOLOGS"));
  EXPECT_FALSE(node_.Has(node_.ActivityName()));
}

// A log directory with no room left: a small tmpfs filled to the brim where
// this machine lets a test mount one, else a file-size limit the log is
// already past.
class FullLogDisk {
 public:
  explicit FullLogDisk(const std::string& dir) : dir_(dir) {
    fs::create_directory(dir_);
    mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=8k") == 0;
    std::ofstream log(dir_ + "/RA3.LOG", std::ios::binary);
    const std::string line = "> 05-Mar 14:02:07 RA01 A line the BBS wrote before.\r\n";
    if (mounted_) {
      // Filled line by line until the file system refuses more.
      for (int i = 0; i < 4096 && log.write(line.data(), static_cast<std::streamsize>(line.size())); ++i) log.flush();
    } else {
      for (size_t size = 0; size < 2 * Limit; size += line.size()) log << line;
    }
  }
  ~FullLogDisk() {
    if (mounted_) umount(dir_.c_str());
  }
  bool Mounted() const { return mounted_; }
  // For a door run when no tmpfs could be had.
  static void LimitFileSize() {
    rlimit limit{Limit, Limit};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
  }

 private:
  static constexpr rlim_t Limit = 32 * 1024;  // well above EXITINFO.BBS
  std::string dir_;
  bool mounted_ = false;
};

TEST_F(Environment, AFullDiskUnderTheLogLosesTheLines) {
  SetLogPath(node_, "C:\\LOGS\\RA*N.LOG");
  std::string logBefore;
  {
    FullLogDisk disk(node_.Dir() + "/LOGS");
    logBefore = node_.ReadFile("LOGS/RA3.LOG");
    ASSERT_FALSE(logBefore.empty());
    auto door = node_.Door();
    if (!disk.Mounted()) door->InChild = FullLogDisk::LimitFileSize;
    const DoorRun run = Call(*door, true);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(WrittenBack(node_));
    EXPECT_FALSE(node_.Has(node_.ActivityName()));
    const std::string logAfter = node_.ReadFile("LOGS/RA3.LOG");
    EXPECT_EQ(logAfter.substr(0, logBefore.size()), logBefore) << "the lines already there are kept";
    EXPECT_EQ(logAfter.find("Carrier lost."), std::string::npos);
    std::cout << "full log disk made with " << (disk.Mounted() ? "a filled 8 KB tmpfs" : "a file-size limit") << "\n";
  }
}

TEST_F(Environment, WithoutRaAHostElsewhereIsNotFound) {
  fs::create_directory(node_.Dir() + "/SYS");
  fs::rename(node_.Dir() + "/CONFIG.RA", node_.Dir() + "/SYS/CONFIG.RA");
  const std::string before = node_.ExitInfo();
  auto door = node_.Door();  // the test environment sets no RA
  door->WithLine = false;
  door->Start();
  const DoorRun ended = door->Wait(20s);
  EXPECT_EQ(ended.ExitCode, 7) << "no host";
  EXPECT_NE(ended.Stderr.find(" " + Block + " No BBS system detected, halting !"), std::string::npos) << ended.Stderr;
  EXPECT_EQ(node_.ExitInfo(), before);
}

class LineNamedWrongly : public Environment, public ::testing::WithParamInterface<const char*> {};

TEST_P(LineNamedWrongly, EndsWithTheFossilMessageAndHandsTheSessionBack) {
  auto door = node_.Door();
  door->WithLine = false;
  door->Env["FOSSIL_COM1"] = GetParam();
  door->Start();
  const DoorRun run = door->Wait(20s);
  EXPECT_EQ(run.ExitCode, 9) << "the caller's line not opened";
  EXPECT_NE(run.Stderr.find("Unable to initialize fossil driver!!"), std::string::npos) << run.Stderr;
  EXPECT_TRUE(WrittenBack(node_));
  EXPECT_FALSE(node_.Has(node_.ActivityName()));
  // One line in the log names the variable and what is wrong with it.
  const auto log = node_.LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Caller's line not opened: FOSSIL_COM1"), std::string::npos) << log[0];
}

INSTANTIATE_TEST_SUITE_P(FossilCom1, LineNamedWrongly,
                         ::testing::Values("/dev/no-such-line", "fd:63", "fd:x", "", "/tmp"));

// The door's own terminal, a pty whose other side the test holds, goes
// away in the middle of the call: the door gets SIGHUP and its terminal
// gives only errors from then on.
TEST_F(Environment, ATerminalThatGoesAwayEndsTheDoorCleanly) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  auto door = node_.Door();
  door->Env["TERM"] = "xterm";
  door->InChild = [slave] {
    setsid();
    const int tty = open(slave.c_str(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(125);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    if (tty > 2) close(tty);
  };
  door->Start();
  // The terminal is read as a terminal emulator would.
  std::atomic<bool> reading{true};
  std::thread drain([&] {
    char buf[4096];
    while (reading) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) > 0 && read(master, buf, sizeof buf) <= 0) break;
    }
  });
  const bool field = door->WaitFor(EmptyAnswerField(QuizCaller{}), 20s);
  reading = false;
  drain.join();
  close(master);
  ASSERT_TRUE(field) << door->Received();
  const DoorRun run = door->Wait(20s);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(WrittenBack(node_));
  EXPECT_FALSE(node_.Has(node_.ActivityName()));
  EXPECT_EQ(node_.ReadFile("RESULT.TXT"), "");
  EXPECT_EQ(node_.LogLines().size(), 0u);
}

// The same under tmux, as a sysop runs the door's console: the tmux server
// killed in the middle of the call. The door is the pane's own process, so
// the hang-up of its terminal reaches it; the caller is on a pty line.
TEST_F(Environment, ATmuxServerKilledUnderTheDoorEndsItCleanly) {
  if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string line = ptsname(master);
  const std::string tmux = "env -u TMUX tmux -L quizdoor-test-" + std::to_string(getpid()) + " -f /dev/null ";
  const std::string command = "cd " + node_.Dir() + " && exec env TERM=tmux-256color DOS_DRIVE_C=" + node_.Dir() +
                              " FOSSIL_COM1=" + line + " ./quizdoor 2>/dev/null";
  ASSERT_EQ(system((tmux + "new-session -d -s door -x 80 -y 25 \"" + command + "\"").c_str()), 0);
  const std::string pidFile = node_.Dir() + "/pane.pid";
  ASSERT_EQ(system((tmux + "display-message -p -t door '#{pane_pid}' > " + pidFile).c_str()), 0);
  const pid_t pid = static_cast<pid_t>(std::stol(node_.ReadFile("pane.pid")));
  // The caller's side of the line.
  std::string received;
  const auto end = std::chrono::steady_clock::now() + 20s;
  fcntl(master, F_SETFL, O_NONBLOCK);
  while (received.find(EmptyAnswerField(QuizCaller{})) == std::string::npos && std::chrono::steady_clock::now() < end) {
    char buf[4096];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) received.append(buf, static_cast<size_t>(n));
    else std::this_thread::sleep_for(10ms);
  }
  const bool field = received.find(EmptyAnswerField(QuizCaller{})) != std::string::npos;
  EXPECT_EQ(system((tmux + "kill-server").c_str()), 0);
  bool gone = false;
  for (int i = 0; i < 2000 && !gone; ++i) {
    gone = kill(pid, 0) != 0;
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  if (!gone) kill(pid, SIGKILL);
  close(master);
  ASSERT_TRUE(field) << received;
  EXPECT_TRUE(gone) << "the door outlived its terminal";
  EXPECT_TRUE(WrittenBack(node_));
  EXPECT_FALSE(node_.Has(node_.ActivityName()));
  EXPECT_EQ(node_.LogLines().size(), 0u);
}

}  // namespace
