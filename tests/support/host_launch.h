#pragma once
// A door started the way a BBS package's own code starts it, and that host
// at the other end for the whole call: the pty it makes (or none), what the
// door finds on its descriptors, the working directory and environment,
// the host's pump with its byte transforms between the caller and the
// door, and the host's hang-up when the caller drops. The test holds the
// caller's end (support/host_caller.h); the host runs on a thread of its
// own, as a BBS node does.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/host_caller.h"
#include "support/host_pty.h"
#include "support/host_pump.h"

// How the caller's connection reaches the door.
enum class DoorLine {
  Pty,            // a pty the host pumps the caller through (Synchronet stdio, ENiGMA½ stdio)
  PtyAndSocket,   // the same, and the caller's live socket inherited at SocketFd (WWIV, Magicka stdio, Talisman)
  Socket,         // the caller's socket inherited at SocketFd, no pty (Magicka without stdio)
  SocketAsStdio,  // the caller's socket as standard input and output (hosts that hand over the node's socket)
  Passthru,       // a loopback socket at SocketFd the host pumps (Synchronet's socket doors)
  ConnectBack,  // the door calls the host's port ("{port}" in its arguments); its pty goes unread (ENiGMA½ io: socket)
};

// Whether the door has a pty on that line, and whether the host stands
// between the caller and the door there.
bool LineHasPty(DoorLine line);
bool HostPumps(DoorLine line);

// What the host does when the caller drops.
enum class HostHangUp {
  SignalLadder,   // SIGHUP, SIGTERM, SIGKILL, 5 s apart (Synchronet)
  Hangup,         // SIGHUP (ENiGMA½, node-pty's kill)
  HangupAndEnd,   // SIGHUP, and the door's connection shut for writing (ENiGMA½ io: socket)
  CloseMaster,    // the pty's master closed (WWIV, Magicka, Talisman)
  ClosePassthru,  // the passthru socket closed (Synchronet's socket doors)
  Nothing,        // the door finds out from its own socket
};

struct HostSetup {
  DoorLine Line = DoorLine::Pty;
  PtyModes Pty;              // for the lines with a pty
  bool ErrorOnPty = true;    // standard error the pty too; else a pipe the host reads
  bool OutputToLog = false;  // without a pty, standard output into that pipe too (else /dev/null)
  int SocketFd = -1;         // the descriptor number the door inherits its socket at
  HostPump Pump{Unchanged(), Unchanged()};
  HostHangUp HangUp = HostHangUp::Nothing;
};

struct DoorCommand {
  std::string Program;            // the file the host executes
  std::vector<std::string> Argv;  // argv[0] included
  std::string Cwd;
  std::map<std::string, std::string> Env;  // the whole environment
};

struct HostOutcome {
  int ExitCode = -1;                     // -1 when the test had to kill it at its time limit
  std::string Logged;                    // what the door wrote to the pipe the host reads
  std::string ToCaller;                  // what the host's pump sent the caller, after its transforms
  std::string FromCaller;                // what the host's pump took from the caller, before them
  std::vector<std::string> HangUpSteps;  // what the host did after the caller dropped, and when
  bool Called = false;                   // io: socket: the door connected to the host
  size_t UnreadOnPty = 0;                // io: socket: what the door left on the pty nobody reads
  std::string LeftOnPty;                 // and what it was, read once the door had ended
};

class HostSession {
 public:
  // Opens the caller's connection, and the passthru socket or the port
  // the setup needs.
  explicit HostSession(HostSetup setup);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  int ListenPort() const { return port_; }
  // Starts the door and the host's side of the call.
  void Start(const DoorCommand& command);
  CallerConnection& Caller() { return caller_; }
  // What the caller has received holds `needle`, or never will: the time
  // is up, or the door has ended and its last bytes are in.
  bool CallerGets(const std::string& needle, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits for the door to end (killing it after `limit`) and the host with it.
  HostOutcome Finish(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  void Carry();
  void HangUpAsTheHost();
  bool Reaped(int timeoutMs);
  void Signal(int sig);  // to the door, while it has not ended
  static std::string ReadSome(int fd);
  void ToTheDoor(const std::string& bytes, int door);
  void ToTheCaller(const std::string& bytes, bool callerThere);
  HostSetup setup_;
  CallerConnection caller_;
  int bbsEnd_ = -1;  // the host's end of the caller's connection
  int passthruHost_ = -1, passthruDoor_ = -1;
  int listener_ = -1, port_ = 0, called_ = -1;
  PtyPair pty_;
  int logRead_ = -1, logWrite_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  bool exited_ = false;
  std::atomic<int64_t> deadlineMs_{0};
  std::atomic<bool> done_{false};
  size_t sentToCaller_ = 0;  // what the host's pump has handed to the caller's connection  // the door has ended and the host has passed on its last bytes
  HostOutcome outcome_;
  std::thread host_;
};
