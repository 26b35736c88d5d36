#include "platform/monitor/monitor_server.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/monitor/monitor_calls.h"
#include "platform/monitor/monitor_link.h"
#include "platform/monitor/monitor_place.h"
#include "platform/base/reset_registry.h"
#include "platform/pc/scan_codes.h"

namespace doorkit::internal {

constinit MonitorCallbacks MonitorCalls;

namespace {

// A few whole screens in the kernel's buffer, so that a burst of screens
// goes out in one write while a stuck monitor holds little memory.
constexpr int KernelSendBuffer = 16 * 1024;
// Connections taken in one look at the socket: a flood of them cannot hold
// the door here (the rest wait for the next wait, which then ends at once).
constexpr size_t AcceptsPerServe = 2 * MonitorMaxUnattached;

struct ServerState {
  int ListenFd = -1;
  int Node = 0;
  // Set while the socket waits for the door's first wait to be opened.
  int PendingNode = 0;
  std::string Path;
  std::string Place;  // the working directory as the socket opened
  dev_t Dev = 0;
  ino_t Ino = 0;
  // Allocated only while monitors are connected.
  std::vector<std::unique_ptr<MonitorLink>> Links;
  int64_t LastServeMs = 0;
  MonitorCounts Counts;
};
ServerState Server;

MonitorNodeInfo InfoNow() {
  MonitorNodeInfo info = MonitorCalls.NodeInfo ? MonitorCalls.NodeInfo() : MonitorNodeInfo{};
  if (info.Node == 0) info.Node = Server.Node;
  if (info.Place.empty()) info.Place = Server.Place;
  return info;
}

bool HasDriver() {
  return std::any_of(Server.Links.begin(), Server.Links.end(),
                     [](const auto& l) { return l->At == MonitorStage::Driving && !l->Gone; });
}

size_t CountLinks(bool attached) {
  return static_cast<size_t>(std::count_if(Server.Links.begin(), Server.Links.end(), [&](const auto& l) {
    return !l->Gone && (attached ? LinkAttached(*l) : l->At == MonitorStage::Greeting);
  }));
}

void Handle(MonitorLink& l, const MonitorFrame& f) {
  const std::span<const uint8_t> p(f.Payload);
  if (l.At == MonitorStage::Greeting) {
    const auto attach = f.Type == MonitorFrameType::Attach ? DecodeAttach(p) : std::nullopt;
    if (!attach || attach->Version != MonitorProtocolVersion) {
      l.Gone = true;
      return;
    }
    // Every monitor's place is taken by monitors that attached.
    if (attach->Interactive && CountLinks(true) >= MonitorMaxLinks) {
      l.Gone = true;
      return;
    }
    l.At = !attach->Interactive ? MonitorStage::Listing : HasDriver() ? MonitorStage::Watching : MonitorStage::Driving;
    const MonitorRole role = l.At == MonitorStage::Listing   ? MonitorRole::Lists
                             : l.At == MonitorStage::Driving ? MonitorRole::Drives
                                                             : MonitorRole::Watches;
    LinkQueue(l, EncodeHello({MonitorProtocolVersion, role, InfoNow()}), Server.Counts);
    return;
  }
  if (f.Type == MonitorFrameType::Detach && LinkAttached(l)) {
    l.Gone = true;
    return;
  }
  if (f.Type == MonitorFrameType::Keys && LinkAttached(l)) {
    const auto keys = DecodeKeys(p);
    if (!keys) {
      l.Gone = true;
      return;
    }
    // A watcher's keys are not the door's: it only looks.
    if (l.At != MonitorStage::Driving) return;
    for (const BiosKey& k : *keys)
      if (!MonitorKeyWithheld(k)) BiosPushKey(k.Ch, k.Scan);
    return;
  }
  l.Gone = true;  // anything else at this stage is not the protocol
}

// Closes the connections that are done. The driver going away is a sysop
// leaving the keyboard: a prompt waiting for a key ends as with ESC, and
// the longest-watching monitor takes the keys over.
void CloseGone() {
  bool driverLost = false;
  for (auto& l : Server.Links) {
    if (!l->Gone) continue;
    if (l->At == MonitorStage::Driving) driverLost = true;
    close(l->Fd);
    ++Server.Counts.Closed;
  }
  std::erase_if(Server.Links, [](const auto& l) { return l->Gone; });
  if (!driverLost) return;
  if (BiosKeyAwaited()) BiosPushKey(27, Scan::Esc);
  for (auto& l : Server.Links) {
    if (l->At != MonitorStage::Watching) continue;
    l->At = MonitorStage::Driving;
    LinkQueue(*l, EncodeRole(MonitorRole::Drives), Server.Counts);
    LinkFlush(*l);
    break;
  }
}

// One connection too many that has not attached: the oldest of them goes,
// after a last look at what it has sent (its attach may be there unread).
void MakeRoomForUnattached() {
  while (CountLinks(false) > MonitorMaxUnattached) {
    const auto oldest = std::find_if(Server.Links.begin(), Server.Links.end(),
                                     [](const auto& l) { return !l->Gone && l->At == MonitorStage::Greeting; });
    MonitorLink& l = **oldest;
    LinkRead(l, Handle);
    if (l.Gone || l.At != MonitorStage::Greeting) continue;
    l.Gone = true;
    ++Server.Counts.NeverAttached;
  }
}

void Accept() {
  for (size_t taken = 0; taken < AcceptsPerServe;) {
    const int fd = accept4(Server.ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    ++taken;
    uid_t peer = 0;
    if (!MonitorPeerUid(fd, peer) || !MonitorPeerAllowed(peer, geteuid())) {
      close(fd);
      ++Server.Counts.Refused;
      continue;
    }
    const int size = KernelSendBuffer;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    auto l = std::make_unique<MonitorLink>();
    l->Fd = fd;
    l->AcceptedMs = TheClock().MonotonicMs();
    Server.Links.push_back(std::move(l));
    ++Server.Counts.Accepted;
    // A monitor sends its attach as it connects: it is most often here
    // already, and then the connection is a monitor's from the start.
    LinkRead(*Server.Links.back(), Handle);
    MakeRoomForUnattached();
  }
}

// What goes out: each monitor's screen, as far as its buffer takes it; a
// node list's connection closes once its Hello is out.
void SendChanges(int64_t now) {
  for (auto& l : Server.Links) {
    LinkQueueScreen(*l, Server.Counts);
    LinkFlush(*l);
    if (l->At == MonitorStage::Listing && l->Out.empty()) l->Gone = true;
    LinkCheckStuck(*l, now, Server.Counts);
    LinkCheckAttachTime(*l, now, Server.Counts);
  }
  CloseGone();
}

void ServeLinks(int64_t now) {
  for (auto& l : Server.Links) LinkRead(*l, Handle);
  CloseGone();
  SendChanges(now);
  Server.LastServeMs = now;
}

// During long output the door polls the keyboard without waiting; the
// monitors are looked at there too, at the console's frame rate. Without a
// monitor the poll does nothing at all.
void PollMonitors() {
  if (Server.Links.empty()) return;
  const int64_t now = TheClock().MonotonicMs();
  if (now - Server.LastServeMs < MonitorFrameIntervalMs) return;
  ServeLinks(now);
}

void OpenPending();

class MonitorWait final : public WaitSource {
 public:
  void BeforeWait(std::vector<pollfd>& fds) override {
    // The line's source, added before this one, has sent what was held.
    OpenPending();
    if (Server.ListenFd < 0) return;
    if (!Server.Links.empty()) SendChanges(TheClock().MonotonicMs());
    fds.push_back(pollfd{Server.ListenFd, POLLIN, 0});
    for (const auto& l : Server.Links)
      fds.push_back(pollfd{l->Fd, static_cast<short>(POLLIN | (l->Out.empty() ? 0 : POLLOUT)), 0});
    polled_ = Server.Links.size();
  }
  void AfterWait(std::span<const pollfd> fds) override {
    if (fds.empty() || Server.ListenFd < 0) return;
    for (size_t i = 0; i < polled_ && i < Server.Links.size() && i + 1 < fds.size(); ++i) {
      MonitorLink& l = *Server.Links[i];
      const short ev = fds[i + 1].revents;
      if (ev & POLLNVAL) l.Gone = true;
      if (ev & (POLLIN | POLLHUP | POLLERR)) LinkRead(l, Handle);
      if (ev & POLLOUT) LinkFlush(l);
    }
    if (fds[0].revents & POLLIN) Accept();
    if (Server.Links.empty()) return;
    CloseGone();
    const int64_t now = TheClock().MonotonicMs();
    SendChanges(now);
    Server.LastServeMs = now;
  }
  // Only a connection whose time to attach runs out, or a monitor close to
  // being dropped, needs the door to wake for it: with none, the door's
  // wait has no limit of the monitor's and it asks no clock for one.
  int WaitLimitMs() override {
    if (Server.Links.empty()) return -1;
    int limit = -1;
    const int64_t now = TheClock().MonotonicMs();
    for (const auto& l : Server.Links) {
      const int64_t at = LinkDeadlineMs(*l);
      if (at < 0) continue;
      const int left = static_cast<int>(std::clamp<int64_t>(at - now, 0, std::numeric_limits<int>::max()));
      if (limit < 0 || left < limit) limit = left;
    }
    return limit;
  }

 private:
  size_t polled_ = 0;
};
MonitorWait Waiter;

bool Bind(int fd, const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // The socket file is made with mode 0600 from the start (connecting needs
  // write permission on it).
  const mode_t old = umask(0177);
  const int rc = bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  umask(old);
  return rc == 0;
}

// Whether a door still listens on the socket at path.
bool SomeoneListens(const std::string& path) {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) return true;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int rc = connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  const bool refused = rc != 0 && (errno == ECONNREFUSED || errno == ENOENT);
  close(probe);
  return !refused;
}

// Whether the door that named its socket after this process is gone. A
// number no process can have is gone too (and never taken for a group).
bool ProcessGone(long pid) {
  if (pid <= 0 || pid > MonitorMaxPid) return true;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Sockets that doors killed outright left behind: their process is gone
// and nobody listens (both, so that a door of another process namespace
// sharing the directory keeps its socket). An older door's node<N> names
// no process: only the listener tells. Done once, as this door's socket
// opens, so the directory holds no more than the doors running.
void SweepStale(const std::string& dir, long own) {
  for (const MonitorSocketEntry& e : MonitorSockets(dir)) {
    if (e.Pid == own || (e.Pid != 0 && !ProcessGone(e.Pid))) continue;
    if (!SomeoneListens(e.Path)) unlink(e.Path.c_str());
  }
}

std::string WorkingDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The deferred start, once: its problem goes where the door said.
void OpenPending() {
  if (Server.PendingNode == 0) return;
  const int node = Server.PendingNode;
  Server.PendingNode = 0;
  // Without a socket the wait source stays, adding nothing to any wait:
  // it is called from that very list of sources.
  const std::string problem = MonitorStart(node);
  if (!problem.empty() && MonitorCalls.ReportProblem) MonitorCalls.ReportProblem(problem);
}

}  // namespace

bool MonitorKeyWithheld(const BiosKey& key) { return key.Ch == 0 && key.Scan == Scan::AltJ; }

void MonitorStartAtFirstWait(int node) {
  if (Server.ListenFd >= 0 || Server.PendingNode != 0) return;
  Server.PendingNode = node;
  AddWaitSource(&Waiter);
}

std::string MonitorStart(int node) {
  if (Server.ListenFd >= 0) return "";
  Server.PendingNode = 0;
  const MonitorPlace place = FindMonitorPlace(true);
  if (place.Dir.empty()) return place.Problem;
  const long pid = getpid();
  const std::string path = MonitorSocketPath(place.Dir, node, pid);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string("monitor socket: ") + std::strerror(errno);
  bool bound = Bind(fd, path);
  if (!bound && errno == EADDRINUSE) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
      close(fd);
      return "monitor socket " + path + " is taken by a file that is no socket";
    }
    if (SomeoneListens(path)) {
      close(fd);
      return "monitor socket " + path + " belongs to another door of the same process id (another process namespace)";
    }
    // Left by a killed door whose process id this door has now.
    unlink(path.c_str());
    bound = Bind(fd, path);
  }
  if (!bound || listen(fd, static_cast<int>(MonitorMaxUnattached)) != 0) {
    const std::string why = std::strerror(errno);
    close(fd);
    return "monitor socket " + path + ": " + why;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    Server.Dev = st.st_dev;
    Server.Ino = st.st_ino;
  }
  Server.ListenFd = fd;
  Server.Node = node;
  Server.Path = path;
  Server.Place = WorkingDirectory();
  SweepStale(place.Dir, pid);
  AddWaitSource(&Waiter);
  SetRemoteKeyboardPoller(PollMonitors);
  return "";
}

