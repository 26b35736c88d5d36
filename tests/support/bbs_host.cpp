#include "support/bbs_host.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string Str(int n) { return std::to_string(n); }

// What every host's environment has; a package adds its own.
std::map<std::string, std::string> BaseEnvironment() {
  std::map<std::string, std::string> env{{"PATH", "/usr/bin:/bin"}, {"HOME", "/tmp"}};
  // Doors of tests running side by side must not meet on one node's monitor.
  if (const char* monitors = std::getenv("DOOR_MONITOR_DIR")) env["DOOR_MONITOR_DIR"] = monitors;
  return env;
}

DoorCommand DirectCommand(const DropNode& node, std::vector<std::string> args, std::map<std::string, std::string> env) {
  args.insert(args.begin(), node.Program());
  return {node.Program(), args, node.StartDir(), std::move(env)};
}

// WWIV, Magicka's stdio doors and Talisman run the door on a pty of their
// own, pump the caller's socket into it themselves, leave that socket open
// in the door all the same, and close the master when the caller drops.
HostSetup PtyBesideTheSocket(PtyModes pty, bool errorOnPty, int socketFd, HostPump pump) {
  HostSetup setup;
  setup.Line = DoorLine::PtyAndSocket;
  setup.Pty = std::move(pty);
  setup.ErrorOnPty = errorOnPty;
  setup.SocketFd = socketFd;
  setup.Pump = std::move(pump);
  setup.HangUp = HostHangUp::CloseMaster;
  return setup;
}

// ---- Synchronet 3.20 -------------------------------------------------------

constexpr int SynchronetPassthruFd = 9;

// xtrn_sec.cpp xtrndat, XTRN_DOOR32: "DOOR32.SYS" in the node directory,
// LF only for a native program (lfexpand leaves it be); comm type 0 and
// handle -1 for a stdio door, else 2 and client_socket_dup, which is the
// passthru socket when the passthru runs; line 10 is 1 for ANSI, else 0.
std::string SynchronetDoor32(const DropNode& node, bool socketDoor, const CallerTerminal& t) {
  const DropCaller& c = node.Caller();
  node.WriteNodeFile("DOOR32.SYS",
                     DropText({socketDoor ? "2" : "0", socketDoor ? Str(SynchronetPassthruFd) : "-1", "38400",
                               "Synchronet BBS for Linux  Version 3.20a", "7", c.FirstName + " " + c.LastName, c.Alias,
                               Str(c.Security), Str(c.MinutesLeft), t.Ansi ? "1" : "0", Str(c.Node)},
                              "\n"));
  return node.NodeDir() + "/DOOR32.SYS";
}

// xtrn.cpp external(): the command line split at blanks, the node's
// directories in the environment, TERM the configured type for an ANSI
// terminal (pc3) or for one without (dumb), the start-up directory as the
// working directory.
DoorCommand SynchronetCommand(const DropNode& node, const std::string& drop, const CallerTerminal& t) {
  auto env = BaseEnvironment();
  const std::string sbbs = node.Dir() + "/sbbs/";
  env["SBBSNODE"] = node.NodeDir() + "/";
  env["SBBSCTRL"] = sbbs + "ctrl/";
  env["SBBSDATA"] = sbbs + "data/";
  env["SBBSEXEC"] = sbbs + "exec/";
  env["SBBSNNUM"] = Str(node.Caller().Node);
  env["DSZLOG"] = node.NodeDir() + "/PROTOCOL.LOG";
  env["TERM"] = t.Ansi ? "pc3" : "dumb";
  return DirectCommand(node, {"-D", drop}, env);
}

// The caller's keys as its telnet reading leaves them, unconverted; the
// door's code page 437 turned into UTF-8 for a UTF-8 terminal.
HostPump SynchronetPump(const CallerTerminal& t, bool telnetEscapes) {
  ByteFilter out = t.Utf8 ? SynchronetUtf8() : Unchanged();
  if (telnetEscapes) out = Chained(out, IacDoubled());
  return {TelnetCommandsRemoved(), out};
}

