// The door's monitor socket: who may connect, which monitor drives, what a
// malformed or stuck monitor costs (its own connection and nothing else),
// and the sysop's prompt left with ESC when the driving monitor goes.
// The clock is fake, so the server is served by hand (MonitorServe) or by
// the keyboard's poll, as during long output.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/pc/keyboard.h"
#include "platform/monitor/monitor_client.h"
#include "platform/monitor/monitor_place.h"
#include "platform/monitor/monitor_server.h"
#include "platform/base/reset_registry.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/screen.h"
#include "support/private_dir.h"
#include "platform/monitor/monitor_calls.h"
#include "support/scoped_call.h"

namespace {

constexpr int Node = 3;
constexpr int SafetyMs = 5000;  // only a safety net: every read here has its answer waiting

class MonitorServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKit();
    InstallClock(&clock_);
    const char* old = std::getenv("DOOR_MONITOR_DIR");
    if (old) previousDir_ = old;
    setenv("DOOR_MONITOR_DIR", dir_.Path().c_str(), 1);
    ASSERT_EQ(MonitorStart(Node), "");
  }
  void TearDown() override {
    ResetKit();
    if (previousDir_.empty())
      unsetenv("DOOR_MONITOR_DIR");
    else
      setenv("DOOR_MONITOR_DIR", previousDir_.c_str(), 1);
  }

  // A monitor connected and attached (or only listing), its Hello read.
  std::unique_ptr<MonitorClient> Attach(bool interactive = true, MonitorRole* role = nullptr) {
    auto c = std::make_unique<MonitorClient>();
    std::string error;
    EXPECT_TRUE(c->Connect(dir_.Path(), Node, error)) << error;
    c->Send(EncodeAttach({MonitorProtocolVersion, interactive}));
    MonitorServe();
    const auto hello = c->ReadUntil(MonitorFrameType::Hello, SafetyMs);
    EXPECT_TRUE(hello);
    if (hello && role) *role = DecodeHello(hello->Payload)->Role;
    return c;
  }
  // The next Screen frame, put into a screen of the test's own.
  bool ReadScreen(MonitorClient& c, LocalScreen& into) {
    const auto f = c.ReadUntil(MonitorFrameType::Screen, SafetyMs);
    if (!f) return false;
    ApplyMonitorScreen(*DecodeScreen(f->Payload), into);
    return true;
  }
  // Everything that has come, put into the screen.
  static void TakeScreens(MonitorClient& c, LocalScreen& into) {
    std::vector<MonitorFrame> frames;
    while (c.Read(0, frames) && !frames.empty()) {
      for (const auto& f : frames)
        if (f.Type == MonitorFrameType::Screen) ApplyMonitorScreen(*DecodeScreen(f.Payload), into);
      frames.clear();
    }
  }
  // True when the door has closed the connection (after any frames).
  static bool SeesEnd(MonitorClient& c) {
    std::vector<MonitorFrame> frames;
    for (int i = 0; i < 100; ++i)
      if (!c.Read(SafetyMs / 100, frames)) return true;
    return false;
  }

  FakeClock clock_;
  PrivateDir dir_{"dmont"};
  std::string previousDir_;
};

TEST(MonitorRules, OnlyTheDoorsOwnUserOrRootMayConnect) {
  struct Case {
    uid_t Peer, Own;
    bool Allowed;
  };
  for (const Case& c : std::vector<Case>{
           {1000, 1000, true}, {0, 1000, true}, {0, 0, true}, {1001, 1000, false}, {65534, 0, false}, {1000, 0, false}})
    EXPECT_EQ(MonitorPeerAllowed(c.Peer, c.Own), c.Allowed) << c.Peer << " on a door of " << c.Own;
}

TEST(MonitorRules, AMonitorTakesOnlyItsOwnUsersDoorsOrAnyAsRoot) {
  struct Case {
    uid_t Door, Own;
    bool Allowed;
  };
  for (const Case& c :
       std::vector<Case>{{1000, 1000, true}, {0, 1000, true}, {1001, 1000, false}, {1000, 0, true}, {65534, 0, true}})
    EXPECT_EQ(MonitorDoorAllowed(c.Door, c.Own), c.Allowed) << "a door of " << c.Door << " for " << c.Own;
}

