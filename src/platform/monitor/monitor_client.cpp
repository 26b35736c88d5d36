/*
 * Reaches a door's monitor socket, exchanges frames with it and finds out which doors answer.
 * Connect opens a non-blocking socket and fixes the message version, Greet sends the attach and
 * waits for a Hello, and Send, Read and ReadUntil carry frames under time limits. Received bytes
 * pass through in_, which cuts them into frames; ReadUntil leaves surplus frames in pending_, and
 * Read hands those out first. ended_ records that the stream ended or was malformed, which lets
 * Greet tell a closed connection from a silent one. ListMonitoredDoors runs many clients at once
 * against a single deadline.
 */
#include "platform/monitor/monitor_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "platform/monitor/monitor_place.h"

namespace doorkit::internal {

namespace {

using Steady = std::chrono::steady_clock;

// How often a connection is tried again while the door's queue is full: the
// kernel has no event for room coming free in another's queue.
constexpr int RetryMs = 20;
// The default time to connect, and the longest a send waits for a door
// that takes no bytes (as long as the door gives a monitor that stops
// reading).
constexpr int ConnectMs = 3000;
constexpr int SendWaitMs = 3000;

// Clamped at zero because poll takes a negative time-out as a wait without end.
int MsLeft(Steady::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Steady::now()).count();
  return static_cast<int>(std::max<int64_t>(0, left));
}

}  // namespace

std::string MonitorReachText(MonitorReach reach) {
  struct Words {
    MonitorReach Reach;
    const char* Text;
  };
  static constexpr Words Found[] = {
      {MonitorReach::Connected, "a door took the connection"},
      {MonitorReach::Answered, "a door answered"},
      {MonitorReach::NoDoor, "no door is running"},
      {MonitorReach::NotServed, "a door is there but does not answer (it takes no connection)"},
      {MonitorReach::Silent, "a door is there but does not answer"},
      {MonitorReach::Closed,
       "a door is there but closed the connection without answering (all its monitors' places may be taken)"},
      {MonitorReach::OtherVersion, "a door is there but speaks another version of the monitor's messages"},
      {MonitorReach::OtherUser, "a door is there but runs as another user"},
      {MonitorReach::Several, "several doors are running"},
  };
  for (const Words& w : Found)
    if (w.Reach == reach) return w.Text;
  // Failed has no row in the table and ends up here.
  return "the socket cannot be reached";
}

// True for the results where a door exists but gave no answer, as opposed to no door, a wrong
// version or a wrong user.
bool MonitorDoorBusy(MonitorReach reach) {
  return reach == MonitorReach::NotServed || reach == MonitorReach::Silent || reach == MonitorReach::Closed;
}

MonitorClient::~MonitorClient() { Close(); }

// May be called again on a closed client. It leaves pending_, ended_ and in_ alone; Connect resets
// those.
void MonitorClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// Any earlier connection is dropped first, with its unread frames and half-read input. fd_ stays
// open only when the result is Connected.
MonitorReach MonitorClient::Connect(const MonitorSocketEntry& door, int timeoutMs, std::string& error) {
  Close();
  ended_ = false;
  pending_.clear();
  in_ = MonitorFrameReader(MonitorFrameReader::Side::Monitor);
  // An entry with no process number is spoken to in the first version. Greet and
  // ListMonitoredDoors expect the Hello to carry the same version as the attach.
  version_ = door.Pid == 0 ? MonitorFirstVersion : MonitorProtocolVersion;
  const std::string& path = door.Path;
  sockaddr_un addr{};
  // A path exactly as long as sun_path is refused too, since the copy below also needs room for
  // the closing NUL.
  if (path.size() >= sizeof addr.sun_path) {
    error = path + ": too long a path";
    return MonitorReach::Failed;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // A blocking connect to a door whose queue is full waits for as long as
  // the door does not serve it, so it is never made: a full queue is
  // retried, a door that is gone found at once.
  const auto end = Steady::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  for (;;) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      error = path + ": " + std::strerror(errno);
      return MonitorReach::Failed;
    }
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) break;
    // Saved before Close, whose own system call may change errno.
    const int why = errno;
    Close();
    error = path + ": " + std::strerror(why);
    // ENOENT means there is no socket file; ECONNREFUSED means the file is there but nobody
    // listens on it.
    if (why == ENOENT || why == ECONNREFUSED) return MonitorReach::NoDoor;
    if (why != EAGAIN) return MonitorReach::Failed;
    // The time is looked at after the attempt, so a time-out of 0 still makes one try, which the
    // look at several doors and the node list rely on.
    const int left = MsLeft(end);
    if (left == 0) {
      error = path + ": its queue of connections stayed full";
      return MonitorReach::NotServed;
    }
    poll(nullptr, 0, std::min(left, RetryMs));
  }
  // The door at the other end must be this user's or root's (any door for
  // root), as the door holds its monitors to the same rule.
  uid_t peer = 0;
  if (!MonitorPeerUid(fd_, peer) || !MonitorDoorAllowed(peer, geteuid())) {
    error = path + ": the door there runs as another user";
    Close();
    return MonitorReach::OtherUser;
  }
  return MonitorReach::Connected;
}