// A shared start-up directory for all nodes (the xtrn root), the door in a
// directory of its own below it, the node directory beside.
const HostDirs SynchronetDirs{"sbbs/xtrn", "sbbs/node5", "sbbs/xtrn/quiz"};

HostPlan SynchronetSocketPlan(const DropNode& node, const CallerTerminal& t) {
  HostPlan plan;
  // A socket door: standard input and output /dev/null, standard error the
  // pipe Synchronet logs; the passthru thread copies the door's bytes
  // through rputs (charset conversion, IAC doubled) and the caller's,
  // after telnet_interpret, to the door. When the caller drops, the
  // passthru thread closes its end; nobody signals the door.
  plan.Setup.Line = DoorLine::Passthru;
  plan.Setup.ErrorOnPty = false;
  plan.Setup.SocketFd = SynchronetPassthruFd;
  plan.Setup.Pump = SynchronetPump(t, true);
  plan.Setup.HangUp = HostHangUp::ClosePassthru;
  plan.Command = SynchronetCommand(node, SynchronetDoor32(node, true, t), t);
  return plan;
}

HostPlan SynchronetStdioPlan(const DropNode& node, const CallerTerminal& t) {
  HostPlan plan;
  // forkpty with its cooked modes and the caller's rows; standard error
  // the logged pipe; on the pty the door's output is sent as it is (no IAC
  // doubling for a stdio door) after the UTF-8 conversion. A caller who
  // drops gets the door SIGHUP, SIGTERM and SIGKILL, 5 s apart.
  plan.Setup.Line = DoorLine::Pty;
  plan.Setup.Pty = {SynchronetPtyModes(), t.Rows, 80};
  plan.Setup.ErrorOnPty = false;
  plan.Setup.Pump = SynchronetPump(t, false);
  plan.Setup.HangUp = HostHangUp::SignalLadder;
  plan.Command = SynchronetCommand(node, SynchronetDoor32(node, false, t), t);
  return plan;
}

// ---- ENiGMA½ ---------------------------------------------------------------

// core/abracadabra.js and core/door.js: cwd unset is the door's own
// directory (the parent of cmd); args "-D {dropFilePath} -N {node}"; the
// drop files in drop/node<N>/. A user name of one word.
const HostDirs EnigmaDirs{"enigma/doors/quiz", "enigma/drop/node3", "enigma/doors/quiz"};
const DropCaller EnigmaCaller{"Walter", "Anderer", "Wanderer", 100, 60, 3};

DoorCommand EnigmaCommand(const DropNode& node, const std::string& drop, bool socket) {
  std::vector<std::string> args = {"-D", drop, "-N", Str(node.Caller().Node)};
  if (socket) args.insert(args.end(), {"-CONNECT", "127.0.0.1:{port}"});
  // node-pty's TERM is the BBS's own, xterm where it has none.
  auto env = BaseEnvironment();
  env["TERM"] = "xterm";
  return DirectCommand(node, args, env);
}

HostSetup EnigmaSetup(const CallerTerminal& t, DoorLine line) {
  // node-pty: the door a session leader on the pty as descriptors 0-2, the
  // caller's terminal size; input piped raw, output decoded as code page
  // 437 and written with LF made CR LF. A caller who drops gets the door
  // killed with node-pty's default signal, SIGHUP.
  HostSetup setup;
  setup.Line = line;
  setup.Pty = {NodePtyModes(), t.Rows, 80};
  setup.ErrorOnPty = true;
  setup.Pump = {TelnetCommandsRemoved(), EnigmaToCaller(t.Utf8)};
  setup.HangUp = line == DoorLine::ConnectBack ? HostHangUp::HangupAndEnd : HostHangUp::Hangup;
  return setup;
}