TEST(MonitorRules, TheDirectoryMustBeTheUsersAlone) {
  struct Case {
    const char* What;
    mode_t Mode;
    uid_t Owner;
    bool Usable;
  };
  const std::vector<Case> cases = {
      {"a directory of mode 0700", S_IFDIR | 0700, 1000, true},
      {"group may search it", S_IFDIR | 0710, 1000, false},
      {"others may read it", S_IFDIR | 0704, 1000, false},
      {"world-writable and sticky, as /tmp", S_IFDIR | 01777, 1000, false},
      {"another user's", S_IFDIR | 0700, 1001, false},
      {"a symbolic link", S_IFLNK | 0700, 1000, false},
      {"a file", S_IFREG | 0600, 1000, false},
  };
  for (const Case& c : cases) {
    struct stat st {};
    st.st_mode = c.Mode;
    st.st_uid = c.Owner;
    EXPECT_EQ(MonitorDirectoryUsable(st, 1000), c.Usable) << c.What;
  }
}

TEST_F(MonitorServerTest, TheSocketIsTheUsersAloneAndGoesWithTheDoor) {
  const std::string path = MonitorSocket();
  EXPECT_EQ(path, dir_.Path() + "/node3-" + std::to_string(getpid()));
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  MonitorStop();
  EXPECT_NE(lstat(path.c_str(), &st), 0);
}

// What the door finds at its socket's place as it starts.
std::vector<std::string> Reported;
void Report(const std::string& problem) { Reported.push_back(problem); }

// A door's own start: the socket comes at its first wait (served by hand
// here, as a wait on the fake clock looks at no descriptor), a problem
// goes to the door's report, and a door that ends before it waits leaves
// no socket behind.
TEST_F(MonitorServerTest, TheDoorsSocketOpensAtItsFirstWait) {
  MonitorStop();
  const std::string path = MonitorSocketPath(dir_.Path(), Node, getpid());
  struct stat st {};
  Reported.clear();
  const ScopedCall report(MonitorCalls.ReportProblem, Report);
  MonitorStartAtFirstWait(Node);
  EXPECT_FALSE(MonitorIsListening());
  EXPECT_NE(lstat(path.c_str(), &st), 0) << "no socket before the wait";
  MonitorServe();
  ASSERT_TRUE(MonitorIsListening());
  EXPECT_EQ(lstat(path.c_str(), &st), 0);
  MonitorRole role{};
  Attach(true, &role);
  EXPECT_EQ(role, MonitorRole::Drives);
  MonitorStop();
  EXPECT_NE(lstat(path.c_str(), &st), 0);

  MonitorStartAtFirstWait(Node);
  MonitorStop();
  MonitorServe();
  EXPECT_FALSE(MonitorIsListening()) << "ended before its first wait";
  EXPECT_NE(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(Reported.empty());

  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  MonitorStartAtFirstWait(Node);
  MonitorServe();
  MonitorServe();
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0700), 0);
  EXPECT_FALSE(MonitorIsListening());
  ASSERT_EQ(Reported.size(), 1u) << "reported once";
  EXPECT_NE(Reported[0].find("this user's alone"), std::string::npos) << Reported[0];
}

