#include "platform/console/console.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/time/clock.h"
#include "platform/console/console_terminal.h"
#include "platform/line/terminal_owner.h"
#include "platform/time/idle_wait.h"
#include "platform/pc/keyboard.h"
#include "platform/base/reset_registry.h"
#include "platform/pc/screen.h"
#include "platform/line/standard_error.h"
#include "platform/line/standard_line.h"

namespace doorkit::internal {

namespace {

// A few dozen frames a second at most; the console draws before every
// wait in any case, so nothing the door wrote waits longer than this.
constexpr int64_t RefreshIntervalMs = 40;

// Waiting: started on a terminal that may be a host's, until the session
// says whose it is.
enum class Mode { Off, Waiting, Headless, Terminal };

struct ConsoleState {
  Mode Current = Mode::Off;
  int WaitingIn = -1, WaitingOut = -1;
  const char* WaitingTerm = nullptr;
  int LineFd = -1;  // the caller's line, once the line driver has said
  bool TerminalLost = false;
  int64_t LastDrawMs = 0;
};
ConsoleState Console;

class ConsoleWait final : public WaitSource {
 public:
  void BeforeWait(std::vector<pollfd>& fds) override {
    if (Console.Current != Mode::Terminal || TerminalIsSuspended()) return;
    TerminalDraw();
    Console.LastDrawMs = TheClock().MonotonicMs();
    if (!Console.TerminalLost) fds.push_back(pollfd{TerminalInputFd(), POLLIN, 0});
  }
  void AfterWait(std::span<const pollfd> fds) override {
    if (Console.Current != Mode::Terminal) return;
    // A terminal that has gone away would wake every wait at once.
    if (!fds.empty() && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) Console.TerminalLost = true;
    // Read even without input: a resize interrupts the wait with no byte.
    if (!Console.TerminalLost) TerminalReadKeys();
  }
};
ConsoleWait Waiter;

void PollKeyboard() {
  if (Console.Current != Mode::Terminal || Console.TerminalLost) return;
  ConsoleRefresh(false);
  TerminalReadKeys();
}

bool HeadlessRequested() {
  const char* v = std::getenv("DOOR_CONSOLE");
  return v && std::strcmp(v, "headless") == 0;
}

bool LineIsTerminal(int inFd, int outFd) {
  if (Console.LineFd >= 0 && (SameTerminal(Console.LineFd, inFd) || SameTerminal(Console.LineFd, outFd))) return true;
  return AnyLineSettingIsTerminal(inFd) || AnyLineSettingIsTerminal(outFd);
}

// Safety nets for ends that bypass ConsoleStop: exit() from anywhere,
// std::terminate, and a fatal signal.
std::terminate_handler previousTerminate = nullptr;

void RestoreAtExit() {
  if (TerminalIsOpen()) TerminalClose(true);
}

[[noreturn]] void RestoreOnTerminate() {
  if (TerminalIsOpen()) TerminalClose(false);
  if (previousTerminate) previousTerminate();
  std::abort();
}

void RestoreOnFatalSignal(int sig) {
  TerminalEmergencyRestore();
  // The handler was reset on entry: the signal now does what it would have.
  raise(sig);
}

void InstallSafetyNets() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreAtExit);
  previousTerminate = std::set_terminate(RestoreOnTerminate);
  // Only where nobody else (a sanitizer, a debugger) has taken the signal.
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction act {};
    act.sa_handler = RestoreOnFatalSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(sig, &act, nullptr);
  }
}

void StopDrawing() {
  RemoveWaitSource(&Waiter);
  SetKeyboardPoller(nullptr);
}

}  // namespace

bool OpenOn(int inFd, int outFd, const char* termName) {
  Console.Current = Mode::Headless;
  if (LineIsTerminal(inFd, outFd)) return false;
  if (!TerminalOpen(inFd, outFd, termName)) return false;
  Console.Current = Mode::Terminal;
  Console.LastDrawMs = TheClock().MonotonicMs();
  InstallSafetyNets();
  AddWaitSource(&Waiter);
  SetKeyboardPoller(PollKeyboard);
  return true;
}

bool ConsoleStartOn(int inFd, int outFd, const char* termName) {
  if (Console.Current != Mode::Off) return Console.Current == Mode::Terminal;
  Console.Current = Mode::Headless;
  Console.TerminalLost = false;
  if (HeadlessRequested() || !isatty(inFd) || !isatty(outFd)) return false;
  if (TerminalIsHostMade(inFd)) {
    Console.Current = Mode::Waiting;
    Console.WaitingIn = inFd, Console.WaitingOut = outFd, Console.WaitingTerm = termName;
    return false;
  }
  return OpenOn(inFd, outFd, termName);
}

void ConsoleStart() { ConsoleStartOn(STDIN_FILENO, STDOUT_FILENO, nullptr); }

void ConsoleTerminalIsSysops(bool sysops) {
  if (Console.Current != Mode::Waiting) return;
  if (sysops) {
    OpenOn(Console.WaitingIn, Console.WaitingOut, Console.WaitingTerm);
    return;
  }
  Console.Current = Mode::Headless;
  // The caller's, whether or not the line is opened on it: the text of the
  // last screen must not follow the session there on standard error.
  NoteStandardLine(Console.WaitingIn);
  if (Console.WaitingOut != Console.WaitingIn) NoteStandardLine(Console.WaitingOut);
}

void ConsoleRefresh(bool force) {
  if (Console.Current != Mode::Terminal) return;
  const int64_t now = TheClock().MonotonicMs();
  if (!force && now - Console.LastDrawMs < RefreshIntervalMs) return;
  TerminalDraw();
  Console.LastDrawMs = now;
}

void ConsoleSuspend() {
  if (Console.Current == Mode::Terminal) TerminalSuspend();
}

void ConsoleResume() {
  if (Console.Current == Mode::Terminal) TerminalResume();
}

void ConsoleStop() {
  ConsoleTerminalIsSysops(false);
  const Mode was = Console.Current;
  Console.Current = Mode::Off;
  if (was == Mode::Terminal) {
    StopDrawing();
    TerminalClose(true);
    return;
  }
  if (was != Mode::Headless) return;
  WriteStandardError(ScreenText());
}

bool ConsoleIsHeadless() { return Console.Current != Mode::Terminal; }

void ConsoleNoteLineDescriptor(int fd) {
  Console.LineFd = fd;
  if (Console.Current == Mode::Waiting && (SameTerminal(fd, Console.WaitingIn) || SameTerminal(fd, Console.WaitingOut))) {
    Console.Current = Mode::Headless;
    return;
  }
  if (Console.Current != Mode::Terminal) return;
  if (!SameTerminal(fd, TerminalInputFd()) && !SameTerminal(fd, TerminalOutputFd())) return;
  // The caller's line is this terminal: the local screen must not be drawn
  // on it, so curses ends without leaving the screen behind.
  StopDrawing();
  TerminalClose(false);
  Console.Current = Mode::Headless;
}

// The noted line is forgotten. A console still drawing on a terminal is
// left to ConsoleStop, the one way to give the terminal back; a console
// that runs headless or stopped starts over.
[[maybe_unused]] const bool ConsoleResets = RegisterReset([] {
  if (Console.Current == Mode::Terminal) {
    Console.LineFd = -1;
    return;
  }
  Console = {};
});

}  // namespace doorkit::internal