HostPlan EnigmaStdioPlan(const DropNode& node, const CallerTerminal& t) {
  const DropCaller& c = node.Caller();
  // core/dropfile.js getDoorInfoDefBuffer: CR LF; the sysop's and the
  // user's first word each written twice as first and last name, baud
  // without "BAUD,N,8,1", graphics 2 (ANSI colour as RBBS reads it; the
  // 2023 tree still wrote 1), a fixed 546 minutes.
  const std::string name = "DORINFO" + Str(c.Node) + ".DEF";
  node.WriteNodeFile(name, DropText({"ENiGMA Test Board", "Sam", "Sam", "COM1", "57600", "0", c.Alias, c.Alias,
                                     "Springfield", "2", Str(c.Security), "546", "-1"},
                                    "\r\n"));
  return {EnigmaSetup(t, DoorLine::Pty), EnigmaCommand(node, node.NodeDir() + "/" + name, false)};
}

HostPlan EnigmaSocketPlan(const DropNode& node, const CallerTerminal& t) {
  const DropCaller& c = node.Caller();
  // getDoor32Buffer: door32.sys, CR LF, comm type 2 with handle -1 (the
  // pty), a fixed 546 on line 9.
  node.WriteNodeFile("door32.sys",
                     DropText({"2", "-1", "115200", "ENiGMA Test Board", "1", c.FirstName + " " + c.LastName, c.Alias,
                               Str(c.Security), "546", "1", Str(c.Node)},
                              "\r\n"));
  return {EnigmaSetup(t, DoorLine::ConnectBack), EnigmaCommand(node, node.NodeDir() + "/door32.sys", true)};
}

// ---- WWIV 5.7 --------------------------------------------------------------

constexpr int WwivSocketFd = 7;

HostPlan WwivPlan(const DropNode& node, const CallerTerminal& t) {
  const DropCaller& c = node.Caller();
  // bbs/dropfile.cpp: every drop file in the instance's temp directory.
  // door32.sys opened "wt" (LF only): comm type 0 on Linux, yet the
  // caller's socket as the handle, 60 x the minutes on line 9.
  node.WriteNodeFile("door32.sys",
                     DropText({"0", Str(WwivSocketFd), "38400", "WWIV 5.7.2", "7", c.FirstName + " " + c.LastName,
                               c.Alias, Str(c.Security), Str(60 * c.MinutesLeft), t.Ansi ? "1" : "0", Str(c.Node)},
                              "\n"));
  // dorinfo1.def opened "wd" (CR LF), 12 lines: the sysop's whole name on
  // line 2 and line 3 empty; with aliases allowed, the alias and an empty
  // last name.
  node.WriteNodeFile("dorinfo1.def",
                     DropText({"WWIV Test BBS", "Sam Sysop", "", "COM1", "38400 BAUD,N,8,1", "0", c.Alias, "",
                               "Springfield, IL", t.Ansi ? "1" : "0", Str(c.Security), Str(c.MinutesLeft)},
                              "\r\n"));
  HostPlan plan;
  // bbs/exec_unix.cpp UnixSpawn, EFLAG_STDIO: forkpty with its modes at
  // 80 x 25, the command through /bin/bash -c from the BBS directory, the
  // socket inherited; the pump drops IAC and the two bytes after it and
  // Ctrl-C, sends LF as CR LF, and closes the master when the caller drops.
  plan.Setup = PtyBesideTheSocket({WwivPtyModes(), 25, 80}, true, WwivSocketFd, {WwivToDoor(), WwivToCaller()});
  // A chain's "quizdoor -D %E"; the BBS runs as a service, without TERM.
  plan.Command = {"/bin/bash",
                  {"/bin/bash", "-c", node.Program() + " -D " + node.NodeDir() + "/door32.sys"},
                  node.StartDir(),
                  BaseEnvironment()};
  return plan;
}

// ---- Magicka ---------------------------------------------------------------

constexpr int MagickaSocketFd = 5;

