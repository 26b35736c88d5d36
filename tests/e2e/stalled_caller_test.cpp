// A caller who stops reading, on the real door: a TCP connection whose
// caller end has a small receive buffer, a burst of keys at the first
// answer field (each past the full field answered with a bell), and then
// nothing read while the caller stays connected. The door's output fills
// the connection and the door waits to send. It must still end at the
// caller's time limit and hand the time back charged, and the sysop's
// Alt-H, at the console or from a node monitor, must end the call at once.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/sockios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "support/quiz_node.h"
#include "platform/pc/keyboard.h"
#include "platform/monitor/monitor_client.h"
#include "platform/pc/scan_codes.h"
#include "session/exit_info_fields.h"
#include "support/drop_node.h"
#include "support/pty_terminal.h"
#include "util/bytes.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

const char* const FakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
constexpr size_t BurstKeys = 96 * 1024;  // past what the connection and the door's buffer hold

// The caller's connection: the caller's end with a small receive buffer
// (set before it connects, so the window is small from the start), the
// door's end with a small send buffer.
class CallerLine {
 public:
  CallerLine() {
    int port = 0;
    const int listener = LoopbackListener(&port);
    if (listener < 0) return;
    caller_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 4096;
    setsockopt(caller_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(caller_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
      door_ = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    if (door_ >= 0) setsockopt(door_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  }
  ~CallerLine() {
    CloseDoorEnd();
    if (caller_ >= 0) close(caller_);
  }
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;

  bool Open() const { return caller_ >= 0 && door_ >= 0; }
  int Caller() const { return caller_; }
  int DoorEnd() const { return door_; }
  // Once the door holds it: this process keeps no copy.
  void CloseDoorEnd() {
    if (door_ >= 0) close(door_);
    door_ = -1;
  }

  // Reads until the needle has come; false at the end or the limit.
  bool ReadUntil(const std::string& needle, std::chrono::milliseconds limit = 20s) {
    const auto end = Steady::now() + limit;
    while (got_.find(needle) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Steady::now()).count();
      if (left <= 0) return false;
      pollfd p{caller_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(caller_, buf, sizeof buf);
      if (n <= 0) return false;
      got_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  const std::string& Got() const { return got_; }

  // The burst: keys sent as far as the connection takes them, without a
  // byte read meanwhile.
  size_t SendBurst(size_t keys) {
    const std::string burst(keys, 'x');
    size_t sent = 0;
    const auto end = Steady::now() + 5s;
    while (sent < burst.size() && Steady::now() < end) {
      const ssize_t n = send(caller_, burst.data() + sent, burst.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) break;
      pollfd p{caller_, POLLOUT, 0};
      poll(&p, 1, 20);
    }
    return sent;
  }

  // The door can send no more: what waits unread at the caller and what the
  // door's side still holds stay as they are for half a second.
  bool WaitForTheStall(std::chrono::milliseconds limit = 20s) {
    const auto end = Steady::now() + limit;
    int lastUnread = -1, lastQueued = -1;
    auto stableSince = Steady::now();
    while (Steady::now() < end) {
      int unread = 0, queued = 0;
      ioctl(caller_, FIONREAD, &unread);
      ioctl(door_, SIOCOUTQ, &queued);
      if (unread != lastUnread || queued != lastQueued) {
        lastUnread = unread;
        lastQueued = queued;
        stableSince = Steady::now();
      } else if (queued > 0 && Steady::now() - stableSince >= 500ms) {
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

 private:
  int caller_ = -1, door_ = -1;
  std::string got_;
};

// Waits for the door's end without reaping it (so DoorProcess::Wait can)
// and without reading the line; false when it is still running.
bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Steady::now() + limit;
  while (Steady::now() < end) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The door on the node with the caller's line as its descriptor 3 or as its
// standard input and output, as the host hands it over.
enum class LineAt { Descriptor3, StandardStreams };

void GiveTheLine(DoorProcess& door, const CallerLine& line, LineAt at) {
  door.WithLine = false;
  if (at == LineAt::Descriptor3) door.Env["FOSSIL_COM1"] = "fd:3";
  const int fd = line.DoorEnd();
  auto before = door.InChild;
  door.InChild = [before, fd, at] {
    if (before) before();
    if (at == LineAt::Descriptor3) {
      dup2(fd, 3);
    } else {
      dup2(fd, 0);
      dup2(fd, 1);
    }
  };
}

// The caller at the first answer field, the burst sent, the door stalled.
void StallTheCaller(CallerLine& line, DoorProcess& door, const std::string& field) {
  door.Start();
  ASSERT_TRUE(line.ReadUntil(field)) << "no answer field:\n" << line.Got();
  EXPECT_EQ(line.SendBurst(BurstKeys), BurstKeys);
  ASSERT_TRUE(line.WaitForTheStall()) << "the door's output never stalled";
  line.CloseDoorEnd();
}

// What the host is handed back: the minutes left and those used.
struct HandedBack {
  int MinutesLeft = -1;
  int MinutesUsed = -1;  // of the call; -1 where the host file has no such field
  int SecondsLeft = -1;  // DOOR.SYS only
};

struct HostCase {
  const char* Name;
  HandedBack (*Run)(int minutesLeft, bool& ended);
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.Name; }

// The door under libfaketime, the clock 60 times fast: a minute of the
// caller's time is a second here.
void FastClock(DoorProcess& door) {
  door.Env["LD_PRELOAD"] = FakeTimeLibrary;
  door.Env["FAKETIME"] = "+0 x60";
  door.Env["FAKETIME_NO_CACHE"] = "1";
}

constexpr auto EndGuard = 60s;  // an hour of the fast clock

HandedBack OnRemoteAccess(int minutesLeft, bool& ended) {
  QuizCaller caller;
  caller.TimeLeft = static_cast<uint16_t>(minutesLeft);
  caller.MinutesUsed = 7;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("2"));
  CallerLine line;
  if (!line.Open()) return {};
  auto door = node.Door();
  FastClock(*door);
  GiveTheLine(*door, line, LineAt::Descriptor3);
  StallTheCaller(line, *door, EmptyAnswerField(caller));
  if (::testing::Test::HasFatalFailure()) return {};
  ended = EndsWithin(door->Pid(), EndGuard);
  const DoorRun run = door->Wait(1s);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_TRUE(node.ExitInfoWrittenBack());
  const std::string back = node.ExitInfo();
  if (back.size() < Xi::Size) return {};
  const ConstImage img(reinterpret_cast<const uint8_t*>(back.data()), back.size());
  return {GetWord(img, Xi::TimeLeft), GetInteger(img, Xi::Elapsed) - caller.MinutesUsed, -1};
}

HandedBack OnDoorSys(int minutesLeft, bool& ended) {
  DropCaller caller;
  caller.MinutesLeft = minutesLeft;
  DropNode node(StandardQuiz("2"), caller);
  node.WriteDoorSys();
  CallerLine line;
  if (!line.Open()) return {};
  auto door = node.Door({});
  FastClock(*door);
  GiveTheLine(*door, line, LineAt::StandardStreams);
  StallTheCaller(line, *door, EmptyAnswerField(QuizCaller{}));
  if (::testing::Test::HasFatalFailure()) return {};
  ended = EndsWithin(door->Pid(), EndGuard);
  const DoorRun run = door->Wait(1s);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  const auto lines = DropNode::Lines(node.ReadNodeFile("DOOR.SYS"));
  if (lines.size() < 19) return {};
  return {std::stoi(lines[18]), -1, std::stoi(lines[17])};
}

const HostCase Hosts[] = {{"ExitInfoBbs", OnRemoteAccess}, {"DoorSys", OnDoorSys}};

class StalledCallerTimeLimit : public ::testing::TestWithParam<HostCase> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(FakeTimeLibrary)) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "libfaketime cannot be preloaded into a sanitizer build";
#endif
  }
};

// Three minutes left: the door ends when they are used up, and hands back
// none left, all three charged.
TEST_P(StalledCallerTimeLimit, TheDoorEndsAtTheLimitWithTheTimeCharged) {
  bool ended = false;
  const HandedBack back = GetParam().Run(3, ended);
  EXPECT_TRUE(ended) << "the door was still running an hour (of its clock) into a call of three minutes";
  EXPECT_EQ(back.MinutesLeft, 0);
  if (back.MinutesUsed >= 0) {
    EXPECT_EQ(back.MinutesUsed, 3);
  }
  if (back.SecondsLeft >= 0) {
    EXPECT_EQ(back.SecondsLeft, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, StalledCallerTimeLimit, ::testing::ValuesIn(Hosts),
                         [](const auto& info) { return std::string(info.param.Name); });

// The sysop's Alt-H while the caller is stalled: the door hangs up and ends
// on the lost carrier, long before the caller's hour is up.
class StalledCallerHangUp : public ::testing::Test {
 protected:
  void SetUp() override {
    node_.WriteQuiz(StandardQuiz("2"));
    ASSERT_TRUE(line_.Open());
    door_ = node_.Door();
  }
  void ExpectHungUpAtOnce() {
    EXPECT_TRUE(EndsWithin(door_->Pid(), 10s)) << "the door was still running 10 s after the sysop's Alt-H";
    const DoorRun run = door_->Wait(1s);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(node_.ExitInfoWrittenBack());
    bool carrierLost = false;
    for (const std::string& l : node_.LogLines()) carrierLost = carrierLost || l.find("Carrier lost.") != std::string::npos;
    EXPECT_TRUE(carrierLost) << "the log does not say the line was dropped";
  }
  QuizCaller caller_;
  QuizNode node_{caller_};
  CallerLine line_;
  std::unique_ptr<DoorProcess> door_;
};

TEST_F(StalledCallerHangUp, AltHAtTheConsoleEndsTheCallAtOnce) {
  PtyTerminal terminal;
  terminal.AttachTo(*door_);
  GiveTheLine(*door_, line_, LineAt::Descriptor3);
  StallTheCaller(line_, *door_, EmptyAnswerField(caller_));
  if (HasFatalFailure()) return;
  terminal.Type("\x1bh");
  ExpectHungUpAtOnce();
}

TEST_F(StalledCallerHangUp, AltHFromANodeMonitorEndsTheCallAtOnce) {
  GiveTheLine(*door_, line_, LineAt::Descriptor3);
  StallTheCaller(line_, *door_, EmptyAnswerField(caller_));
  if (HasFatalFailure()) return;
  MonitorClient monitor;
  std::string error;
  const auto end = Steady::now() + 10s;
  while (!monitor.Connect(door_->MonitorDir(), RaNode::Node, error) && Steady::now() < end)
    std::this_thread::sleep_for(20ms);
  ASSERT_GE(monitor.Fd(), 0) << error;
  ASSERT_TRUE(monitor.Send(EncodeAttach({MonitorProtocolVersion, true})));
  ASSERT_TRUE(monitor.ReadUntil(MonitorFrameType::Screen, 10000)) << "the door never served its monitor";
  const BiosKey altH{0, Scan::AltH};
  ASSERT_TRUE(monitor.Send(EncodeKeys(std::span<const BiosKey>(&altH, 1))));
  ExpectHungUpAtOnce();
}

}  // namespace
