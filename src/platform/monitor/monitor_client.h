#pragma once
// The monitor's end of a door's monitor socket (doormon, and the tests and
// benchmarks that act as a monitor): connect, say what it wants, read the
// door's frames, send keys.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/monitor/monitor_place.h"
#include "platform/monitor/monitor_protocol.h"

namespace doorkit::internal {

// What a monitor found at a node's socket. A door that is there but does
// not answer is never taken for no door at all.
enum class MonitorReach {
  Connected,     // a door of this user's (or root's) took the connection
  Answered,      // and answered the attach with its Hello
  NoDoor,        // no socket, or a killed door's that nobody listens on
  NotServed,     // a door listens, but its queue of connections stayed full
  Silent,        // a door took the connection but sent no Hello in time
  Closed,        // a door closed the connection without answering
  OtherVersion,  // a door of another version of the monitor's messages
  OtherUser,     // the door there runs as another user
  Several,       // more than one door runs on the node: which one is not said
  Failed,        // anything else: the error says what
};
// What was found, in words for the sysop, to follow the node's number.
std::string MonitorReachText(MonitorReach reach);
// A door is there but does not answer now: trying again later may do.
bool MonitorDoorBusy(MonitorReach reach);

class MonitorClient {
 public:
  MonitorClient() = default;
  ~MonitorClient();
  MonitorClient(const MonitorClient&) = delete;
  MonitorClient& operator=(const MonitorClient&) = delete;

  // Connects to the door's socket without ever blocking: while the door's
  // queue of connections is full (a door that is not serving its socket
  // just now) it tries again until timeoutMs have passed, 0 for one try.
  // Connected, or what was found, with the path and the cause in error.
  MonitorReach Connect(const MonitorSocketEntry& door, int timeoutMs, std::string& error);
  // The same for the one door on the node in dir; Several when more than
  // one door is there (sockets nobody listens on are passed over).
  MonitorReach Connect(const std::string& dir, int node, int timeoutMs, std::string& error);
  // The same within a few seconds; true when connected.
  bool Connect(const std::string& dir, int node, std::string& error);
  // Sends the attach in the version the door's socket speaks and waits up
  // to timeoutMs for the door's Hello: Answered (with hello filled in),
  // Silent, Closed or OtherVersion.
  MonitorReach Greet(bool interactive, int timeoutMs, MonitorHello& hello);
  // The version of the monitor's messages the connected door speaks: an
  // older door's socket (node<N>) the first, any other this kit's.
  uint8_t Version() const { return version_; }
  // Sends the whole frame, waiting a few seconds at most for a door that
  // does not read; false when it could not.
  bool Send(const std::string& frame);
  // Waits up to timeoutMs (-1: no limit, 0: only what is there) for bytes
  // and appends the whole frames that came. False once the door has closed
  // the connection or sent something malformed.
  bool Read(int timeoutMs, std::vector<MonitorFrame>& frames);
  // Reads until a frame of the type arrives; the frames before it are
  // appended to `before` when given.
  std::optional<MonitorFrame> ReadUntil(MonitorFrameType type, int timeoutMs,
                                        std::vector<MonitorFrame>* before = nullptr);
  // The door closed the connection (or broke the protocol) in a read.
  bool Ended() const { return ended_; }
  int Fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
  bool ended_ = false;
  uint8_t version_ = MonitorProtocolVersion;
  MonitorFrameReader in_{MonitorFrameReader::Side::Monitor};
  std::vector<MonitorFrame> pending_;  // read, not yet handed out
};

// A door that is there: its Hello when it answered, otherwise what was
// found.
struct MonitoredNode {
  MonitorSocketEntry Door;
  MonitorReach Reach = MonitorReach::Answered;
  MonitorHello Hello;  // when Answered
};
// The doors at these sockets, in their order. Every door is asked at once,
// so timeoutMs bounds the whole list however many doors do not answer;
// sockets nobody listens on are passed over.
std::vector<MonitoredNode> ListMonitoredDoors(const std::vector<MonitorSocketEntry>& doors, int timeoutMs);
// The same for every socket in dir.
std::vector<MonitoredNode> ListMonitoredNodes(const std::string& dir, int timeoutMs);

// A Screen frame put into a screen: the rows it carries, the cursor and
// the bells.
void ApplyMonitorScreen(const MonitorScreen& frame, LocalScreen& screen);

}  // namespace doorkit::internal
