#include "platform/console/console_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console/console_capability.h"
#include "platform/console/console_colours.h"
#include "platform/console/console_keys.h"
#include "platform/console/console_screen.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/screen.h"

#include <term.h>

namespace doorkit::internal {

namespace {

// The curses screen the console draws on, its streams, and what puts the
// terminal back as it was.
struct CursesTerminal {
  SCREEN* Screen = nullptr;
  FILE* Out = nullptr;
  FILE* In = nullptr;
  int InFd = -1, OutFd = -1;
  bool Suspended = false;
  ConsoleKeyDecoder Decoder;
  // For the fatal-signal path, which cannot call curses.
  termios Saved{};
  bool HaveSaved = false;
  std::string ResetText;
};
CursesTerminal Curses;
volatile sig_atomic_t cursesLive = 0;

// Wide characters need a UTF-8 character type; the rest of the locale
// (dates, numbers) stays "C", as the door writes them itself.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void Append(std::string& out, const char* cap) { out += CapabilityText(cap); }

// Key codes for extended keys the terminfo entry lacks, above any that
// ncurses hands out itself.
constexpr int OwnKeyCodes = 0x6000;

// The key code for an extended capability: the one ncurses gave it, or one
// of our own, bound in the decoder either way.
int ExtendedKeyCode(const std::string& name) {
  char* seq = tigetstr(name.c_str());
  int code = 0;
  if (seq && seq != reinterpret_cast<char*>(-1)) code = key_defined(seq);
  if (code <= 0) {
    const auto names = ConsoleKeyDecoder::ExtendedKeyNames();
    code = OwnKeyCodes + static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  Curses.Decoder.BindExtendedKey(name, code);
  return code;
}

void BindKeys() {
  for (const std::string& name : ConsoleKeyDecoder::ExtendedKeyNames()) {
    char* seq = tigetstr(name.c_str());
    if (!seq || seq == reinterpret_cast<char*>(-1)) continue;
    const int code = key_defined(seq);
    if (code > 0) Curses.Decoder.BindExtendedKey(name, code);
  }
  // Sequences the terminal may send although its entry names others; one
  // ncurses already knows (or that would clash with one) is left as it is.
  for (const KeySequence& k : CommonKeySequences()) {
    if (key_defined(k.Bytes) != 0) continue;
    define_key(k.Bytes, k.ExtendedName ? ExtendedKeyCode(k.ExtendedName) : k.Code);
  }
}

ColourMode SetUpColours() {
  if (has_colors()) start_color();
  const ColourMode mode = ChooseColourMode({has_colors() == TRUE, COLORS, COLOR_PAIRS});
  for (const ColourPair& p : ColourPairsFor(mode))
    init_pair(static_cast<short>(p.Pair), static_cast<short>(p.Fg), static_cast<short>(p.Bg));
  return mode;
}

void FreeCursesTerminal() {
  if (Curses.Screen) delscreen(Curses.Screen);
  if (Curses.Out) std::fclose(Curses.Out);
  if (Curses.In) std::fclose(Curses.In);
  Curses = CursesTerminal{};
}

bool TerminalSize(int fd, winsize& size) { return ioctl(fd, TIOCGWINSZ, &size) == 0; }

bool Smaller(const winsize& size) { return size.ws_row < ScreenRows || size.ws_col < ScreenCols; }

// Terminal types whose emulators take xterm's window operations; on others
// the request could show as text, so it is not sent there.
bool TakesResizeRequest(const char* termName) {
  const std::string name = termName ? termName : "";
  for (const char* family : {"xterm", "tmux", "screen"})
    if (name.rfind(family, 0) == 0) return true;
  return false;
}

void WriteAll(int fd, const std::string& text);

// A terminal smaller than the PC screen is asked, once as the console
// starts, to become 80 x 25. The emulator may refuse or take a moment: the
// size is read again for a short while before curses takes it, and curses
// reads it afresh when the window changes later.
void AskForFullScreen(int fd, const char* termName) {
  winsize size{};
  if (!TerminalSize(fd, size) || !Smaller(size)) return;
  if (!TakesResizeRequest(termName ? termName : std::getenv("TERM"))) return;
  char request[32];
  std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", ScreenRows, ScreenCols);
  WriteAll(fd, request);
  tcdrain(fd);
  for (int i = 0; i < 10 && TerminalSize(fd, size) && Smaller(size); ++i) usleep(10000);
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool TerminalOpen(int inFd, int outFd, const char* termName) {
  if (Curses.Screen) return true;
  UseUtf8Characters();
  Curses.InFd = inFd;
  Curses.OutFd = outFd;
  Curses.HaveSaved = tcgetattr(inFd, &Curses.Saved) == 0;
  // Copies for curses' streams, not handed on to child programs.
  const int outCopy = fcntl(outFd, F_DUPFD_CLOEXEC, 0), inCopy = fcntl(inFd, F_DUPFD_CLOEXEC, 0);
  Curses.Out = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
  Curses.In = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
  if (!Curses.Out || !Curses.In) {
    if (!Curses.Out && outCopy >= 0) close(outCopy);
    if (!Curses.In && inCopy >= 0) close(inCopy);
    FreeCursesTerminal();
    return false;
  }
  AskForFullScreen(outFd, termName);
  Curses.Screen = newterm(termName, Curses.Out, Curses.In);
  if (!Curses.Screen) {
    FreeCursesTerminal();
    return false;
  }
  set_term(Curses.Screen);
  // Raw: Ctrl-C, Ctrl-S and Ctrl-Z are keys for the door, not the tty's.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  // A lone ESC must not keep the sysop waiting; Alt keys arrive as ESC and
  // the key in one burst, well inside this.
  set_escdelay(25);
  Curses.Decoder = ConsoleKeyDecoder();
  BindKeys();
  PainterReset(SetUpColours());
  Append(Curses.ResetText, exit_attribute_mode);
  Append(Curses.ResetText, cursor_normal);
  Append(Curses.ResetText, keypad_local);
  Append(Curses.ResetText, exit_ca_mode);
  Curses.ResetText += "\r\n";
  cursesLive = 1;
  PainterDraw();
  return true;
}

bool TerminalIsOpen() { return Curses.Screen != nullptr; }
bool TerminalIsSuspended() { return Curses.Suspended; }
int TerminalInputFd() { return Curses.InFd; }
int TerminalOutputFd() { return Curses.OutFd; }

void TerminalDraw() {
  if (!Curses.Screen || Curses.Suspended) return;
  PainterDraw();
}

void TerminalReadKeys() {
  if (!Curses.Screen || Curses.Suspended) return;
  std::vector<BiosKey> keys;
  bool resized = false;
  // Bounded, so a flood of input cannot hold the door here.
  for (int n = 0; n < 512; ++n) {
    wint_t wch = 0;
    const int rc = wget_wch(stdscr, &wch);
    if (rc == ERR) break;
    if (rc == KEY_CODE_YES && wch == KEY_RESIZE) {
      resized = true;
      continue;
    }
    Curses.Decoder.Feed(rc == KEY_CODE_YES ? TermKeyCode(static_cast<int>(wch)) : TermChar(static_cast<char32_t>(wch)),
                   keys);
  }
  Curses.Decoder.Idle(keys);
  for (const BiosKey& k : keys) BiosPushKey(k.Ch, k.Scan);
  if (resized) {
    PainterInvalidate();
    PainterDraw();
  }
}

void TerminalSuspend() {
  if (!Curses.Screen || Curses.Suspended) return;
  PainterDraw();
  def_prog_mode();
  endwin();
  Curses.Suspended = true;
  cursesLive = 0;
}

void TerminalResume() {
  if (!Curses.Screen || !Curses.Suspended) return;
  reset_prog_mode();
  Curses.Suspended = false;
  cursesLive = 1;
  // The child may have written anywhere: everything is drawn again.
  clearok(curscr, TRUE);
  PainterInvalidate();
  PainterDraw();
}

void TerminalClose(bool keepScreen) {
  if (!Curses.Screen) return;
  std::string tail;
  if (keepScreen) {
    if (!Curses.Suspended) PainterDraw();
    tail = PainterExitText();
  }
  cursesLive = 0;
  if (!isendwin()) endwin();
  WriteAll(Curses.OutFd, tail);
  FreeCursesTerminal();
}

void TerminalEmergencyRestore() {
  if (!cursesLive) return;
  cursesLive = 0;
  if (Curses.HaveSaved) tcsetattr(Curses.InFd, TCSANOW, &Curses.Saved);
  const std::string& text = Curses.ResetText;
  ssize_t rc = write(Curses.OutFd, text.data(), text.size());
  (void)rc;
}

}  // namespace doorkit::internal
