/*
 * Spawns a program on one end of a fresh connection and times, from the other end, what it sends
 * and when it exits. The constructor makes the connection, hands one end to the child and keeps
 * the other non-blocking. The public reads all go through one private read, which stamps the
 * clock, counts the bytes and keeps a bounded tail, so they share one running total and one
 * position in the stream. Waiting reaps the child and marks it ended; without that, the destructor
 * kills and reaps it.
 */
#include "process_launch.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

constexpr size_t TailKeep = 64 * 1024;

// Reads errno for its message, so nothing that may change errno can come between the failed call
// and this.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + strerror(errno));
}

// The two ends of a caller's connection: ours, and the one the child gets.
void OpenConnection(LineKind kind, int& caller, int& door) {
  if (kind == LineKind::SocketPair) {
    int sv[2];
    // Close-on-exec keeps the caller's end out of the child, which would otherwise hold its own
    // line open and not see the hang-up. The copy made by dup2 at spawn loses the flag.
    Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0, "socketpair");
    caller = sv[0];
    door = sv[1];
    return;
  }
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(listener >= 0, "socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Check(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
  Check(listen(listener, 1) == 0, "listen");
  socklen_t len = sizeof addr;
  // The bind left the port at zero, so the kernel chose one; connect needs it read back into addr.
  Check(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0, "getsockname");
  caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(caller >= 0, "socket");
  // The listen backlog completes this connection before accept is called, so one thread can play
  // both sides.
  Check(connect(caller, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "connect");
  door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  Check(door >= 0, "accept");
  close(listener);
  // A caller's terminal program sends each key at once.
  int one = 1;
  setsockopt(caller, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

const char* LineName(LineKind kind) { return kind == LineKind::Tcp ? "loopback TCP" : "socketpair"; }

double MsBetween(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

int CoreCount() {
  // The affinity mask counts the cores this process may use: 2 when it is pinned to 2 of 16.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

LaunchedProcess::LaunchedProcess(const Launch& launch) {
  int door = -1;
  OpenConnection(launch.Line, caller_, door);

  std::vector<std::string> argStrings = launch.Wrapper;
  argStrings.push_back(launch.Program);
  argStrings.insert(argStrings.end(), launch.Args.begin(), launch.Args.end());
  // These pointers reach into argStrings, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = {"PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=dumb"};
  for (auto& [k, v] : launch.Env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_RDWR, 0);
  // The actions run in order, so a line placed on descriptor 1 replaces the /dev/null opened there
  // before.
  posix_spawn_file_actions_adddup2(&actions, door, launch.LineFdInChild);
  if (!launch.Cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.Cwd.c_str());

  // Taken before the spawn, so times from StartedAt include process creation and exec.
  started_ = BenchClock::now();
  int rc = launch.Wrapper.empty() ? posix_spawn(&pid_, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data())
                                  : posix_spawnp(&pid_, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this copy stayed open, the child's exit would not end the line for the reader.
  close(door);
  if (rc != 0) {
    // posix_spawn returns its error instead of setting errno, which Check reads.
    errno = rc;
    Check(false, "posix_spawn");
  }
  fcntl(caller_, F_SETFL, fcntl(caller_, F_GETFL) | O_NONBLOCK);
}

LaunchedProcess::~LaunchedProcess() {
  if (caller_ >= 0) close(caller_);
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// True can also mean the timeout passed with nothing new; callers compare received_ to tell the
// two apart.
bool LaunchedProcess::ReadSome(int timeoutMs) {
  if (caller_ < 0) return false;
  static thread_local std::vector<char> buf(1 << 18);
  for (;;) {
    ssize_t r = read(caller_, buf.data(), buf.size());
    if (r > 0) {
      auto now = BenchClock::now();
      if (received_ == 0) firstByte_ = now;
      lastByte_ = now;
      received_ += static_cast<uint64_t>(r);
      tail_.append(buf.data(), static_cast<size_t>(r));
      if (tail_.size() > 2 * TailKeep) tail_.erase(0, tail_.size() - TailKeep);
      return true;
    }
    if (r == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;
    pollfd p{caller_, POLLIN, 0};
    int n = poll(&p, 1, timeoutMs);
    if (n <= 0) return n == 0;  // a quiet line is not its end
    // POLLHUP alone goes back to read, which delivers the bytes still queued before it reports the
    // end.
    if (p.revents & (POLLERR | POLLNVAL)) return false;
  }
}

// Bytes held before the call count only as the start of a needle: with 100 in the tail and a
// needle of 5, the search begins at 96.
bool LaunchedProcess::ReadUntil(const std::string& needle, int timeoutMs) {
  auto end = BenchClock::now() + std::chrono::milliseconds(timeoutMs);
  // Only the bytes that arrived since the last look (and enough before them
  // to hold a needle split across reads) are searched.
  size_t from = tail_.size() >= needle.size() ? tail_.size() - needle.size() + 1 : 0;
  for (;;) {
    size_t at = tail_.find(needle, std::min(from, tail_.size()));
    if (at != std::string::npos) {
      tail_.erase(0, at + needle.size());
      return true;
    }
    const uint64_t before = received_;
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - BenchClock::now()).count());
    if (left <= 0) return false;
    if (!ReadSome(left)) return false;
    // The new bytes are the tail's last ones, however much of its front the
    // read cut away: they are searched, with enough before them to hold a
    // needle split across reads.
    const size_t fresh = static_cast<size_t>(std::min<uint64_t>(received_ - before, tail_.size()));
    // With 10 fresh bytes, a needle of 4 and a tail of 100, the look back is 13 and the search
    // resumes at 87.
    const size_t lookBack = fresh + needle.size() - 1;
    from = tail_.size() > lookBack ? tail_.size() - lookBack : 0;
  }
}

bool LaunchedProcess::ReadBytes(uint64_t bytes, int timeoutMs) {
  const uint64_t target = received_ + bytes;
  auto end = BenchClock::now() + std::chrono::milliseconds(timeoutMs);
  while (received_ < target) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - BenchClock::now()).count());
    if (left <= 0) return false;
    if (!ReadSome(left)) return received_ >= target;
    if (tail_.size() > TailKeep) tail_.erase(0, tail_.size() - TailKeep);
  }
  return true;
}

bool LaunchedProcess::ReadToEnd(int timeoutMs) {
  auto end = BenchClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - BenchClock::now()).count());
    if (left <= 0) return false;
    if (!ReadSome(left)) return true;
    if (tail_.size() > TailKeep) tail_.erase(0, tail_.size() - TailKeep);
  }
}

