/*
 * Connects to a door over its Unix socket, checks who runs it, and exchanges framed messages with
 * it. Received bytes go through a frame reader, and whole frames go to the caller. A search for
 * one frame type may read too far, so the surplus waits in a queue that the next read empties
 * before it touches the socket. The node list uses a short-lived client per socket, and a decoded
 * screen frame is applied to a local screen row by row.
 */
#include "platform/monitor_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/monitor_place.h"

MonitorClient::~MonitorClient() { Close(); }

void MonitorClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool MonitorClient::Connect(const std::string& dir, int node, std::string& error) {
  // Everything from an earlier connection is dropped first, so a reused client cannot hand out old
  // frames or continue a half-received one.
  Close();
  refused_ = false;
  pending_.clear();
  in_ = MonitorFrameReader(MonitorFrameReader::Side::Monitor);
  const std::string path = MonitorSocketPath(dir, node);
  sockaddr_un addr{};
  // A path of exactly sizeof sun_path is refused too, because the copy below includes the
  // terminating zero.
  if (path.size() >= sizeof addr.sun_path) {
    error = path + ": too long a path";
    return false;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    // The text is built before Close(), whose close call could overwrite errno.
    error = path + ": " + std::strerror(errno);
    Close();
    return false;
  }
  // The door at the other end must be this user's or root's (any door for
  // root), as the door holds its monitors to the same rule.
  uid_t peer = 0;
  // This runs before any byte is exchanged. A peer id that cannot be read is refused like a
  // forbidden one.
  if (!MonitorPeerUid(fd_, peer) || !MonitorDoorAllowed(peer, geteuid())) {
    error = path + ": the door there runs as another user";
    refused_ = true;
    Close();
    return false;
  }
  return true;
}

bool MonitorClient::Send(const std::string& frame) {
  size_t done = 0;
  while (fd_ >= 0 && done < frame.size()) {
    // A stream socket may take only part of the frame, so the loop goes on from done. MSG_NOSIGNAL
    // makes a vanished door an error return rather than a SIGPIPE that would end the process.
    const ssize_t n = send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fd_ >= 0;
}

bool MonitorClient::Read(int timeoutMs, std::vector<MonitorFrame>& frames) {
  if (!pending_.empty()) {
    frames.insert(frames.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    return true;
  }
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  const int rc = poll(&p, 1, timeoutMs);
  // An interrupted wait returns true with no frames, as a timeout does, so true does not mean that
  // something arrived.
  if (rc < 0 && errno == EINTR) return true;
  if (rc <= 0) return rc == 0;
  uint8_t buffer[8192];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (n <= 0) return false;
  in_.Append(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
  while (auto f = in_.Next()) frames.push_back(std::move(*f));
  // Frames completed before the malformed one have already been appended, even though the result
  // is false.
  return !in_.Failed();
}

std::optional<MonitorFrame> MonitorClient::ReadUntil(MonitorFrameType type, int timeoutMs,
                                                     std::vector<MonitorFrame>* before) {
  // A fixed deadline keeps unrelated frames from extending the wait. With a timeout of zero or
  // less the function returns nothing without calling Read, so -1 does not mean "no limit" here.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<MonitorFrame> got;
  for (;;) {
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i].Type != type) continue;
      if (before) before->insert(before->end(), got.begin(), got.begin() + static_cast<std::ptrdiff_t>(i));
      MonitorFrame f = std::move(got[i]);
      // What came after it is kept for the next read.
      std::vector<MonitorFrame> rest(std::make_move_iterator(got.begin() + static_cast<std::ptrdiff_t>(i + 1)),
                                     std::make_move_iterator(got.end()));
      // If Role, Hello and End arrive together and Hello is wanted, Role goes to before, Hello is
      // returned and End is put here.
      pending_.insert(pending_.begin(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
      return f;
    }
    if (before) before->insert(before->end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
    got.clear();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Read(static_cast<int>(left.count()), got)) return std::nullopt;
  }
}

std::vector<MonitorHello> ListMonitoredNodes(const std::string& dir, int timeoutMs) {
  std::vector<MonitorHello> found;
  for (int node : MonitorSocketNodes(dir)) {
    MonitorClient client;
    std::string error;
    if (!client.Connect(dir, node, error)) continue;
    // A non-interactive attach asks just for the Hello. The timeout applies to each node
    // separately, so several silent doors add up.
    if (!client.Send(EncodeAttach({MonitorProtocolVersion, false}))) continue;
    const auto frame = client.ReadUntil(MonitorFrameType::Hello, timeoutMs);
    if (!frame) continue;
    const auto hello = DecodeHello(frame->Payload);
    if (hello && hello->Version == MonitorProtocolVersion) found.push_back(*hello);
  }
  return found;
}

void ApplyMonitorScreen(const MonitorScreen& frame, LocalScreen& screen) {
  // The r-th block of cells belongs to screen row Rows[r]: with Rows {3, 7}, cells 80-159 of the
  // frame land at offset 560. Rows not listed keep their content.
  for (size_t r = 0; r < frame.Rows.size(); ++r)
    std::copy_n(frame.Cells.begin() + static_cast<std::ptrdiff_t>(r * ScreenCols), ScreenCols,
                screen.Cells.begin() + frame.Rows[r] * ScreenCols);
  screen.CurX = frame.CurX;
  screen.CurY = frame.CurY;
  screen.Bells = frame.Bells;
  ++screen.Version;
}
