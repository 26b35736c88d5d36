#pragma once
// The monitor's end of a door's monitor socket (doormon, and the tests and
// benchmarks that act as a monitor): connect, say what it wants, read the
// door's frames, send keys.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/monitor_protocol.h"

class MonitorClient {
 public:
  MonitorClient() = default;
  ~MonitorClient();
  MonitorClient(const MonitorClient&) = delete;
  MonitorClient& operator=(const MonitorClient&) = delete;

  // Connects to the node's socket in dir. False with the reason: nothing
  // listens there (ECONNREFUSED, ENOENT: no door) or the door is of another
  // user. Refused tells the two apart.
  bool Connect(const std::string& dir, int node, std::string& error);
  bool Refused() const { return refused_; }
  bool Send(const std::string& frame);
  // Waits up to timeoutMs (-1: no limit, 0: only what is there) for bytes
  // and appends the whole frames that came. False once the door has closed
  // the connection or sent something malformed.
  bool Read(int timeoutMs, std::vector<MonitorFrame>& frames);
  // Reads until a frame of the type arrives; the frames before it are
  // appended to `before` when given.
  std::optional<MonitorFrame> ReadUntil(MonitorFrameType type, int timeoutMs,
                                        std::vector<MonitorFrame>* before = nullptr);
  int Fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
  bool refused_ = false;
  MonitorFrameReader in_{MonitorFrameReader::Side::Monitor};
  std::vector<MonitorFrame> pending_;  // read, not yet handed out
};

// The nodes in dir that have a door running, each with its Hello; sockets
// nobody listens on are passed over.
std::vector<MonitorHello> ListMonitoredNodes(const std::string& dir, int timeoutMs);

// A Screen frame put into a screen: the rows it carries, the cursor and
// the bells.
void ApplyMonitorScreen(const MonitorScreen& frame, LocalScreen& screen);