// src/doors.c write_door32sys: door32.sys, dorinfo1.def and door.sys, all
// CR LF, in node<N>/ below the BBS path; door32.sys names the live socket.
void MagickaDropFiles(const DropNode& node) {
  const DropCaller& c = node.Caller();
  const std::string name = c.FirstName + " " + c.LastName;
  node.WriteNodeFile("door32.sys", DropText({"2", Str(MagickaSocketFd), "38400", "Magicka 0.15", "7", name, c.Alias,
                                             Str(c.Security), Str(c.MinutesLeft), "1", Str(c.Node)},
                                            "\r\n"));
  node.WriteNodeFile("dorinfo1.def",
                     DropText({"Magicka Test BBS", "Sam", "Sysop", "COM1", "38400 BAUD,N,8,1", "0", c.FirstName,
                               c.LastName, "Springfield", "1", Str(c.Security), Str(c.MinutesLeft), "-1"},
                              "\r\n"));
  // Dates with four-digit years, line 37 "none".
  node.WriteNodeFile("door.sys",
                     DropText({"COM1:", "38400", "8", Str(c.Node), "38400",                              // 1-5
                               "Y", "N", "Y", "Y", name, "Springfield",                                  // 6-11
                               "00-0000-0000", "00-0000-0000", "SECRET", Str(c.Security), "42",          // 12-16
                               "01-01-1971", Str(60 * c.MinutesLeft), Str(c.MinutesLeft), "GR", "25",    // 17-21
                               "N", "", "", "", "7", "", "0", "0", "0", "99999",                         // 22-31
                               "01-01-1971", "", "", "Sam Sysop", c.Alias, "none",                       // 32-37
                               "Y", "N", "Y", "7", "0", "01-01-1971", "00:00", "00:00",                  // 38-45
                               "32768", "0", "0", "0", "None.", "0", "0"},                               // 46-52
                              "\r\n"));
}

// rundoor: the door's command with the node and the socket appended, from
// the BBS's own working directory; a sysop who started the BBS in tmux
// leaves it that TERM.
DoorCommand MagickaCommand(const DropNode& node) {
  auto env = BaseEnvironment();
  env["TERM"] = "tmux-256color";
  return DirectCommand(node, {Str(node.Caller().Node), Str(MagickaSocketFd)}, env);
}

const HostDirs MagickaDirs{"magicka", "magicka/node2", "magicka/doors/quiz"};

HostPlan MagickaStdioPlan(const DropNode& node, const CallerTerminal&) {
  MagickaDropFiles(node);
  HostPlan plan;
  // runexternal, stdio: openpty with the kernel's modes at 80 x 24, the
  // slave as descriptors 0 and 1, the BBS's standard error as 2, setsid
  // and TIOCSCTTY; the live socket stays open in the door. Magicka pumps
  // that socket itself, dropping LF and NUL and reading telnet on the way
  // in, doubling IAC on the way out; when the caller drops it closes the
  // master and ends.
  plan.Setup = PtyBesideTheSocket({std::nullopt, 24, 80}, false, MagickaSocketFd, {MagickaToDoor(), IacDoubled()});
  plan.Command = MagickaCommand(node);
  return plan;
}

HostPlan MagickaSocketPlan(const DropNode& node, const CallerTerminal&) {
  MagickaDropFiles(node);
  HostPlan plan;
  // Without stdio: fork and execvp of the split command line, the BBS's
  // own standard files (a service: input /dev/null, output and errors its
  // log) and the socket; Magicka waits for its child and nothing more.
  plan.Setup.Line = DoorLine::Socket;
  plan.Setup.ErrorOnPty = false;
  plan.Setup.OutputToLog = true;
  plan.Setup.SocketFd = MagickaSocketFd;
  plan.Setup.HangUp = HostHangUp::Nothing;
  plan.Command = MagickaCommand(node);
  return plan;
}

// ---- Talisman --------------------------------------------------------------

constexpr int TalismanSocketFd = 6;
const HostDirs TalismanDirs{"talisman", "talisman/temp/7", "talisman/doors/quiz"};

