#include "attach.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/time/clock.h"
#include "platform/console/console_screen.h"
#include "platform/console/console_terminal.h"
#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/monitor/monitor_client.h"
#include "platform/monitor/monitor_server.h"
#include "platform/pc/screen.h"

using namespace doorkit::internal;

namespace {

// On a terminal with no row to spare the help covers the bottom row (or
// the size note) this long.
constexpr int64_t HelpShownMs = 4000;

struct Attachment {
  MonitorClient Client;
  MonitorHello Hello;
  bool Ended = false;     // the door said so, or closed the connection
  bool Detached = false;  // the sysop pressed the detach key
  int64_t HelpUntilMs = 0;
};

// SIGTERM, SIGHUP (the terminal went away) and SIGQUIT end the monitor by
// its own way out, so the terminal is put back; raw mode makes Ctrl-C a key
// for the door.
volatile sig_atomic_t endAsked = 0;
void AskEnd(int) { endAsked = 1; }
// They are held back but in the wait, so none slips in between the look
// at endAsked and the wait.
sigset_t waitMask;
void CatchEnds() {
  struct sigaction act {};
  act.sa_handler = AskEnd;
  sigemptyset(&act.sa_mask);
  sigset_t ends;
  sigemptyset(&ends);
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    sigaction(sig, &act, nullptr);
    sigaddset(&ends, sig);
  }
  sigprocmask(SIG_BLOCK, &ends, &waitMask);
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) sigdelset(&waitMask, sig);
}

int WaitFor(pollfd* fds, int count, int timeoutMs) {
  timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  return ppoll(fds, static_cast<nfds_t>(count), timeoutMs < 0 ? nullptr : &limit, &waitMask);
}

