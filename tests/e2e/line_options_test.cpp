// The command line's say over the caller's line: a host that waits for its
// door to call and is not there, and a sysop who wants the door to
// negotiate telnet on a socket a host handed over.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/quiz_node.h"
#include "support/drop_node.h"

namespace {

using namespace std::chrono_literals;

// A loopback port nothing listens on: bound, and closed again.
int UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

TEST(LineOptions, AHostThatIsNotThereToConnectToEndsTheDoorWithTheReason) {
  DropNode node(StandardQuiz("3"));
  Door32Form form;
  form.Handle = -1;
  node.WriteDoor32(form);
  const std::string where = "127.0.0.1:" + std::to_string(UnusedPort());
  auto door = node.Door({"-CONNECT", where});
  door->WithLine = false;
  door->Start();
  const DoorRun run = door->Wait(20s);
  EXPECT_EQ(run.ExitCode, 9) << "the caller's line not opened\n" << run.Stderr;
  const std::string reason = "-CONNECT " + where + ": cannot connect: Connection refused";
  EXPECT_NE(run.Stderr.find(reason), std::string::npos) << run.Stderr;
  const auto log = node.LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Caller's line not opened: " + reason), std::string::npos) << log[0];
}

// Without -TELNET the same socket gets no offer (the host recipes show it).
TEST(LineOptions, TelnetForcedOnAHandedSocketIsOfferedFirst) {
  DropNode node(StandardQuiz("3"));
  Door32Form form;
  form.Handle = 3;
  node.WriteDoor32(form);
  auto door = node.Door({"-D", node.NodeDir(), "-TELNET"});
  door->FossilCom1 = false;
  door->Start();
  const bool field = door->WaitFor(std::string(20, '.'), 20s);
  door->HangUp();
  const DoorRun run = door->Wait(20s);
  ASSERT_TRUE(field) << run.Received;
  EXPECT_EQ(run.Received.rfind("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00", 0), 0u) << run.Received.substr(0, 40);
  EXPECT_EQ(run.ExitCode, 0);
  const auto log = node.LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log[0].find("Caller's line: socket on descriptor 3, telnet (drop file socket)"), std::string::npos) << log[0];
}

}  // namespace