// A process id no process has: a child's that has been waited for.
long GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// What the door finds in the directory as its socket opens: the sockets of
// killed doors go (whatever their node, and an older door's node<N> too),
// every live door's stays and this door starts beside it, and only its
// own name taken by something live or by a file keeps it from starting.
TEST_F(MonitorServerTest, KilledDoorsSocketsGoLiveOnesStayBesideThisDoorsOwn) {
  MonitorStop();
  const long gone = GonePid();
  const long own = getpid();
  std::vector<int> held;
  auto leave = [&](int node, long pid, bool listening) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, MonitorSocketPath(dir_.Path(), node, pid).c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    if (!listening) {
      close(fd);  // a killed door: the file stays, nobody listens
      return;
    }
    listen(fd, 1);
    held.push_back(fd);
  };
  struct Case {
    const char* What;
    int Node;
    long Pid;
    std::function<void(int, long)> Leave;
    bool Started, Kept;
    const char* Problem;
  };
  const auto killed = [&](int node, long pid) { leave(node, pid, false); };
  const auto live = [&](int node, long pid) { leave(node, pid, true); };
  const std::vector<Case> cases = {
      {"a killed door's of this process id", Node, own, killed, true, true, ""},
      {"a killed door's on the node", Node, gone, killed, true, false, ""},
      {"a killed door's on another node", 7, gone, killed, true, false, ""},
      {"an older killed door's node<N>", Node, 0, killed, true, false, ""},
      {"another door's live one on the node", Node, getppid(), live, true, true, ""},
      {"an older live door's node<N>", Node, 0, live, true, true, ""},
      {"a live one of a process this namespace does not see", Node, gone, live, true, true, ""},
      {"a live one of this process id", Node, own, live, false, true, "another door"},
      {"a file that is no socket at this door's name", Node, own,
       [&](int node, long pid) {
         close(open(MonitorSocketPath(dir_.Path(), node, pid).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
       },
       false, true, "no socket"},
  };
  for (const Case& c : cases) {
    const std::string path = MonitorSocketPath(dir_.Path(), c.Node, c.Pid);
    c.Leave(c.Node, c.Pid);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0) << c.What;
    const std::string problem = MonitorStart(Node);
    EXPECT_EQ(MonitorIsListening(), c.Started) << c.What << ": " << problem;
    EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": " << problem;
    struct stat after {};
    EXPECT_EQ(lstat(path.c_str(), &after) == 0, c.Kept) << c.What;
    if (c.Kept && path != MonitorSocket()) {
      EXPECT_EQ(after.st_ino, before.st_ino) << c.What << " was touched";
    }
    if (c.Started) {
      EXPECT_EQ(MonitorSocket(), MonitorSocketPath(dir_.Path(), Node, own)) << c.What;
      MonitorClient monitor;
      std::string error;
      EXPECT_EQ(monitor.Connect(MonitorSocketEntry{Node, own, MonitorSocket()}, 0, error), MonitorReach::Connected)
          << c.What << ": " << error;
    }
    MonitorStop();
    for (int fd : held) close(fd);
    held.clear();
    unlink(path.c_str());
  }
}

// The directory must leave room for the longest socket name a door can
// have (node 255 and the largest process id) within a socket address.
TEST_F(MonitorServerTest, ADirectoryWithoutRoomForTheLongestNameIsNotUsed) {
  MonitorStop();
  const size_t longest = MonitorSocketPath("", 255, MonitorMaxPid).size();
  const size_t room = sizeof(sockaddr_un::sun_path) - 1;
  for (const size_t length : {room - longest, room - longest + 1}) {
    std::string dir = dir_.Path() + "/";
    dir.append(length - dir.size(), 'd');
    setenv("DOOR_MONITOR_DIR", dir.c_str(), 1);
    const std::string problem = MonitorStart(Node);
    EXPECT_EQ(MonitorIsListening(), length + longest <= room) << length << ": " << problem;
    if (!MonitorIsListening()) {
      EXPECT_NE(problem.find("too long"), std::string::npos) << problem;
    }
    MonitorStop();
    rmdir(dir.c_str());
  }
}

TEST_F(MonitorServerTest, ADirectoryOthersCanReachIsNotUsed) {
  MonitorStop();
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  EXPECT_NE(MonitorStart(Node).find("this user's alone"), std::string::npos);
  EXPECT_FALSE(MonitorIsListening());
  const std::string link = dir_.Path() + "-link";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0700), 0);
  ASSERT_EQ(symlink(dir_.Path().c_str(), link.c_str()), 0);
  setenv("DOOR_MONITOR_DIR", link.c_str(), 1);
  EXPECT_NE(MonitorStart(Node), "") << "a symbolic link, even to a good directory";
  unlink(link.c_str());
  const std::string missing = dir_.Path() + "/made";
  setenv("DOOR_MONITOR_DIR", missing.c_str(), 1);
  EXPECT_EQ(MonitorStart(Node), "");
  struct stat st {};
  ASSERT_EQ(lstat(missing.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Run as root, the test connects as another user from a child: the
// socket's mode keeps that user out, and with the mode opened up the
// credential check still refuses the connection before a byte is read.
TEST_F(MonitorServerTest, AnotherUsersConnectionIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user (the rule itself is tested above)";
  auto tryAsNobody = [&]() {
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strcpy(addr.sun_path, MonitorSocket().c_str());
      if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) _exit(errno == EACCES ? 20 : 21);
      const std::string attach =
          EncodeAttach({MonitorProtocolVersion, true}) + EncodeKeys(std::vector<BiosKey>{{'x', 45}});
      if (send(fd, attach.data(), attach.size(), MSG_NOSIGNAL) < 0) _exit(22);
      char byte;
      // The door closes the connection: nothing arrives but the end.
      const ssize_t n = recv(fd, &byte, 1, 0);
      _exit(n <= 0 ? 30 : 31);
    }
    // The child waits for the door: serve until it has its answer.
    int status = 0;
    for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) {
      MonitorServe();
      usleep(10000);
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(tryAsNobody(), 20) << "the socket's mode lets another user in";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(MonitorSocket().c_str(), 0666), 0);
  EXPECT_EQ(tryAsNobody(), 30) << "the door answered another user";
  EXPECT_EQ(MonitorServerCounts().Refused, 1u);
  EXPECT_EQ(MonitorServerCounts().Links, 0u);
  EXPECT_FALSE(BiosKeyWaiting()) << "another user's key reached the door";
  chmod(dir_.Path().c_str(), 0700);
}

