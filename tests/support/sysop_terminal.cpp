/*
 * Plays the sysop's side of a pseudo-terminal. A reader thread drains the master end into raw_,
 * and the test's thread feeds those bytes to libvterm only when it asks for the screen; mutex_
 * guards the buffer between the two.
 */
#include "support/sysop_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <stdexcept>

#include "platform/cp437.h"
#include "support/door_process.h"

namespace {

// The curses entry used here ships with ncurses itself.
constexpr const char* TermName = "tmux-256color";
constexpr int Rows = 25, Cols = 80;

}  // namespace

SysopTerminal::SysopTerminal() {
  winsize ws{};
  ws.ws_row = Rows;
  ws.ws_col = Cols;
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  // Only the door is given the terminal, on its standard input and output.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  vt_ = vterm_new(Rows, Cols);
  vterm_set_utf8(vt_, 1);
  VTermScreen* screen = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  // Started in the body, not in an initialiser: running_, mutex_ and raw_ are declared after
  // reader_ and would not exist yet.
  reader_ = std::thread([this] { ReadLoop(); });
}

SysopTerminal::~SysopTerminal() {
  // The reader must be joined before the descriptors close, or it could poll a closed one. It sees
  // the flag within about 10 ms, the timeout of its poll.
  running_ = false;
  reader_.join();
  close(slave_);
  close(master_);
  vterm_free(vt_);
}

void SysopTerminal::AttachTo(DoorProcess& door) {
  door.Env["TERM"] = TermName;
  const int slave = slave_;
  door.InChild = [slave] {
    // A session of its own, with this terminal as its controlling one, as
    // a door started from the sysop's shell has.
    setsid();
    // Only a session leader can take a controlling terminal, so this has to follow setsid.
    ioctl(slave, TIOCSCTTY, 0);
    // The copies made by dup2 do not inherit close-on-exec, so they outlive the exec although the
    // slave itself does not.
    dup2(slave, 0);
    dup2(slave, 1);
  };
}

void SysopTerminal::Type(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("typing on the sysop's terminal");
}

// The caller must hold mutex_. fed_ marks how much of raw_ the emulator has had: with 100 bytes
// gathered and 60 fed, only the last 40 go in, so nothing is drawn twice.
void SysopTerminal::FeedLocked() {
  if (fed_ < raw_.size()) {
    vterm_input_write(vt_, raw_.data() + fed_, raw_.size() - fed_);
    fed_ = raw_.size();
  }
}

std::string SysopTerminal::Screen() {
  std::lock_guard<std::mutex> lock(mutex_);
  FeedLocked();
  VTermScreen* screen = vterm_obtain_screen(vt_);
  std::string out;
  for (int row = 0; row < Rows; ++row) {
    std::string line;
    for (int col = 0; col < Cols; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      // A cell never written has 0 as its first character and reads as a space; a character
      // without a code page 437 equivalent becomes '?'.
      const int b = cell.chars[0] == 0 ? ' ' : UnicodeToCp437(cell.chars[0]);
      line += b >= 0 ? static_cast<char>(b) : '?';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

bool SysopTerminal::Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }

bool SysopTerminal::InNormalMode() const {
  termios modes{};
  return tcgetattr(slave_, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

void SysopTerminal::ReadLoop() {
  char buf[4096];
  while (running_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) continue;
    // Locked only for the append, so a waiting poll does not hold up Screen.
    std::lock_guard<std::mutex> lock(mutex_);
    raw_.append(buf, static_cast<size_t>(n));
  }
}