HostPlan TalismanPlan(const DropNode& node, const CallerTerminal&) {
  const DropCaller& c = node.Caller();
  // Talisman keeps door32.sys in temp/<node>/ with comm type 2 and the
  // live socket, though it runs the door on a raw pty and pumps that socket
  // itself; it appends only the node. (Its source is not public: this
  // follows its documentation and the sysops' start-up scripts.)
  node.WriteNodeFile("door32.sys", DropText({"2", Str(TalismanSocketFd), "38400", "Talisman v0.52", "7",
                                             c.FirstName + " " + c.LastName, c.Alias, Str(c.Security),
                                             Str(c.MinutesLeft), "1", Str(c.Node)},
                                            "\r\n"));
  const std::string script = node.DoorDir() + "/quiz.sh";
  node.WriteFile(TalismanDirs.Door + "/quiz.sh",
                 "#!/bin/sh\nexec " + node.Program() + " -D " + node.StartDir() + "/temp/\"$1\"/door32.sys \"$1\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  HostPlan plan;
  plan.Setup =
      PtyBesideTheSocket({RawPtyModes(), 25, 80}, true, TalismanSocketFd, {TelnetCommandsRemoved(), IacDoubled()});
  auto env = BaseEnvironment();
  env["TERM"] = "linux";
  plan.Command = {script, {script, Str(c.Node)}, node.StartDir(), env};
  return plan;
}

// ---- hosts that hand over the node's socket --------------------------------

// The node's socket as standard input and output and the host's log as
// standard error, in the node directory that holds the drop file, as
// EleBBS and Mystic start a door on Linux; the host has negotiated telnet
// with the caller before.
HostPlan SocketAsStdioPlan(const DropNode& node, std::vector<std::string> args) {
  HostPlan plan;
  plan.Setup.Line = DoorLine::SocketAsStdio;
  plan.Setup.ErrorOnPty = false;
  plan.Setup.HangUp = HostHangUp::Nothing;
  plan.Command = DirectCommand(node, std::move(args), BaseEnvironment());
  return plan;
}

HostPlan MysticPlan(const DropNode& node, const CallerTerminal&) {
  // Mystic is closed source: its sysop documentation has %0 the socket
  // handle on Windows and 1 on Unix, %3 the node, and doors on Linux
  // started with standard input and output; DOOR32.SYS in the node's temp
  // directory, CR LF.
  Door32Form form;
  form.Handle = 1;
  form.BbsName = "Mystic 1.12 A48";
  node.WriteDoor32(form);
  return SocketAsStdioPlan(node, {"-SOCKET", "1", "-N", Str(node.Caller().Node), "-D", node.NodeDir()});
}

HostPlan DoorSysPlan(const DropNode& node, const CallerTerminal&) {
  node.WriteDoorSys();
  return SocketAsStdioPlan(node, {"-TIMELEFT", "45"});
}

HostPlan DorInfoPlan(const DropNode& node, const CallerTerminal&) {
  node.WriteDorInfo();
  return SocketAsStdioPlan(node, {"-RAW"});
}

DropCaller OnNode(int node) {
  DropCaller c;
  c.Node = node;
  return c;
}

}  // namespace

BbsHost SynchronetSocketDoor() { return {SynchronetDirs, OnNode(5), SynchronetSocketPlan}; }
BbsHost SynchronetStdioDoor() { return {SynchronetDirs, OnNode(5), SynchronetStdioPlan}; }
BbsHost EnigmaStdio() { return {EnigmaDirs, EnigmaCaller, EnigmaStdioPlan}; }
BbsHost EnigmaSocket() { return {EnigmaDirs, EnigmaCaller, EnigmaSocketPlan}; }
BbsHost Wwiv() { return {{"wwiv", "wwiv/e/4/temp", "wwiv/doors/quiz"}, OnNode(4), WwivPlan}; }
BbsHost MagickaStdio() { return {MagickaDirs, OnNode(2), MagickaStdioPlan}; }
BbsHost MagickaSocket() { return {MagickaDirs, OnNode(2), MagickaSocketPlan}; }
BbsHost Talisman() { return {TalismanDirs, OnNode(7), TalismanPlan}; }
BbsHost MysticLinux() { return {{"mystic", "mystic/temp2", "mystic/doors/quiz"}, OnNode(2), MysticPlan}; }
BbsHost DoorSysHost() { return {{"bbs/node6", "bbs/node6", "doors/quiz"}, OnNode(6), DoorSysPlan}; }
BbsHost DorInfoHost() { return {{"bbs/node1", "bbs/node1", "doors/quiz"}, OnNode(1), DorInfoPlan}; }
