// Lines on the door's standard streams: what a descriptor is, a line of
// two pipes, a line chosen without the environment, and standard error
// kept off the caller's line.
#include <fcntl.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/line/descriptor_kind.h"
#include "platform/time/idle_wait.h"
#include "platform/line/line_config.h"
#include "platform/line/line_driver.h"
#include "platform/line_peer.h"
#include "platform/base/reset_registry.h"
#include "platform/line/standard_error.h"
#include "platform/line/standard_line.h"
#include "platform/line/stdio_line.h"
#include "serial/fossil.h"

namespace {

constexpr uint16_t Port = 0;
// An upper bound for waits whose event the test has already caused, not a delay that a test counts
// on.
constexpr int SafetyMs = 5000;

// Builds the value a parsed setting is compared with. An out of -1 means that in serves both ways,
// so "fd:3/3" must equal Descriptors(3), not Descriptors(3, 3). Fields not set here keep their
// defaults and still take part in the comparison.
LineConfig Descriptors(int in, int out = -1, bool telnet = false) {
  LineConfig c;
  c.Type = LineConfig::Kind::Descriptor;
  c.Fd = in;
  c.OutFd = out;
  c.Telnet = telnet;
  return c;
}

// Owns both ends and closes them at scope end, where -1 marks an end there is nothing to close
// for. A test that closes an end early must set it to -1, or the destructor closes that number
// again, by then perhaps another file's. Don't copy one: both copies would close the same
// descriptors.
struct Pipe {
  int Read = -1, Write = -1;
  Pipe() {
    int p[2];
    if (pipe2(p, O_CLOEXEC) == 0) {
      Read = p[0];
      Write = p[1];
    }
  }
  ~Pipe() {
    if (Read >= 0) close(Read);
    if (Write >= 0) close(Write);
  }
};

struct SocketPair {
  int A = -1, B = -1;
  SocketPair() {
    int s[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) == 0) {
      A = s[0];
      B = s[1];
    }
  }
  ~SocketPair() {
    if (A >= 0) close(A);
    if (B >= 0) close(B);
  }
};

// Name keeps the slave's path, so that a test can open the same terminal a second time or give it
// as a device setting.
struct PtyPair {
  int Master = -1, Slave = -1;
  std::string Name;
  PtyPair() {
    char name[128];
    if (openpty(&Master, &Slave, name, nullptr, nullptr) == 0) Name = name;
  }
  ~PtyPair() {
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
  }
};

// Standard error on another file for the life of the object (-1: closed).
class StandardErrorOn {
 public:
  // The copy is taken in the initializer, before the body replaces or closes descriptor 2, so the
  // original stays reachable. With -1 the number 2 is left free, and a file opened during the
  // object's life may be given it.
  explicit StandardErrorOn(int fd) : saved_(dup(STDERR_FILENO)) {
    if (fd >= 0) {
      dup2(fd, STDERR_FILENO);
    } else {
      close(STDERR_FILENO);
    }
  }
  ~StandardErrorOn() {
    // Puts the original back whether descriptor 2 was redirected or closed, since dup2 first
    // closes whatever is there.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// The environment and the kit's state belong to the whole process, so both are cleared before and
// after each test: nothing is inherited from an earlier test or left to a later one.
class LineStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("FOSSIL_COM1");
    unsetenv("FOSSIL_COM2");
    ResetKit();
  }
  void TearDown() override {
    unsetenv("FOSSIL_COM1");
    unsetenv("FOSSIL_COM2");
    ResetKit();
  }
};

TEST(DescriptorKinds, TellEachKindOfFile) {
  SocketPair sockets;
  Pipe pipe;
  PtyPair pty;
  // A regular file that any running process has; read-only, as a program being executed can't be
  // opened for writing.
  const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int dir = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A number that was valid and no longer is. It is made after the other descriptors are open, as
  // the next open would take the freed number and give it a kind again.
  int closed = dup(null);
  close(closed);
  struct Case {
    const char* Name;
    int Fd;
    DescriptorKind Expected;
  };
  const Case cases[] = {
      {"a socket", sockets.A, DescriptorKind::Socket},
      {"a pipe's read end", pipe.Read, DescriptorKind::Pipe},
      {"a pipe's write end", pipe.Write, DescriptorKind::Pipe},
      {"a pty's slave", pty.Slave, DescriptorKind::Terminal},
      {"a pty's master", pty.Master, DescriptorKind::Terminal},
      {"a regular file", file, DescriptorKind::File},
      {"/dev/null", null, DescriptorKind::Other},
      {"a directory", dir, DescriptorKind::Other},
      {"a closed descriptor", closed, DescriptorKind::None},
      {"no descriptor", -1, DescriptorKind::None},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOf(c.Fd), c.Expected) << c.Name;
  close(file);
  close(null);
  close(dir);
}

