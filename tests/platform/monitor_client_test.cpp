// What a monitor finds at a node's socket, told apart and found without
// ever hanging: no door, a killed door's socket, a door that takes the
// connection, one whose queue of connections is full, one that answers in
// another version or closes unanswered. The doors here are plain sockets
// the test makes, so that each situation holds for as long as it needs.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/monitor/monitor_client.h"
#include "platform/monitor/monitor_place.h"
#include "support/private_dir.h"

namespace {

constexpr int ShortMs = 200;  // the time-out of the tries that are to fail

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  return addr;
}

// The doors of one test: sockets in a private directory, closed at the end.
class FakeDoors {
 public:
  ~FakeDoors() {
    for (int fd : fds_) close(fd);
  }
  const std::string& Dir() const { return dir_.Path(); }
  // The socket of a door of process pid on the node (0: an older door's,
  // named after the node alone).
  std::string Path(int node, long pid = DoorPid) const { return MonitorSocketPath(Dir(), node, pid); }
  // A socket bound at the door's place; listening with the backlog given,
  // or left as a killed door leaves it (backlog < 0).
  int Bound(int node, int backlog, long pid = DoorPid) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = AddressOf(Path(node, pid));
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    if (backlog < 0) {
      close(fd);
      return -1;
    }
    EXPECT_EQ(listen(fd, backlog), 0);
    fds_.push_back(fd);
    return fd;
  }
  // A listening socket whose queue the test fills until the kernel takes
  // no more connections: a door that is not serving its socket.
  int Full(int node) {
    const int fd = Bound(node, 0);
    const sockaddr_un addr = AddressOf(Path(node));
    for (int i = 0; i < 64; ++i) {
      const int c = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (connect(c, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        close(c);
        break;
      }
      fds_.push_back(c);
    }
    return fd;
  }
  void File(int node) { close(open(Path(node).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)); }

  // The process the doors here are named after, unless a test says another.
  static constexpr long DoorPid = 4242;

 private:
  PrivateDir dir_{"dmonc"};
  std::vector<int> fds_;
};

TEST(MonitorClientReach, ConnectSaysWhatItFoundAndNeverWaitsPastItsTimeOut) {
  struct Case {
    const char* What;
    std::function<void(FakeDoors&)> Make;
    MonitorReach Reach;
  };
  const std::vector<Case> cases = {
      {"no socket", [](FakeDoors&) {}, MonitorReach::NoDoor},
      {"a killed door's socket", [](FakeDoors& d) { d.Bound(1, -1); }, MonitorReach::NoDoor},
      {"a file that is no socket", [](FakeDoors& d) { d.File(1); }, MonitorReach::NoDoor},
      {"a door whose queue has room", [](FakeDoors& d) { d.Bound(1, 4); }, MonitorReach::Connected},
      {"a door whose queue stays full", [](FakeDoors& d) { d.Full(1); }, MonitorReach::NotServed},
  };
  for (const Case& c : cases) {
    FakeDoors doors;
    c.Make(doors);
    MonitorClient client;
    std::string error;
    EXPECT_EQ(client.Connect(doors.Dir(), 1, ShortMs, error), c.Reach) << c.What << ": " << error;
    EXPECT_EQ(client.Fd() >= 0, c.Reach == MonitorReach::Connected) << c.What;
    if (c.Reach != MonitorReach::Connected) {
      EXPECT_NE(error.find(MonitorSocketPath(doors.Dir(), 1, 0)), std::string::npos) << c.What << ": " << error;
    }
  }
}

// A door that takes a connection off its full queue while the monitor
// waits: the monitor gets in, rather than giving up at its first try.
TEST(MonitorClientReach, AFullQueueThatMakesRoomLetsTheMonitorIn) {
  FakeDoors doors;
  const int listener = doors.Full(1);
  std::thread door([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int taken = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (taken >= 0) close(taken);
  });
  MonitorClient client;
  std::string error;
  EXPECT_EQ(client.Connect(doors.Dir(), 1, 10000, error), MonitorReach::Connected) << error;
  door.join();
}

// A door as a node and the process its socket is named after (0: an
// older door's socket, named after the node alone).
using DoorKey = std::pair<int, long>;