void Say(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

std::string HelpLine(const Attachment& a) {
  const std::string role = a.Hello.Role == MonitorRole::Drives ? "your keys go to the door" : "watching only";
  const std::string head = " doormon: node " + std::to_string(a.Hello.Info.Node) + ", ";
  const std::string tail = " - " + role + " - " + DetachKeyName + " detaches";
  // The caller's name gives way, so that the line fits 80 columns whole.
  const size_t room = static_cast<size_t>(ScreenCols) - std::min<size_t>(ScreenCols, head.size() + tail.size());
  std::string caller = a.Hello.Info.Caller.substr(0, room);
  for (char& c : caller)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return head + Cp437TextToUtf8(caller) + tail;
}

void ShowHelp(Attachment& a) {
  PainterSetFooter(HelpLine(a), true);
  a.HelpUntilMs = TheClock().MonotonicMs() + HelpShownMs;
}

// On a tall enough terminal the help stays; where it covers a row it goes
// after a while, and the painter gives the row back whole.
int HelpTimeoutMs(const Attachment& a) {
  if (a.HelpUntilMs == 0) return -1;
  return static_cast<int>(std::max<int64_t>(0, a.HelpUntilMs - TheClock().MonotonicMs()));
}

void TakeFrames(Attachment& a, const std::vector<MonitorFrame>& frames) {
  for (const MonitorFrame& f : frames) {
    if (f.Type == MonitorFrameType::Screen) {
      const auto s = DecodeScreen(f.Payload);
      if (!s) {
        a.Ended = true;  // not the door's protocol: nothing more to show
        continue;
      }
      ApplyMonitorScreen(*s, Crt);
    } else if (f.Type == MonitorFrameType::Role) {
      if (const auto role = DecodeRole(f.Payload)) {
        a.Hello.Role = *role;
        ShowHelp(a);
      }
    } else if (f.Type == MonitorFrameType::End) {
      a.Ended = true;
    }
  }
}

void SendKeys(Attachment& a) {
  TerminalReadKeys();
  std::vector<BiosKey> keys;
  while (BiosKeyWaiting()) {
    const BiosKey k = BiosReadKey();
    if (k.Ch == DetachChar) {
      a.Detached = true;
      break;
    }
    if (MonitorKeyWithheld(k)) {
      PainterSetFooter(" doormon: Alt-J, the shell, works only at the door's own console", true);
      a.HelpUntilMs = TheClock().MonotonicMs() + HelpShownMs;
      continue;
    }
    keys.push_back(k);
  }
  if (a.Hello.Role == MonitorRole::Drives && !keys.empty()) {
    for (size_t at = 0; at < keys.size(); at += 128)
      a.Client.Send(EncodeKeys(std::span<const BiosKey>(keys).subspan(at, std::min<size_t>(128, keys.size() - at))));
  }
  if (a.Detached) a.Client.Send(EncodeDetach());
}

void Run(Attachment& a) {
  while (!a.Ended && !a.Detached) {
    if (endAsked) {
      a.Client.Send(EncodeDetach());
      a.Detached = true;
      break;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {a.Client.Fd(), POLLIN, 0}};
    const int rc = WaitFor(fds, 2, HelpTimeoutMs(a));
    if (a.HelpUntilMs != 0 && TheClock().MonotonicMs() >= a.HelpUntilMs) {
      a.HelpUntilMs = 0;
      PainterSetFooter(HelpLine(a), false);
    }
    if (rc < 0 && errno != EINTR) break;
    if (rc > 0 && fds[1].revents) {
      std::vector<MonitorFrame> frames;
      if (!a.Client.Read(0, frames)) a.Ended = true;
      TakeFrames(a, frames);
    }
    // A resize interrupts the wait with no byte: curses reads it as a key.
    if (rc < 0 || (rc > 0 && (fds[0].revents & POLLIN))) SendKeys(a);
    if (rc > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      a.Client.Send(EncodeDetach());
      a.Detached = true;
    }
    TerminalDraw();
  }
}

// What was found on the node instead of a door that answers, and the exit
// code that says it.
int NotAttached(int node, MonitorReach reach, const std::string& error) {
  if (reach == MonitorReach::NoDoor) return ExitNoDoor;
  if (reach == MonitorReach::Failed) {
    Say("doormon: " + error + "\n");
    return ExitNoDoor;
  }
  Say("doormon: node " + std::to_string(node) + ": " + MonitorReachText(reach) + "\n");
  return MonitorDoorBusy(reach) ? ExitNoAnswer : ExitNoDoor;
}

}  // namespace

int AttachToDoor(const MonitorSocketEntry& door) {
  const int node = door.Node;
  Attachment a;
  std::string error;
  const MonitorReach reach = a.Client.Connect(door, DoorAnswerMs, error);
  if (reach != MonitorReach::Connected) return NotAttached(node, reach, error);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Say("doormon: attaching needs a terminal\n");
    return ExitUsage;
  }
  const MonitorReach answer = a.Client.Greet(true, DoorAnswerMs, a.Hello);
  if (answer != MonitorReach::Answered) return NotAttached(node, answer, error);
  // The first screen before curses starts, so that its bells are not rung.
  std::vector<MonitorFrame> before;
  if (const auto first = a.Client.ReadUntil(MonitorFrameType::Screen, DoorAnswerMs, &before)) {
    TakeFrames(a, before);
    TakeFrames(a, {*first});
  }
  CatchEnds();
  if (!TerminalOpen(STDIN_FILENO, STDOUT_FILENO, nullptr)) {
    Say("doormon: curses cannot run on this terminal\n");
    return ExitUsage;
  }
  // On a terminal too small for the door's screen the detach key stays in
  // view beside the note on what is hidden, once the help line is gone.
  PainterSetNotePrefix(std::string(DetachKeyName) + " detaches");
  ShowHelp(a);
  TerminalDraw();
  Run(a);
  PainterSetFooter("");
  PainterSetNotePrefix("");
  TerminalClose(true);
  Say(a.Detached ? "doormon: detached from node " + std::to_string(node) + "\n"
                 : "doormon: the door on node " + std::to_string(node) + " has ended\n");
  return ExitFine;
}
