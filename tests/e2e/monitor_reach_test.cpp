// Reaching a door's monitor socket when something is in the way: a door
// that does not serve its socket (stopped here, as a door caught in a long
// stretch of work would be), a socket whose queue of connections is full,
// and connections that never attach. doormon must always end within its
// time-out and say what it found; the sysop must always get in.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/quiz_node.h"
#include "platform/monitor/monitor_client.h"
#include "platform/monitor/monitor_server.h"
#include "support/private_dir.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

struct Ran {
  int Status = -1;  // -1: still running at the guard's end (then killed)
  std::string Output;  // standard output and error together
};

// doormon with the monitor directory, killed when it runs past the guard:
// a doormon that hangs is the fault these tests look for, so it must not
// hang the test.
Ran RunDoormon(const std::string& monitorDir, const std::vector<std::string>& args,
               std::chrono::milliseconds guard = 15s) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    setenv("DOOR_MONITOR_DIR", monitorDir.c_str(), 1);
    const std::string program = BuildDir() + "/doormon";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  Ran ran;
  const auto end = Steady::now() + guard;
  bool killed = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Steady::now()).count();
    if (left <= 0) {
      kill(child, SIGKILL);
      killed = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[1024];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    ran.Output.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!killed && WIFEXITED(status)) ran.Status = WEXITSTATUS(status);
  return ran;
}

// One connection to the socket without blocking; -1 when the socket's
// queue is full (or nothing listens).
int ConnectNow(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
  close(fd);
  return -1;
}

// True once the door has closed the connection.
bool ClosedWithin(int fd, std::chrono::milliseconds limit) {
  const auto end = Steady::now() + limit;
  while (Steady::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[256];
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
  return false;
}

class MonitorReach : public ::testing::Test {
 protected:
  void SetUp() override {
    node_.WriteQuiz(StandardQuiz("2"));
    door_ = node_.Door();
    door_->Env["DOOR_MONITOR_DIR"] = monitorDir_.Path();
    door_->Start();
    ASSERT_TRUE(door_->WaitFor(EmptyAnswerField(QuizCaller{}), 20s)) << door_->Received();
    // The socket opens at the door's first wait, just after the field went out.
    struct stat st {};
    for (int i = 0; i < 500 && lstat(Socket().c_str(), &st) != 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(lstat(Socket().c_str(), &st), 0) << "no monitor socket";
  }
  void TearDown() override {
    for (int fd : held_) close(fd);
    if (door_ && door_->Pid() > 0) kill(door_->Pid(), SIGCONT);
  }
  // The door's socket, whatever its name: the only one in the directory.
  std::string Socket() const {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(monitorDir_.Path(), ec))
      if (e.is_socket()) return e.path().string();
    return monitorDir_.Path() + "/none";
  }
  Ran List() { return RunDoormon(monitorDir_.Path(), {}); }
  // The door's line in the node list: its node, process, caller, name,
  // time and where it runs.
  std::regex Listed() const {
    return std::regex("\n +3  " + std::to_string(door_->Pid()) + " +John Smith +QuizDoor +[0-9]+ min  " + node_.Dir() +
                      "\n");
  }
  Ran AttachToNode() { return RunDoormon(monitorDir_.Path(), {std::to_string(QuizNode::Node)}); }

  QuizNode node_;
  PrivateDir monitorDir_{"dmonq"};
  std::unique_ptr<DoorProcess> door_;
  std::vector<int> held_;
};

const std::regex NotAnswering("\n +3  .*does not answer");

// A door that takes no connection for a while: doormon says that a door is
// there and does not answer, and says it within its time-out even when the
// socket's queue is full; once the door serves its socket again, it lists.
TEST_F(MonitorReach, ADoorThatDoesNotServeItsSocketIsSaidToBeThereAndNotAnswering) {
  door_->Signal(SIGSTOP);
  const Ran quiet = List();
  EXPECT_EQ(quiet.Status, 3) << quiet.Output;
  EXPECT_TRUE(std::regex_search(quiet.Output, NotAnswering)) << quiet.Output;
  EXPECT_EQ(quiet.Output.find("no door is running"), std::string::npos) << quiet.Output;

  // What the kernel queues for the stopped door, until it takes no more.
  for (int i = 0; i < 64; ++i) {
    const int fd = ConnectNow(Socket());
    if (fd < 0) break;
    held_.push_back(fd);
  }
  ASSERT_EQ(ConnectNow(Socket()), -1) << "the socket's queue never filled";
  Ran full, attach;
  std::thread lister([&] { full = List(); });
  attach = AttachToNode();
  lister.join();
  EXPECT_EQ(full.Status, 3) << full.Output;
  EXPECT_TRUE(std::regex_search(full.Output, NotAnswering)) << full.Output;
  EXPECT_EQ(attach.Status, 3) << attach.Output;
  EXPECT_NE(attach.Output.find("node 3"), std::string::npos) << attach.Output;
  EXPECT_NE(attach.Output.find("does not answer"), std::string::npos) << attach.Output;

  for (int fd : held_) close(fd);
  held_.clear();
  door_->Signal(SIGCONT);
  const Ran again = List();
  EXPECT_EQ(again.Status, 0) << again.Output;
  EXPECT_TRUE(std::regex_search(again.Output, Listed())) << again.Output;
}

// Connections that never say a word, more of them than the door has room
// for: the node list and the sysop's attach get in all the same, and each
// silent one is closed after the short time it has to attach.
TEST_F(MonitorReach, ConnectionsThatNeverAttachNeverKeepTheSysopOut) {
  for (int i = 0; i < 8; ++i) {
    int fd = -1;
    for (int tries = 0; tries < 200 && fd < 0; ++tries) {
      fd = ConnectNow(Socket());
      if (fd < 0) std::this_thread::sleep_for(10ms);
    }
    ASSERT_GE(fd, 0) << "connection " << i;
    held_.push_back(fd);
  }
  const Ran list = List();
  EXPECT_EQ(list.Status, 0) << list.Output;
  EXPECT_TRUE(std::regex_search(list.Output, Listed())) << list.Output;

  MonitorClient sysop;
  std::string error;
  ASSERT_TRUE(sysop.Connect(monitorDir_.Path(), QuizNode::Node, error)) << error;
  ASSERT_TRUE(sysop.Send(EncodeAttach({MonitorProtocolVersion, true})));
  const auto hello = sysop.ReadUntil(MonitorFrameType::Hello, 5000);
  ASSERT_TRUE(hello) << "the sysop's attach was refused";
  EXPECT_EQ(DecodeHello(hello->Payload)->Role, MonitorRole::Drives);

  for (size_t i = 0; i < held_.size(); ++i)
    EXPECT_TRUE(ClosedWithin(held_[i], std::chrono::milliseconds(MonitorAttachMs) + 3s))
        << "silent connection " << i << " is still open";
  std::vector<MonitorFrame> frames;
  while (sysop.Read(100, frames) && !frames.empty()) frames.clear();
  EXPECT_FALSE(sysop.Ended()) << "the attached sysop was closed with the silent ones";
}

}  // namespace