TEST(LineConfigSplit, ParsesAnOutputDescriptorOfItsOwn) {
  struct Case {
    const char* Text;
    std::optional<LineConfig> Expected;
  };
  // A setting reads fd:in/out, so "fd:0/1,telnet" gives input 0, output 1 and telnet on. A half
  // that is missing, negative or no number, or a third part, refuses the whole text instead of
  // falling back on one descriptor.
  const Case cases[] = {
      {"fd:0/1", Descriptors(0, 1)},
      {"fd:0/1,telnet", Descriptors(0, 1, true)},
      {"fd:7/12", Descriptors(7, 12)},
      {"fd:3/3", Descriptors(3)},  // one descriptor both ways is the plain form
      {"fd:0/", std::nullopt},
      {"fd:/1", std::nullopt},
      {"fd:0/x", std::nullopt},
      {"fd:0/1/2", std::nullopt},
      {"fd:0/-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLineConfig(c.Text), c.Expected) << c.Text;
}

TEST_F(LineStreams, AChosenLineComesBeforeTheEnvironmentUntilTheKitIsReset) {
  // Descriptor 5 need not be open, as only configurations are compared. The reset drops the choice
  // but leaves the environment, which is why fd:5 shows up again at the end.
  setenv("FOSSIL_COM1", "fd:5", 1);
  ChooseLine(0, Descriptors(0, 1));
  EXPECT_EQ(LineConfigForPort(0), Descriptors(0, 1));
  EXPECT_EQ(LineConfigForPort(1), ParseLineConfig("/dev/ttyS1")) << "another port keeps its own";
  ResetKit();
  EXPECT_EQ(LineConfigForPort(0), Descriptors(5));
}

TEST(StandardStreamsLines, OneFileServesBothWaysAndTwoPipesAreSplit) {
  SocketPair sockets;
  Pipe in, out;
  PtyPair pty;
  // Two ways of being one file under different numbers: a dup shares the socket's open file, while
  // the pty's slave is opened anew by its path. Comparing descriptor numbers would miss both.
  // O_NOCTTY keeps the terminal from becoming the test's controlling one.
  const int socketCopy = dup(sockets.A);
  const int ptyAgain = open(pty.Name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  int closed = dup(sockets.B);
  close(closed);
  struct Case {
    const char* Name;
    int In, Out;
    std::optional<LineConfig> Expected;
  };
  const Case cases[] = {
      {"one socket", sockets.A, socketCopy, Descriptors(sockets.A)},
      {"one pty, opened twice", pty.Slave, ptyAgain, Descriptors(pty.Slave)},
      {"two pipes", in.Read, out.Write, Descriptors(in.Read, out.Write)},
      {"output closed", in.Read, closed, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StandardStreamsLine(c.In, c.Out), c.Expected) << c.Name;
  close(socketCopy);
  close(ptyAgain);
}

// The driver on a line of two pipes: the caller writes into one and reads
// the other.
class PipeLine : public LineStreams {
 protected:
  void SetUp() override {
    LineStreams::SetUp();
    const std::string value = "fd:" + std::to_string(toDoor.Read) + "/" + std::to_string(fromDoor.Write);
    setenv("FOSSIL_COM1", value.c_str(), 1);
    ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  }
  void TearDown() override {
    // The driver goes while its pipes are still open and before the kit is reset.
    driver.reset();
    LineStreams::TearDown();
  }
  bool Carrier() { return (driver->Status(Port) & FossilBits::Carrier) != 0; }

  Pipe toDoor, fromDoor;
  std::unique_ptr<LineDriver> driver = std::make_unique<LineDriver>();
};

TEST_F(PipeLine, CarriesBytesBothWays) {
  ASSERT_TRUE(Carrier());
  std::string out;
  // The cast keeps the low eight bits, so all 256 byte values pass 64 times and one altered on the
  // way would show.
  for (int i = 0; i < 64 * 256; ++i) out += static_cast<char>(i);  // more than a pipe and the buffer hold
  std::string atCaller;
  // Reads while the door is still sending, since a pipe holds only so much. The string belongs to
  // the thread until join, so it is compared after that.
  std::thread reader([&] { atCaller = PeerRead(fromDoor.Read, out.size()); });
  for (unsigned char c : out) driver->Transmit(Port, c);
  driver->Flush(Port);
  while (!(driver->Status(Port) & FossilBits::OutputEmpty) && Carrier()) IdleWait(10);
  reader.join();
  EXPECT_EQ(atCaller, out);

  PeerWrite(toDoor.Write, "hello");
  // The bytes may come in pieces, so each wait is followed by taking all that is ready. A lost
  // carrier ends the loop, and the comparison then fails.
  std::string atDoor;
  while (atDoor.size() < 5 && Carrier()) {
    IdleWait(SafetyMs);
    while (driver->Status(Port) & FossilBits::DataReady) atDoor += static_cast<char>(driver->Receive(Port));
  }
  EXPECT_EQ(atDoor, "hello");
}

TEST_F(PipeLine, TheInputEndingIsACarrierLoss) {
  ASSERT_TRUE(Carrier());
  close(toDoor.Write);  // the caller stops sending: the input pipe ends
  toDoor.Write = -1;
  IdleWait(SafetyMs);
  EXPECT_FALSE(Carrier());
}

TEST_F(PipeLine, NoOneReadingTheOutputIsACarrierLoss) {
  ASSERT_TRUE(Carrier());
  // This was the pipe's only read end. The input pipe stays open, so the loss can come from the
  // output side alone.
  close(fromDoor.Read);
  fromDoor.Read = -1;
  IdleWait(SafetyMs);  // the output side reports its reader's end unasked
  EXPECT_FALSE(Carrier());
  // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process; getting
  // to the next check shows that it didn't.
  driver->Transmit(Port, 'x');  // and a write there is no error of the door's
  EXPECT_FALSE(Carrier());
}

TEST_F(LineStreams, StandardErrorIsTheLineOnlyWhenItIsTheSameFile) {
  SocketPair line, other;
  Pipe in, out, elsewhere;
  PtyPair pty;
  // How the kit learns of the line: from the environment, from ChooseLine, from a noted
  // descriptor, or not at all.
  enum class Told { Nothing, Environment, Chosen, Noted };
  struct Case {
    const char* Name;
    int StandardError;
    Told How;
    std::string Setting;  // for Environment and Chosen
    int NotedFd;
    bool Expected;
  };
  const std::string lineFd = std::to_string(line.A);
  // In the closed case the setting names descriptor 2 itself: the number matches, but with no file
  // open there the answer must be false.
  const Case cases[] = {
      {"a pipe of its own", elsewhere.Write, Told::Environment, "fd:" + lineFd, -1, false},
      {"another socket", other.A, Told::Environment, "fd:" + lineFd, -1, false},
      {"the socket the setting names", line.A, Told::Environment, "fd:" + lineFd + ",telnet", -1, true},
      {"the socket the chosen line names", line.A, Told::Chosen, "fd:" + lineFd, -1, true},
      {"the socket the driver opened", line.A, Told::Noted, "", line.A, true},
      {"the output pipe of a split line", out.Write, Told::Environment,
       "fd:" + std::to_string(in.Read) + "/" + std::to_string(out.Write), -1, true},
      {"the terminal a device path names", pty.Slave, Told::Environment, pty.Name, -1, true},
      {"the terminal the driver opened", pty.Slave, Told::Noted, "", pty.Slave, true},
      {"closed", -1, Told::Environment, "fd:2", -1, false},
      {"nothing named", line.A, Told::Nothing, "", -1, false},
  };
  for (const Case& c : cases) {
    ResetKit();
    // Resetting the kit leaves the environment alone, so the previous case's setting has to be
    // removed separately.
    unsetenv("FOSSIL_COM2");
    if (c.How == Told::Environment) setenv("FOSSIL_COM2", c.Setting.c_str(), 1);
    // The setting is dereferenced unchecked, so a Chosen case must hold text that parses.
    if (c.How == Told::Chosen) ChooseLine(1, *ParseLineConfig(c.Setting));
    if (c.How == Told::Noted) NoteStandardLine(c.NotedFd);
    // Declared outside the inner scope, so that the check runs once standard error is back in
    // place.
    bool isLine = false;
    {
      StandardErrorOn redirected(c.StandardError);
      isLine = StandardErrorIsLine();
    }
    EXPECT_EQ(isLine, c.Expected) << c.Name;
  }
}

TEST_F(LineStreams, WhatGoesToStandardErrorReachesNoCallerOnTheLine) {
  SocketPair line;
  Pipe sysop;
  const std::string setting = "fd:" + std::to_string(line.A);
  setenv("FOSSIL_COM1", setting.c_str(), 1);
  {
    // Standard error is the caller's socket here, so the text must be held back. The second write,
    // to a pipe of its own, must arrive, which shows that the silence on the line isn't just a
    // function that writes nothing.
    StandardErrorOn redirected(line.A);
    WriteStandardError("for the sysop\n");
  }
  {
    StandardErrorOn redirected(sysop.Write);
    WriteStandardError("for the sysop\n");
  }
  // Without O_NONBLOCK the read would wait forever on a line that rightly stays empty. As line.A
  // is still open, an empty line gives -1 and not the 0 of an ended connection.
  fcntl(line.B, F_SETFL, O_NONBLOCK);
  char buf[64];
  EXPECT_LT(read(line.B, buf, sizeof buf), 0) << "the caller got it";
  fcntl(sysop.Read, F_SETFL, O_NONBLOCK);
  ssize_t n = read(sysop.Read, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "for the sysop\n");
}

}  // namespace