void MonitorStop() {
  if (Server.ListenFd < 0) {
    // Never opened (the door ended before it first waited) or not to be.
    RemoveWaitSource(&Waiter);
    Server.PendingNode = 0;
    return;
  }
  for (auto& l : Server.Links) {
    if (LinkAttached(*l)) {
      LinkQueueScreen(*l, Server.Counts);
      LinkQueue(*l, EncodeEnd(), Server.Counts);
    }
    LinkFlush(*l);
    close(l->Fd);
  }
  Server.Links.clear();
  RemoveWaitSource(&Waiter);
  SetRemoteKeyboardPoller(nullptr);
  close(Server.ListenFd);
  // Only our own socket: a door that took the node over since keeps its.
  struct stat st {};
  if (lstat(Server.Path.c_str(), &st) == 0 && st.st_dev == Server.Dev && st.st_ino == Server.Ino) unlink(Server.Path.c_str());
  const MonitorCounts counts = Server.Counts;
  Server = ServerState{};
  Server.Counts = counts;
}

bool MonitorIsListening() { return Server.ListenFd >= 0; }
const std::string& MonitorSocket() { return Server.Path; }

void MonitorServe() {
  OpenPending();
  if (Server.ListenFd < 0) return;
  Accept();
  ServeLinks(TheClock().MonotonicMs());
}

MonitorCounts MonitorServerCounts() {
  MonitorCounts c = Server.Counts;
  c.Links = Server.Links.size();
  return c;
}

[[maybe_unused]] const bool MonitorResets = RegisterReset([] {
  MonitorStop();
  Server = ServerState{};
});

}  // namespace doorkit::internal