// One socket for the node is connected to directly. With several, some may be left over from doors
// that are gone, so each is tried before one is chosen.
MonitorReach MonitorClient::Connect(const std::string& dir, int node, int timeoutMs, std::string& error) {
  std::vector<MonitorSocketEntry> doors;
  for (const MonitorSocketEntry& e : MonitorSockets(dir))
    if (e.Node == node) doors.push_back(e);
  if (doors.size() == 1) return Connect(doors[0], timeoutMs, error);
  const std::string pattern = MonitorSocketPath(dir, node, 0) + "-*";
  error = pattern + ": no socket";
  if (doors.empty()) return MonitorReach::NoDoor;
  // Which of them a door is there for: a look at each, then the one found
  // connected again with the whole time-out.
  const MonitorSocketEntry* there = nullptr;
  size_t count = 0;
  for (const MonitorSocketEntry& e : doors) {
    MonitorClient look;
    std::string lookError;
    // Any result but NoDoor counts as a door, a full queue or another user's door included. The
    // look's connection closes at the end of each turn, before the real one is made.
    if (look.Connect(e, 0, lookError) == MonitorReach::NoDoor) continue;
    there = &e;
    ++count;
  }
  if (count == 1) return Connect(*there, timeoutMs, error);
  error = pattern + ": nobody listens on any of them";
  if (count == 0) return MonitorReach::NoDoor;
  error = std::to_string(count) + " doors are running on node " + std::to_string(node);
  return MonitorReach::Several;
}

bool MonitorClient::Connect(const std::string& dir, int node, std::string& error) {
  return Connect(dir, node, ConnectMs, error) == MonitorReach::Connected;
}

// Frames that arrive ahead of the Hello are dropped, as ReadUntil is given nowhere to put them.
// hello is written only when the result is Answered.
MonitorReach MonitorClient::Greet(bool interactive, int timeoutMs, MonitorHello& hello) {
  if (!Send(EncodeAttach({version_, interactive}))) return MonitorReach::Closed;
  const auto frame = ReadUntil(MonitorFrameType::Hello, timeoutMs);
  if (!frame) return ended_ ? MonitorReach::Closed : MonitorReach::Silent;
  const auto decoded = DecodeHello(frame->Payload);
  if (!decoded || decoded->Version != version_) return MonitorReach::OtherVersion;
  hello = *decoded;
  return MonitorReach::Answered;
}

// The time limit covers the whole frame, not each piece. A false may come after part of the frame
// has gone out, so the stream cannot be taken up again at a frame boundary.
bool MonitorClient::Send(const std::string& frame) {
  size_t done = 0;
  const auto end = Steady::now() + std::chrono::milliseconds(SendWaitMs);
  while (fd_ >= 0 && done < frame.size()) {
    // MSG_NOSIGNAL makes a peer that has closed show up as an error here, where a SIGPIPE would by
    // default end the process.
    const ssize_t n = send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      const int left = MsLeft(end);
      if (left > 0 && poll(&p, 1, left) >= 0) continue;
    }
    return false;
  }
  return fd_ >= 0;
}

