#pragma once
// Runs a door's program as a process, as a BBS would start it: a node
// directory as the current one, an environment, and a socketpair as the
// caller's line on descriptor 3 (FOSSIL_COM1=fd:3 unless told otherwise).
// The test kit's own machinery, shared with the kit's tests; a door's
// tests use it through <doorkit/testing.h>.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace doorkit::testing {

class PrivateDir;

struct DoorRun {
  int ExitCode = -1;       // -1 when it did not end in time (it is killed)
  std::string Stderr;      // the final local screen of a headless door
  std::string Received;    // everything the caller received
};

class DoorProcess {
 public:
  // cwd: the node directory; program: the path the door is started by.
  DoorProcess(std::string cwd, std::string program);
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  std::vector<std::string> Args;           // the words after the program's path
  std::map<std::string, std::string> Env;  // added to a minimal environment, or replacing its entries
  bool WithLine = true;                    // a socketpair on descriptor 3
  // Where the door gets the line, as today's hosts hand it over: on
  // LineFd, as standard input and output, or as all three standard files
  // (inetd, systemd, a pty from a host), when standard error is the line
  // too and the test gets no standard error of its own.
  // LineOnStandardStreams is the last of these.
  enum class LinePlace { Descriptor, Stdio, StdioAndStderr };
  LinePlace Place = LinePlace::Descriptor;
  int LineFd = 3;
  // The line as a pty (the test holds the master side) instead of a socket;
  // the door gets it as its controlling terminal in a session of its own.
  bool PtyLine = false;
  // FOSSIL_COM1=fd:<LineFd> unless Env names it; off for a host whose drop
  // file or command line names the line.
  bool FossilCom1 = true;
  // The caller's line as a TCP connection on the loopback instead of a
  // socketpair, so that Reset() sends the door a real reset.
  bool TcpLine = false;
  // The line as descriptors 0, 1 and 2 instead of 3, as inetd or systemd
  // (Accept=yes) hand over a connection (FOSSIL_COM1=fd:0 unless Env says
  // otherwise); the door's standard error then reaches the caller.
  bool LineOnStandardStreams = false;
  // Runs in the child just before the door is started (descriptors 0-3 are
  // in place): a test's own set-up such as a new session or a limit.
  std::function<void()> InChild;

  void Start();
  // The caller side.
  void Send(const std::string& bytes);
  // Reads what arrives until `needle` has been received or the timeout ends.
  bool WaitFor(const std::string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  const std::string& Received() const { return received_; }
  // Pumps the line until done() holds or the timeout ends; false on timeout
  // or once the door has closed both the line and standard error.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void HangUp();             // the caller closes the line
  void StopSending();        // the caller's side is shut for writing, but still reads
  void Reset();              // closes it with SO_LINGER 0: a reset on TCP
  void Signal(int sig);
  bool LineOpen() const { return lineFd_ >= 0; }
  // Waits for the end (killing the door after the timeout).
  DoorRun Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  pid_t Pid() const { return pid_; }
  // Where the door offers its monitor socket: Env's DOOR_MONITOR_DIR, else
  // a private directory of this door's own (made by Start).
  std::string MonitorDir() const;

 private:
  void Pump(int timeoutMs);
  std::string cwd_, program_;
  pid_t pid_ = -1;
  int lineFd_ = -1;    // our end of the socketpair
  int stderrFd_ = -1;
  std::string received_, stderr_;
  std::unique_ptr<PrivateDir> monitorDir_;
};

// A connected TCP pair on the loopback, both ends closed on exec: sv[0]
// the caller's end, sv[1] the other. False when none could be made.
bool LoopbackTcpPair(int sv[2]);
// A socket listening on the loopback at a port of the kernel's choosing,
// closed on exec, with its port; -1 when none could be made.
int LoopbackListener(int* port);

}  // namespace doorkit::testing