TEST_F(MonitorServerTest, TheFirstMonitorDrivesTheNextWatchesAndTakesOverWhenItGoes) {
  MonitorRole first{}, second{};
  auto driver = Attach(true, &first);
  auto watcher = Attach(true, &second);
  EXPECT_EQ(first, MonitorRole::Drives);
  EXPECT_EQ(second, MonitorRole::Watches);
  watcher->Send(EncodeKeys(std::vector<BiosKey>{{'w', 17}}));
  // Alt-J (scan 36) between them: the shell would run on the door's
  // standard files, the caller's connection under socat.
  driver->Send(EncodeKeys(std::vector<BiosKey>{{0, 60}, {0, 36}, {'d', 32}}));
  MonitorServe();
  ASSERT_TRUE(BiosKeyWaiting());
  const BiosKey f2 = BiosReadKey();
  EXPECT_EQ(f2.Scan, 60);
  EXPECT_EQ(BiosReadKey().Ch, 'd');
  EXPECT_FALSE(BiosKeyWaiting()) << "a watcher's key or Alt-J reached the door";
  driver->Send(EncodeDetach());
  MonitorServe();
  EXPECT_TRUE(SeesEnd(*driver));
  const auto role = watcher->ReadUntil(MonitorFrameType::Role, SafetyMs);
  ASSERT_TRUE(role);
  EXPECT_EQ(DecodeRole(role->Payload), MonitorRole::Drives);
  watcher->Send(EncodeKeys(std::vector<BiosKey>{{'w', 17}}));
  MonitorServe();
  ASSERT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey().Ch, 'w');
}

TEST_F(MonitorServerTest, AMonitorSeesTheScreenAsTheDoorHasIt) {
  auto monitor = Attach();
  LocalScreen seen;
  ASSERT_TRUE(ReadScreen(*monitor, seen));
  CrtGotoXY(10, 12);
  for (char c : std::string("Hello \xDB")) CrtWrite(static_cast<uint8_t>(c));
  CrtWrite(7);
  clock_.Advance(MonitorFrameIntervalMs);
  MonitorServe();
  ASSERT_TRUE(ReadScreen(*monitor, seen));
  EXPECT_EQ(seen.Cells, Crt.Cells);
  EXPECT_EQ(seen.CurX, Crt.CurX);
  EXPECT_EQ(seen.CurY, Crt.CurY);
  EXPECT_EQ(seen.Bells, Crt.Bells);
}