// Doors that answer from a thread: the Hello given (or nothing, closing the
// connection) for each door's listener. An older door takes attaches of the
// first version only, as it did: any other closes the connection.
class AnsweringDoors {
 public:
  explicit AnsweringDoors(std::map<DoorKey, std::string> answers) : answers_(std::move(answers)) {}
  // Doors named after the fake doors' usual process.
  static std::map<DoorKey, std::string> OnNodes(const std::map<int, std::string>& answers) {
    std::map<DoorKey, std::string> keyed;
    for (const auto& [node, answer] : answers) keyed[{node, FakeDoors::DoorPid}] = answer;
    return keyed;
  }
  ~AnsweringDoors() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : taken_) close(fd);
  }
  void Start(FakeDoors& doors) {
    for (const auto& [door, answer] : answers_) listeners_[door] = doors.Bound(door.first, 4, door.second);
    thread_ = std::thread([this] {
      while (!stop_) {
        std::vector<pollfd> fds;
        std::vector<DoorKey> doors;
        for (const auto& [door, fd] : listeners_) {
          fds.push_back(pollfd{fd, POLLIN, 0});
          doors.push_back(door);
        }
        if (poll(fds.data(), fds.size(), 20) <= 0) continue;
        for (size_t i = 0; i < fds.size(); ++i) {
          if (!(fds[i].revents & POLLIN)) continue;
          const int fd = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
          if (fd < 0) continue;
          const std::string& answer = answers_.at(doors[i]);
          if (answer.empty() || (doors[i].second == 0 && AttachVersion(fd) != MonitorFirstVersion)) {
            close(fd);
            continue;
          }
          send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
          taken_.push_back(fd);
        }
      }
    });
  }

 private:
  // The version of the attach the monitor sends first; 0 when none comes.
  static int AttachVersion(int fd) {
    MonitorFrameReader reader(MonitorFrameReader::Side::Door);
    for (int i = 0; i < 50; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      uint8_t buf[64];
      const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) return 0;
      reader.Append(std::span<const uint8_t>(buf, static_cast<size_t>(n)));
      if (const auto f = reader.Next()) {
        const auto attach = DecodeAttach(f->Payload);
        return attach ? attach->Version : 0;
      }
    }
    return 0;
  }

  std::map<DoorKey, std::string> answers_;
  std::map<DoorKey, int> listeners_;
  std::vector<int> taken_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A door's Hello with the caller on the line, in this version or another.
std::string HelloFrom(MonitorRole role, uint8_t version = MonitorProtocolVersion,
                      const std::string& caller = "John Smith", const std::string& place = "/srv/bbs/node1") {
  MonitorHello hello;
  hello.Version = version;
  hello.Role = role;
  hello.Info = {1, caller, "QuizDoor", 42, version == MonitorFirstVersion ? "" : place};
  return EncodeHello(hello);
}

// The attach of `doormon N` once connected: the door's Hello, or what the
// door did instead.
TEST(MonitorClientReach, AnAttachIsAnsweredOrSaysWhatTheDoorDid) {
  FakeDoors doors;
  AnsweringDoors answering(AnsweringDoors::OnNodes(
      {{1, HelloFrom(MonitorRole::Drives)}, {2, HelloFrom(MonitorRole::Drives, MonitorProtocolVersion + 1)}, {3, ""}}));
  answering.Start(doors);
  doors.Bound(4, 4);
  const std::vector<std::pair<int, MonitorReach>> cases = {
      {1, MonitorReach::Answered}, {2, MonitorReach::OtherVersion}, {3, MonitorReach::Closed}, {4, MonitorReach::Silent}};
  for (const auto& [node, reach] : cases) {
    MonitorClient client;
    std::string error;
    ASSERT_EQ(client.Connect(doors.Dir(), node, ShortMs, error), MonitorReach::Connected) << node << ": " << error;
    MonitorHello got;
    EXPECT_EQ(client.Greet(true, ShortMs, got), reach) << "node " << node;
    if (reach == MonitorReach::Answered) {
      EXPECT_EQ(got.Role, MonitorRole::Drives);
      EXPECT_EQ(got.Info.Caller, "John Smith");
    }
  }
}

