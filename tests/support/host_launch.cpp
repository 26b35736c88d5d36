#include "support/host_launch.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "support/door_process.h"

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CloseIf(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::string Substituted(std::string arg, int port) {
  const std::string code = "{port}";
  for (size_t at; (at = arg.find(code)) != std::string::npos;) arg.replace(at, code.size(), std::to_string(port));
  return arg;
}

}  // namespace

bool LineHasPty(DoorLine line) {
  return line == DoorLine::Pty || line == DoorLine::PtyAndSocket || line == DoorLine::ConnectBack;
}

bool HostPumps(DoorLine line) { return line != DoorLine::Socket && line != DoorLine::SocketAsStdio; }

HostSession::HostSession(HostSetup setup) : setup_(std::move(setup)) {
  int sv[2];
  if (!LoopbackTcpPair(sv)) throw std::runtime_error("caller's connection");
  caller_.Adopt(sv[0]);
  bbsEnd_ = sv[1];
  if (setup_.Line == DoorLine::Passthru) {
    if (!LoopbackTcpPair(sv)) throw std::runtime_error("passthru");
    passthruHost_ = sv[0];
    passthruDoor_ = sv[1];
  }
  if (setup_.Line == DoorLine::ConnectBack && (listener_ = LoopbackListener(&port_)) < 0)
    throw std::runtime_error("listen");
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  logRead_ = p[0];
  logWrite_ = p[1];
}

HostSession::~HostSession() {
  if (host_.joinable()) {
    deadlineMs_ = NowMs();
    host_.join();
  }
  for (int* fd : {&bbsEnd_, &passthruHost_, &passthruDoor_, &listener_, &called_, &pty_.Master, &pty_.Slave, &logRead_,
                  &logWrite_})
    CloseIf(*fd);
}

void HostSession::Start(const DoorCommand& command) {
  const DoorLine line = setup_.Line;
  if (LineHasPty(line)) pty_ = OpenHostPty(setup_.Pty);
  std::vector<std::string> args;
  for (const auto& a : command.Argv) args.push_back(Substituted(a, port_));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : command.Env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int doorSocket =
      line == DoorLine::Passthru                                                                        ? passthruDoor_
      : (line == DoorLine::PtyAndSocket || line == DoorLine::Socket || line == DoorLine::SocketAsStdio) ? bbsEnd_
                                                                                                        : -1;
  const int socketAt = setup_.SocketFd;
  const bool errorOnPty = LineHasPty(line) && setup_.ErrorOnPty;
  const bool outputToLog = !LineHasPty(line) && setup_.OutputToLog;

  deadlineMs_ = NowMs() + 60000;
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGCHLD}) signal(sig, SIG_DFL);
    if (pty_.Slave >= 0) TakeControllingTerminal(pty_.Slave);
    // Out of the way of the descriptors the door is to get.
    const auto lift = [](int fd) { return fd < 0 ? -1 : fcntl(fd, F_DUPFD, 100); };
    const int slave = lift(pty_.Slave), sock = lift(doorSocket), log = lift(logWrite_);
    const int null = lift(open("/dev/null", O_RDWR));
    const int in = slave >= 0 ? slave : line == DoorLine::SocketAsStdio ? sock : null;
    dup2(in, 0);
    dup2(outputToLog ? log : in, 1);
    dup2(errorOnPty ? slave : log, 2);
    if (socketAt >= 0 && sock >= 0) dup2(sock, socketAt);
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != socketAt) close(fd);
    if (chdir(command.Cwd.c_str()) != 0) _exit(126);
    execve(command.Program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  CloseIf(pty_.Slave);
  CloseIf(logWrite_);
  host_ = std::thread([this] { Carry(); });
}

bool HostSession::Reaped(int timeoutMs) {
  const int64_t end = NowMs() + timeoutMs;
  for (;;) {
    int status = 0;
    if (!exited_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
    }
    if (exited_ || NowMs() >= end) return exited_;
    pollfd p{logRead_, POLLIN, 0};
    if (logRead_ >= 0 && poll(&p, 1, 10) > 0) {
      const std::string bytes = ReadSome(logRead_);
      if (bytes.empty()) CloseIf(logRead_);
      outcome_.Logged += bytes;
    } else if (logRead_ < 0) {
      usleep(10000);
    }
  }
}