// Each malformed message closes the connection that sent it; the driving
// monitor beside it goes on getting the screen and sending keys.
TEST_F(MonitorServerTest, AMalformedMessageClosesThatConnectionOnly) {
  const std::string keys = EncodeKeys(std::vector<BiosKey>{{'k', 37}});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"keys before the attach", keys},
      {"an attach of another version", EncodeAttach({MonitorProtocolVersion + 1, true})},
      {"a second attach", EncodeAttach({MonitorProtocolVersion, true}) + EncodeAttach({MonitorProtocolVersion, true})},
      {"a frame only the door sends", EncodeAttach({MonitorProtocolVersion, true}) + EncodeEnd()},
      {"an unknown type", EncodeAttach({MonitorProtocolVersion, true}) + std::string("\x63\x00\x00\x00", 4)},
      {"an oversized length", EncodeAttach({MonitorProtocolVersion, true}) + std::string("\x11\x00\xFF\xFF", 4)},
      {"garbage", std::string("GET / HTTP/1.0\r\n\r\n")},
  };
  auto driver = Attach();
  LocalScreen seen;
  ASSERT_TRUE(ReadScreen(*driver, seen));
  int row = 1;
  for (const auto& [what, bytes] : cases) {
    MonitorClient hostile;
    std::string error;
    ASSERT_TRUE(hostile.Connect(dir_.Path(), Node, error)) << error;
    hostile.Send(bytes);
    MonitorServe();
    EXPECT_TRUE(SeesEnd(hostile)) << what;
    EXPECT_EQ(MonitorServerCounts().Links, 1u) << what;
    EXPECT_FALSE(BiosKeyWaiting()) << what << ": a key reached the door";
    CrtGotoXY(1, ++row);
    CrtWrite('*');
    clock_.Advance(MonitorFrameIntervalMs);
    driver->Send(keys);
    MonitorServe();
    ASSERT_TRUE(ReadScreen(*driver, seen)) << what;
    EXPECT_EQ(seen.Cells, Crt.Cells) << what;
    ASSERT_TRUE(BiosKeyWaiting()) << what;
    EXPECT_EQ(BiosReadKey().Ch, 'k') << what;
  }
}

// A monitor that never reads: the door goes on writing without waiting for
// it, its buffer stays within its bound (the screens in between are left
// out), and after a few seconds full it is dropped; a monitor that reads is
// served all the while.
TEST_F(MonitorServerTest, AMonitorThatNeverReadsIsBoundedThenDropped) {
  auto stuck = Attach();
  auto reading = Attach();
  LocalScreen seen;
  ASSERT_TRUE(ReadScreen(*reading, seen));
  const int changes = 2000;
  for (int i = 0; i < changes; ++i) {
    CrtGotoXY(1 + i % 70, 1 + i % 20);
    for (int k = 0; k < 8; ++k) CrtWrite(static_cast<uint8_t>('A' + (i + k) % 26));
    clock_.Advance(1);
    MonitorServe();
    if (i % 50 == 0) TakeScreens(*reading, seen);
  }
  const MonitorCounts counts = MonitorServerCounts();
  EXPECT_LE(counts.MostPending, MonitorSendLimit);
  EXPECT_GT(counts.ScreensHeldBack, 0u);
  EXPECT_EQ(counts.Dropped, 0u) << "dropped before its buffer had been full for long";
  clock_.Advance(MonitorStuckMs);
  MonitorServe();
  EXPECT_EQ(MonitorServerCounts().Dropped, 1u);
  EXPECT_EQ(MonitorServerCounts().Links, 1u);
  // What the reading monitor had not yet read goes out as it reads.
  for (int round = 0; round < 10 && seen.Cells != Crt.Cells; ++round) {
    clock_.Advance(MonitorFrameIntervalMs);
    MonitorServe();
    TakeScreens(*reading, seen);
  }
  EXPECT_EQ(seen.Cells, Crt.Cells) << "the reading monitor fell behind";
}

// The driver goes while the sysop's prompt waits for a key: the prompt
// ends as with ESC. Gone at any other time, it leaves no key behind.
TEST_F(MonitorServerTest, TheDriverGoingEndsAPromptWaitingForAKeyWithEsc) {
  struct Case {
    const char* What;
    bool Detach;  // a detach message, or the connection just closed
  };
  for (const Case& c : std::vector<Case>{{"detached", true}, {"gone", false}}) {
    auto driver = Attach();
    if (c.Detach)
      driver->Send(EncodeDetach());
    else
      driver->Close();
    // The keyboard's poll finds the driver gone, as it would at a prompt.
    const BiosKey key = BiosReadKey();
    EXPECT_EQ(key.Ch, 27) << c.What;
    EXPECT_EQ(key.Scan, Scan::Esc) << c.What;
    EXPECT_EQ(MonitorServerCounts().Links, 0u);

    auto next = Attach();
    if (c.Detach)
      next->Send(EncodeDetach());
    else
      next->Close();
    clock_.Advance(MonitorFrameIntervalMs);
    EXPECT_FALSE(BiosKeyWaiting()) << c.What << " with no prompt waiting";
    EXPECT_EQ(MonitorServerCounts().Links, 0u);
  }
}