void LaunchedProcess::Drain(int quietMs) {
  for (;;) {
    uint64_t before = received_;
    // Each arrival restarts the quiet span, so a child that keeps sending keeps this going.
    if (!ReadSome(quietMs) || received_ == before) return;
  }
}

void LaunchedProcess::Send(const std::string& bytes) {
  size_t done = 0;
  while (caller_ >= 0 && done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed line into an error, where SIGPIPE would end the
    // benchmark; the unsent rest is then dropped.
    ssize_t w = send(caller_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{caller_, POLLOUT, 0};
      poll(&p, 1, 10);
    } else {
      return;
    }
  }
}

void LaunchedProcess::CloseLine() {
  if (caller_ >= 0) close(caller_);
  caller_ = -1;
}

Ended LaunchedProcess::Wait(int timeoutMs) {
  Ended e;
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) < 0 && errno == EINTR) {
    }
    close(pidfd);
  }
  // A pidfd turns readable at the exit without reaping, so the time is taken before wait4 adds its
  // own cost.
  e.At = BenchClock::now();
  ended_ = true;
  int status = 0;
  if (wait4(pid_, &status, WNOHANG, &e.Usage) != pid_) {
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &e.Usage);
    return e;  // ExitCode stays -1: it did not end by itself
  }
  // A child ended by SIGKILL, signal 9, reports 137.
  e.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return e;
}