void HostSession::Signal(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

std::string HostSession::ReadSome(int fd) {
  char buf[65536];
  const ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void HostSession::ToTheDoor(const std::string& bytes, int door) {
  outcome_.FromCaller += bytes;
  if (door >= 0) SendAll(door, setup_.Pump.ToDoor(bytes));
}

void HostSession::ToTheCaller(const std::string& bytes, bool callerThere) {
  const std::string passed = setup_.Pump.ToCaller(bytes);
  outcome_.ToCaller += passed;
  if (callerThere && SendAll(bbsEnd_, passed)) sentToCaller_ += passed.size();
}

void HostSession::HangUpAsTheHost() {
  const int64_t start = NowMs();
  const auto step = [&](const std::string& what) {
    outcome_.HangUpSteps.push_back(what + " at " + std::to_string(NowMs() - start) + " ms");
  };
  switch (setup_.HangUp) {
    case HostHangUp::SignalLadder:
      // The host stops carrying the call and waits for its door: SIGHUP,
      // then SIGTERM and SIGKILL for a door that stays.
      Signal(SIGHUP);
      step("SIGHUP");
      if (!Reaped(5000)) {
        Signal(SIGTERM);
        step("SIGTERM");
        if (!Reaped(5000)) {
          Signal(SIGKILL);
          step("SIGKILL");
        }
      }
      break;
    case HostHangUp::Hangup:
    case HostHangUp::HangupAndEnd:
      Signal(SIGHUP);
      step("SIGHUP");
      if (setup_.HangUp == HostHangUp::HangupAndEnd && called_ >= 0) {
        shutdown(called_, SHUT_WR);
        step("the door's connection ended");
      }
      break;
    case HostHangUp::CloseMaster:
      CloseIf(pty_.Master);
      step("the pty's master closed");
      break;
    case HostHangUp::ClosePassthru:
      CloseIf(passthruHost_);
      step("the passthru socket closed");
      break;
    case HostHangUp::Nothing:
      break;
  }
  if (Reaped(0)) step("the door had ended");
}

void HostSession::Carry() {
  const DoorLine line = setup_.Line;
  const auto doorSide = [&] {
    if (line == DoorLine::Passthru) return passthruHost_;
    if (line == DoorLine::ConnectBack) return called_;
    return LineHasPty(line) ? pty_.Master : -1;
  };
  bool callerThere = HostPumps(line);
  bool doorSideOpen = true;
  int64_t hungUpAt = -1;
  while (!Reaped(0)) {
    if (NowMs() > deadlineMs_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      break;
    }
    pollfd fds[4];
    int n = 0;
    const int door = doorSideOpen ? doorSide() : -1;
    if (logRead_ >= 0) fds[n++] = {logRead_, POLLIN, 0};
    if (callerThere) fds[n++] = {bbsEnd_, POLLIN, 0};
    if (door >= 0) fds[n++] = {door, POLLIN, 0};
    if (listener_ >= 0 && called_ < 0) fds[n++] = {listener_, POLLIN, 0};
    if (poll(fds, static_cast<nfds_t>(n), 10) <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const int fd = fds[i].fd;
      if (fd == logRead_) {
        const std::string bytes = ReadSome(logRead_);
        if (bytes.empty()) CloseIf(logRead_);
        outcome_.Logged += bytes;
      } else if (fd == listener_) {
        called_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        outcome_.Called = called_ >= 0;
      } else if (fd == bbsEnd_) {
        char peek;
        if (recv(bbsEnd_, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
          callerThere = false;
          hungUpAt = NowMs();
          HangUpAsTheHost();
        } else {
          ToTheDoor(ReadSome(bbsEnd_), door);
        }
      } else if (fd == door) {
        int pending = 0;
        if (ioctl(door, FIONREAD, &pending) == 0 && pending == 0) {
          // The door has closed its side (a pty's master reads EIO).
          doorSideOpen = false;
          if (line == DoorLine::ConnectBack) {
            // ENiGMA½ takes the end of its door's connection for the end of
            // the door, and kills it (door.js restoreIo).
            Signal(SIGHUP);
            outcome_.HangUpSteps.push_back("SIGHUP when the door's connection ended");
          }
        } else {
          ToTheCaller(ReadSome(door), callerThere);
        }
      }
    }
  }
  if (hungUpAt >= 0 && exited_)
    outcome_.HangUpSteps.push_back("the door ended " + std::to_string(NowMs() - hungUpAt) + " ms after the hang-up");
  // What the door wrote before it ended still reaches the caller; a host
  // that looks at its child before its pty may drop the last of it, which
  // would hide the door's own behaviour.
  const int door = doorSideOpen ? doorSide() : -1;
  if (door >= 0 && line != DoorLine::ConnectBack) {
    for (int i = 0; i < 50; ++i) {
      pollfd p{door, POLLIN, 0};
      int pending = 0;
      if (poll(&p, 1, 10) <= 0 || ioctl(door, FIONREAD, &pending) != 0 || pending == 0) break;
      ToTheCaller(ReadSome(door), callerThere);
    }
  }
  if (line == DoorLine::ConnectBack && pty_.Master >= 0) {
    int pending = 0;
    if (ioctl(pty_.Master, FIONREAD, &pending) == 0) outcome_.UnreadOnPty = static_cast<size_t>(pending);
    for (std::string bytes; !(bytes = ReadSome(pty_.Master)).empty();) outcome_.LeftOnPty += bytes;
    while (called_ >= 0) {
      pollfd p{called_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) break;
      const std::string bytes = ReadSome(called_);
      if (bytes.empty()) break;
      ToTheCaller(bytes, callerThere);
    }
  }
  for (int i = 0; logRead_ >= 0 && i < 100; ++i) {
    pollfd p{logRead_, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) break;
    const std::string bytes = ReadSome(logRead_);
    if (bytes.empty()) break;
    outcome_.Logged += bytes;
  }
  if (exited_) outcome_.ExitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  done_ = true;
}

bool HostSession::CallerGets(const std::string& needle, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const bool ended = done_;
    if (caller_.WaitFor(needle, std::chrono::milliseconds(50))) return true;
    if (ended) return caller_.WaitFor(needle, std::chrono::milliseconds(200));
  }
  return false;
}

HostOutcome HostSession::Finish(std::chrono::milliseconds limit) {
  deadlineMs_ = NowMs() + limit.count();
  if (host_.joinable()) host_.join();
  // The last bytes may still be on their way over the loopback: all the
  // host sent, and whatever the door wrote on a socket of its own until
  // the line has been quiet for a while.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (size_t had = SIZE_MAX; std::chrono::steady_clock::now() < end;) {
    const size_t now = caller_.Received().size();
    if (now >= sentToCaller_ && now == had) break;
    had = now;
    caller_.ReadArrived(std::chrono::milliseconds(50));
  }
  return outcome_;
}