// True with no new frames means the time ran out, a signal came or only part of a frame arrived;
// false means the connection is of no more use. Frames kept in pending_ are returned at once,
// without a look at the socket. Otherwise one call makes at most one recv.
bool MonitorClient::Read(int timeoutMs, std::vector<MonitorFrame>& frames) {
  if (!pending_.empty()) {
    frames.insert(frames.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    return true;
  }
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  const int rc = poll(&p, 1, timeoutMs);
  if (rc < 0 && errno == EINTR) return true;
  if (rc <= 0) return rc == 0;
  uint8_t buffer[8192];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  in_.Append(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
  while (auto f = in_.Next()) frames.push_back(std::move(*f));
  // Frames completed ahead of the malformed input are already in the caller's vector, so a false
  // can come together with frames.
  if (in_.Failed()) ended_ = true;
  return !in_.Failed();
}

// Reads until a frame of the wanted type turns up. If one read brings a screen, a Hello and
// another screen, and the Hello is wanted, the first screen goes to before (or is dropped when
// that is null), the Hello is returned and the last screen goes to pending_. On a time-out, before
// still receives the frames passed over.
std::optional<MonitorFrame> MonitorClient::ReadUntil(MonitorFrameType type, int timeoutMs,
                                                     std::vector<MonitorFrame>* before) {
  const auto end = Steady::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<MonitorFrame> got;
  for (;;) {
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i].Type != type) continue;
      if (before) before->insert(before->end(), got.begin(), got.begin() + static_cast<std::ptrdiff_t>(i));
      MonitorFrame f = std::move(got[i]);
      // What came after it is kept for the next read.
      std::vector<MonitorFrame> rest(std::make_move_iterator(got.begin() + static_cast<std::ptrdiff_t>(i + 1)),
                                     std::make_move_iterator(got.end()));
      pending_.insert(pending_.begin(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
      return f;
    }
    if (before) before->insert(before->end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
    got.clear();
    const int left = MsLeft(end);
    if (left <= 0 || !Read(left, got)) return std::nullopt;
  }
}

// The probes share one deadline, so doors that stay silent are waited for together and not one
// after another. The result keeps the order of doors.
std::vector<MonitoredNode> ListMonitoredDoors(const std::vector<MonitorSocketEntry>& doors, int timeoutMs) {
  struct Probe {
    MonitoredNode Found;
    MonitorClient Client;
  };
  const auto end = Steady::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  std::vector<std::unique_ptr<Probe>> probes;
  auto tryConnect = [&](Probe& p) {
    std::string error;
    // Time-out 0: one attempt, so a door with a full queue does not hold up the others. It is left
    // as NotServed and retried in the loop below.
    p.Found.Reach = p.Client.Connect(p.Found.Door, 0, error);
    if (p.Found.Reach == MonitorReach::Connected && !p.Client.Send(EncodeAttach({p.Client.Version(), false})))
      p.Found.Reach = MonitorReach::Closed;
  };
  for (const MonitorSocketEntry& door : doors) {
    probes.push_back(std::make_unique<Probe>());
    probes.back()->Found.Door = door;
    tryConnect(*probes.back());
  }
  // One wait for every door that took the connection; a full queue is
  // tried again in between.
  for (;;) {
    // Rebuilt each round, because a probe that has answered or closed is no longer Connected and
    // must not be polled again. asked[i] is the probe behind fds[i].
    std::vector<pollfd> fds;
    std::vector<Probe*> asked;
    bool retry = false;
    for (auto& p : probes) {
      if (p->Found.Reach == MonitorReach::Connected) {
        fds.push_back(pollfd{p->Client.Fd(), POLLIN, 0});
        asked.push_back(p.get());
      }
      retry = retry || p->Found.Reach == MonitorReach::NotServed;
    }
    const int left = MsLeft(end);
    if ((fds.empty() && !retry) || left == 0) break;
    // With no descriptors and a retry due, this is just a sleep of at most RetryMs. After EINTR
    // the revents are still the zeros set above, so the round reads nothing and goes on.
    if (poll(fds.data(), fds.size(), retry ? std::min(left, RetryMs) : left) < 0 && errno != EINTR) break;
    for (size_t i = 0; i < fds.size(); ++i) {
      // Tests for any event, not POLLIN alone: poll reports a hang-up or an error unasked, and the
      // Read then finds the end.
      if (fds[i].revents == 0) continue;
      Probe& p = *asked[i];
      std::vector<MonitorFrame> frames;
      const bool open = p.Client.Read(0, frames);
      for (const MonitorFrame& f : frames) {
        if (f.Type != MonitorFrameType::Hello) continue;
        const auto hello = DecodeHello(f.Payload);
        // A Hello that cannot be decoded counts as another version. One that decodes is kept even
        // when its version differs, so the caller can still show what it holds.
        p.Found.Reach = hello && hello->Version == p.Client.Version() ? MonitorReach::Answered
                                                                       : MonitorReach::OtherVersion;
        if (hello) p.Found.Hello = *hello;
        break;
      }
      // A door that sends its Hello and closes straight away keeps the result the Hello gave; only
      // one that closed without a Hello becomes Closed.
      if (!open && p.Found.Reach == MonitorReach::Connected) p.Found.Reach = MonitorReach::Closed;
    }
    if (retry && MsLeft(end) > 0)
      for (auto& p : probes)
        if (p->Found.Reach == MonitorReach::NotServed) tryConnect(*p);
  }
  std::vector<MonitoredNode> found;
  for (auto& p : probes) {
    // A socket nobody listens on is left out of the list.
    if (p->Found.Reach == MonitorReach::NoDoor) continue;
    // Still Connected here means the attach went out but no Hello came before the wait ended.
    if (p->Found.Reach == MonitorReach::Connected) p->Found.Reach = MonitorReach::Silent;
    found.push_back(p->Found);
  }
  return found;
}

std::vector<MonitoredNode> ListMonitoredNodes(const std::string& dir, int timeoutMs) {
  return ListMonitoredDoors(MonitorSockets(dir), timeoutMs);
}

// The frame's cells are packed: row r of the frame lies at r * ScreenCols and belongs on screen
// row Rows[r]. With Rows {3, 7}, the second run of ScreenCols cells goes to row 7, and rows not
// named keep what they show. Nothing is checked here, so the row numbers must lie on the screen
// and Cells must hold ScreenCols cells for each.
void ApplyMonitorScreen(const MonitorScreen& frame, LocalScreen& screen) {
  for (size_t r = 0; r < frame.Rows.size(); ++r)
    std::copy_n(frame.Cells.begin() + static_cast<std::ptrdiff_t>(r * ScreenCols), ScreenCols,
                screen.Cells.begin() + frame.Rows[r] * ScreenCols);
  screen.CurX = frame.CurX;
  screen.CurY = frame.CurY;
  screen.Bells = frame.Bells;
  // Goes up for each frame, also one that carries no rows and only moves the cursor.
  ++screen.Version;
}

}  // namespace doorkit::internal