TEST(MonitorClientReach, TheNodeListSaysWhatItFoundOnEachNode) {
  FakeDoors doors;
  AnsweringDoors answering(AnsweringDoors::OnNodes(
      {{1, HelloFrom(MonitorRole::Lists)}, {5, HelloFrom(MonitorRole::Lists, MonitorProtocolVersion + 1)}, {6, ""}}));
  answering.Start(doors);
  doors.Bound(2, 4);   // takes the connection, never answers
  doors.Full(3);       // takes no connection
  doors.Bound(4, -1);  // a killed door's socket

  const std::vector<MonitoredNode> found = ListMonitoredNodes(doors.Dir(), ShortMs);
  std::map<int, MonitorReach> reach;
  for (const MonitoredNode& n : found) reach[n.Door.Node] = n.Reach;
  const std::map<int, MonitorReach> expected = {{1, MonitorReach::Answered},  {2, MonitorReach::Silent},
                                                {3, MonitorReach::NotServed}, {5, MonitorReach::OtherVersion},
                                                {6, MonitorReach::Closed}};
  EXPECT_EQ(reach, expected);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].Hello.Info.Caller, "John Smith");
  EXPECT_EQ(found[0].Hello.Info.MinutesLeft, 42);
  EXPECT_EQ(found[0].Hello.Info.Place, "/srv/bbs/node1");
  EXPECT_EQ(found[0].Door.Pid, FakeDoors::DoorPid);
  for (const auto& [node, r] : expected)
    if (r != MonitorReach::Answered) {
      EXPECT_TRUE(MonitorReachText(r).starts_with("a door is there but")) << node << ": " << MonitorReachText(r);
    }
}

// Doors sharing a node's number, as every call of a systemd socket unit
// does: each listed apart with its process and place, a connection by the
// node's number alone refused as ambiguous, a killed door's socket beside
// a live one passed over, and an older door's node<N> spoken to in the
// version it knows.
TEST(MonitorClientReach, DoorsSharingANodeAreListedApartAndNeverTakenForOneAnother) {
  FakeDoors doors;
  AnsweringDoors answering({
      {{1, 101}, HelloFrom(MonitorRole::Lists, MonitorProtocolVersion, "John Smith", "/run/quiz/1")},
      {{1, 102}, HelloFrom(MonitorRole::Lists, MonitorProtocolVersion, "Jane Brown", "/run/quiz/2")},
      {{2, 0}, HelloFrom(MonitorRole::Lists, MonitorFirstVersion, "Old Timer")},
  });
  answering.Start(doors);
  doors.Bound(3, -1, 103);  // a killed door's
  doors.Bound(3, 4, 104);   // a live one's, never answering

  const std::vector<MonitoredNode> found = ListMonitoredNodes(doors.Dir(), ShortMs);
  struct Seen {
    int Node;
    long Pid;
    MonitorReach Reach;
    std::string Caller, Place;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  for (const MonitoredNode& n : found)
    seen.push_back({n.Door.Node, n.Door.Pid, n.Reach, n.Hello.Info.Caller, n.Hello.Info.Place});
  const std::vector<Seen> expected = {
      {1, 101, MonitorReach::Answered, "John Smith", "/run/quiz/1"},
      {1, 102, MonitorReach::Answered, "Jane Brown", "/run/quiz/2"},
      {2, 0, MonitorReach::Answered, "Old Timer", ""},
      {3, 104, MonitorReach::Silent, "", ""},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << "door " << i;

  struct Case {
    int Node;
    MonitorReach Reach;
  };
  for (const Case& c : std::vector<Case>{{1, MonitorReach::Several}, {2, MonitorReach::Connected},
                                         {3, MonitorReach::Connected}, {4, MonitorReach::NoDoor}}) {
    MonitorClient client;
    std::string error;
    EXPECT_EQ(client.Connect(doors.Dir(), c.Node, ShortMs, error), c.Reach) << "node " << c.Node << ": " << error;
    EXPECT_EQ(client.Fd() >= 0, c.Reach == MonitorReach::Connected) << "node " << c.Node;
  }
  MonitorClient old;
  std::string error;
  ASSERT_EQ(old.Connect(doors.Dir(), 2, ShortMs, error), MonitorReach::Connected) << error;
  EXPECT_EQ(old.Version(), MonitorFirstVersion);
  MonitorHello hello;
  EXPECT_EQ(old.Greet(true, ShortMs, hello), MonitorReach::Answered);
  EXPECT_EQ(hello.Info.Caller, "Old Timer");
}

}  // namespace