// Connections that never attach, however many come and whatever half of a
// message they sent: the node list and the sysop's attach still get in,
// and each silent one is closed once its time to attach is up, while the
// sysop's monitor goes on.
TEST_F(MonitorServerTest, ConnectionsThatNeverAttachAreClosedAndNeverKeepTheSysopOut) {
  struct Case {
    const char* What;
    size_t Silent;
    std::string Said;
  };
  const std::vector<Case> cases = {
      {"as many as there are monitor places", MonitorMaxLinks, ""},
      {"more than twice that many", 2 * MonitorMaxLinks + 1, ""},
      {"each with half a header", MonitorMaxLinks, std::string("\x10\x00", 2)},
  };
  uint8_t mark = 'A';
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<MonitorClient>> silent;
    for (size_t i = 0; i < c.Silent; ++i) {
      auto s = std::make_unique<MonitorClient>();
      std::string error;
      ASSERT_TRUE(s->Connect(dir_.Path(), Node, error)) << c.What << ": " << error;
      if (!c.Said.empty()) s->Send(c.Said);
      MonitorServe();
      silent.push_back(std::move(s));
    }
    MonitorRole role{};
    auto lister = Attach(false, &role);
    EXPECT_EQ(role, MonitorRole::Lists) << c.What;
    role = MonitorRole::Lists;
    auto sysop = Attach(true, &role);
    EXPECT_EQ(role, MonitorRole::Drives) << c.What << ": the sysop's attach was refused";
    LocalScreen seen;
    ASSERT_TRUE(ReadScreen(*sysop, seen)) << c.What;

    clock_.Advance(MonitorAttachMs);
    MonitorServe();
    for (size_t i = 0; i < silent.size(); ++i) EXPECT_TRUE(SeesEnd(*silent[i])) << c.What << ": silent " << i;
    EXPECT_EQ(MonitorServerCounts().Links, 1u) << c.What;
    CrtGotoXY(1, 1);
    CrtWrite(mark++);
    clock_.Advance(MonitorFrameIntervalMs);
    MonitorServe();
    ASSERT_TRUE(ReadScreen(*sysop, seen)) << c.What;
    EXPECT_EQ(seen.Cells, Crt.Cells) << c.What;
    sysop->Send(EncodeDetach());
    MonitorServe();
    EXPECT_EQ(MonitorServerCounts().Links, 0u) << c.What;
  }
}

// A silent connection's time to attach is the one thing the door wakes for
// on its account; with none open, or only monitors that read, the monitor
// puts no limit on the door's wait.
TEST_F(MonitorServerTest, OnlyAConnectionNotYetAttachedLimitsTheDoorsWait) {
  auto waited = [&] {
    const int64_t before = clock_.MonotonicMs();
    IdleWait(60000);
    return clock_.MonotonicMs() - before;
  };
  EXPECT_EQ(waited(), 60000) << "with no connection";
  MonitorClient silent;
  std::string error;
  ASSERT_TRUE(silent.Connect(dir_.Path(), Node, error)) << error;
  MonitorServe();
  clock_.Advance(500);
  EXPECT_EQ(waited(), MonitorAttachMs - 500) << "with a silent connection";
  MonitorServe();
  EXPECT_TRUE(SeesEnd(silent));
  EXPECT_EQ(waited(), 60000) << "once it was closed";
  auto sysop = Attach();
  EXPECT_EQ(waited(), 60000) << "with an attached monitor";
}

TEST_F(MonitorServerTest, TheNodeListGetsTheHelloAndIsClosed) {
  MonitorRole role{};
  auto lister = Attach(false, &role);
  EXPECT_EQ(role, MonitorRole::Lists);
  MonitorServe();
  EXPECT_TRUE(SeesEnd(*lister));
  EXPECT_EQ(MonitorServerCounts().Links, 0u);
}

TEST_F(MonitorServerTest, TheDoorsEndReachesEveryMonitorWithTheLastScreen) {
  auto a = Attach();
  auto b = Attach();
  CrtGotoXY(1, 1);
  CrtWrite('Z');
  MonitorStop();
  for (MonitorClient* c : {a.get(), b.get()}) {
    std::vector<MonitorFrame> frames;
    ASSERT_TRUE(c->ReadUntil(MonitorFrameType::End, SafetyMs, &frames));
    LocalScreen seen;
    for (const auto& f : frames)
      if (f.Type == MonitorFrameType::Screen) ApplyMonitorScreen(*DecodeScreen(f.Payload), seen);
    EXPECT_EQ(seen.Cells, Crt.Cells);
  }
}

}  // namespace
