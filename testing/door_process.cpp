/*
 * Starts a program in a child process with a chosen kind of line on its descriptors, then plays
 * the caller from the parent. Start makes the line and the standard error pipe, forks, and keeps
 * the parent's ends. Pump does all the reading, so output gathers in received_ and stderr_ only
 * while a waiting call runs or Send finds the line full. A descriptor of -1 marks a closed side,
 * which the loops test in order to stop. Wait reaps the child and must follow Start.
 */
#include "testing/door_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "testing/private_dir.h"

namespace doorkit::testing {

namespace {
// A connected TCP pair on the loopback: sv[0] the caller's end, sv[1] the
// door's.
bool TcpPair(int sv[2]) {
  int port = 0;
  const int listener = LoopbackListener(&port);
  if (listener < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  sv[0] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The kernel completes the connection into the listener's backlog, so connect can return before
  // accept4 is called and one thread makes both ends.
  bool ok = sv[0] >= 0 && connect(sv[0], reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (ok) {
    sv[1] = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ok = sv[1] >= 0;
  }
  close(listener);
  return ok;
}
// A pty: sv[0] the master (the caller's end), sv[1] the slave (the door's).
bool PtyPair(int sv[2]) {
  sv[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (sv[0] < 0 || grantpt(sv[0]) != 0 || unlockpt(sv[0]) != 0) return false;
  const char* name = ptsname(sv[0]);
  // O_NOCTTY keeps the slave from becoming the test's own controlling terminal; the child claims
  // it later with TIOCSCTTY.
  sv[1] = name ? open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  return sv[1] >= 0;
}
}  // namespace

bool LoopbackTcpPair(int sv[2]) { return TcpPair(sv); }

int LoopbackListener(int* port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // sin_port is still zero, so bind lets the kernel pick a free port and getsockname reads back
  // which one.
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(listener);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return listener;
}

DoorProcess::DoorProcess(std::string cwd, std::string program)
    : cwd_(std::move(cwd)), program_(std::move(program)) {}

std::string DoorProcess::MonitorDir() const {
  if (Env.count("DOOR_MONITOR_DIR")) return Env.at("DOOR_MONITOR_DIR");
  return monitorDir_ ? monitorDir_->Path() : "";
}

DoorProcess::~DoorProcess() {
  // Wait sets pid_ to -1 once the child is reaped. The test matters, because kill with -1 would
  // signal every process the user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (lineFd_ >= 0) close(lineFd_);
  if (stderrFd_ >= 0) close(stderrFd_);
}

void DoorProcess::Start() {
  int sv[2] = {-1, -1};
  if (WithLine && TcpLine && !TcpPair(sv)) throw std::runtime_error("tcp pair");
  if (WithLine && PtyLine && !PtyPair(sv)) throw std::runtime_error("pty");
  if (WithLine && !TcpLine && !PtyLine && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
    throw std::runtime_error("socketpair");
  const LinePlace place = LineOnStandardStreams ? LinePlace::StdioAndStderr : Place;
  const bool lineIsStderr = WithLine && place == LinePlace::StdioAndStderr;
  int errPipe[2] = {-1, -1};
  if (!lineIsStderr && pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> envStrings;
  // The test's own environment is not passed on. A default is left out when Env has the same name,
  // so no name stands twice in the list.
  for (const auto& [k, v] : std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"HOME", "/tmp"}, {"TERM", "dumb"}})
    if (!Env.count(k)) envStrings.push_back(k + "=" + v);
  if (!Env.count("DOOR_MONITOR_DIR")) {
    if (!monitorDir_) monitorDir_ = std::make_unique<PrivateDir>("dmon");
    envStrings.push_back("DOOR_MONITOR_DIR=" + monitorDir_->Path());
  }
  // With LineFd 3 the door gets fd:3; with the line on the standard streams it gets fd:0.
  if (WithLine && FossilCom1 && !Env.count("FOSSIL_COM1"))
    envStrings.push_back("FOSSIL_COM1=fd:" + std::to_string(place == LinePlace::Descriptor ? LineFd : 0));
  for (auto& [k, v] : Env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // These pointers refer into envStrings, which must not change between here and execve.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // _exit skips the exit handlers and stdio buffers copied from the test. Wait reports 126 for a
    // bad directory and 127 when execve failed.
    if (chdir(cwd_.c_str()) != 0) _exit(126);
    int devnull = open("/dev/null", O_RDWR);
    // Moved out of the way of the descriptors the door is to get.
    const int line = WithLine ? fcntl(sv[1], F_DUPFD_CLOEXEC, 10) : -1;
    // Only a session leader without a terminal can take one as its controlling terminal, so setsid
    // has to come before TIOCSCTTY.
    if (PtyLine) setsid();
    const bool stdio = WithLine && place != LinePlace::Descriptor;
    // Copies made by dup2 are not closed on exec, so the door keeps them, while the descriptors of
    // the line and the pipe they came from vanish at execve.
    dup2(stdio ? line : devnull, 0);
    dup2(stdio ? line : devnull, 1);
    dup2(lineIsStderr ? line : errPipe[1], 2);
    if (WithLine && !stdio) dup2(line, LineFd);
    if (PtyLine) ioctl(stdio ? 0 : LineFd, TIOCSCTTY, 0);
    if (InChild) InChild();
    std::vector<char*> argv{program_.data()};
    for (auto& a : Args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execve(program_.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (!lineIsStderr) {
    // While the parent held a copy of the write end, the pipe would never report its end after the
    // door's exit.
    close(errPipe[1]);
    stderrFd_ = errPipe[0];
    fcntl(stderrFd_, F_SETFL, O_NONBLOCK);
  }
  if (WithLine) {
    close(sv[1]);
    lineFd_ = sv[0];
    fcntl(lineFd_, F_SETFL, O_NONBLOCK);
  }
}

void DoorProcess::Send(const std::string& bytes) {
  size_t done = 0;
  while (lineFd_ >= 0 && done < bytes.size()) {
    // A pty is no socket, so send would fail on it. On a socket MSG_NOSIGNAL turns a closed peer
    // into an error instead of a SIGPIPE that kills the test.
    ssize_t w = PtyLine ? write(lineFd_, bytes.data() + done, bytes.size() - done)
                        : send(lineFd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
      // Reading here lets a door that is itself blocked on writing go on; otherwise both sides
      // could wait for each other for good. Pump may close the line, which ends the loop.
      Pump(10);
    } else {
      break;
    }
  }
}

void DoorProcess::Pump(int timeoutMs) {
  pollfd fds[2];
  int n = 0;
  if (lineFd_ >= 0) fds[n++] = {lineFd_, POLLIN, 0};
  if (stderrFd_ >= 0) fds[n++] = {stderrFd_, POLLIN, 0};
  if (n == 0) return;
  if (poll(fds, n, timeoutMs) <= 0) return;
  char buf[65536];
  for (int i = 0; i < n; ++i) {
    // A hang-up is read as well, since bytes may still be waiting; the end is taken from what read
    // returns.
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t r = read(fds[i].fd, buf, sizeof buf);
    if (r > 0) {
      (fds[i].fd == lineFd_ ? received_ : stderr_).append(buf, static_cast<size_t>(r));
    } else if (r == 0 && fds[i].fd == stderrFd_) {
      close(stderrFd_);
      stderrFd_ = -1;
    } else if ((r == 0 || (r < 0 && errno == EIO)) && fds[i].fd == lineFd_) {
      // A pty's master reads EIO once the door has closed the last slave.
      close(lineFd_);
      lineFd_ = -1;
    }
  }
}

bool DoorProcess::WaitFor(const std::string& needle, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The search covers everything since Start, so a needle that came before this call is found at
  // once.
  while (received_.find(needle) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (lineFd_ < 0 && stderrFd_ < 0) return false;
    Pump(20);
  }
  return true;
}

bool DoorProcess::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The condition is asked before the clock, so even a timeout of zero gives it one try.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (lineFd_ < 0 && stderrFd_ < 0) return false;
    Pump(20);
  }
  return true;
}

void DoorProcess::Reset() {
  if (lineFd_ < 0) return;
  linger now{1, 0};
  setsockopt(lineFd_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  close(lineFd_);
  lineFd_ = -1;
}

void DoorProcess::HangUp() {
  if (lineFd_ >= 0) close(lineFd_);
  lineFd_ = -1;
}

void DoorProcess::StopSending() {
  if (lineFd_ >= 0) shutdown(lineFd_, SHUT_WR);
}

void DoorProcess::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

DoorRun DoorProcess::Wait(std::chrono::milliseconds timeout) {
  DoorRun run;
  auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    // WNOHANG keeps the loop pumping, so a door with much to write does not stall on a full line
    // or pipe and miss its exit.
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // A door ended by a signal reports as in a shell: SIGTERM, 15, gives 143.
      run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      break;
    }
    if (std::chrono::steady_clock::now() > end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      break;
    }
    Pump(10);
  }
  // Collects what was still in the buffers at the exit. The rounds are limited because a process
  // the door left behind may hold the descriptors open.
  for (int i = 0; i < 20 && (stderrFd_ >= 0 || lineFd_ >= 0); ++i) Pump(5);
  run.Stderr = stderr_;
  run.Received = received_;
  return run;
}

}  // namespace doorkit::testing
