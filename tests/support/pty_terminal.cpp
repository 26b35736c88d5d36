/*
 * Emulates a terminal on the master side of a pseudo-terminal while a console or door draws on the
 * slave side. The reader thread only appends arriving bytes to raw_; Sync, on the calling thread,
 * feeds those past fed_ to libvterm, so the reader never touches the emulator. Cell, row and
 * cursor reads show the state of the last Sync, while Screen and Shows sync first.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/pc/cp437.h"
#include "support/door_process.h"

PtyTerminal::PtyTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  // A program started from the test process gets the terminal only where
  // it is given it, on its standard input and output.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vs_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(vs_, 1);
  vterm_screen_reset(vs_, 1);
  // Started last, since ReadLoop polls master_ at once and needs it open.
  reader_ = std::thread([this] { ReadLoop(); });
}

PtyTerminal::~PtyTerminal() {
  // The reader must be joined before master_ is closed under its poll. It sees the cleared flag
  // within about 10 ms, the poll's time limit.
  running_ = false;
  reader_.join();
  close(slave_);
  close(master_);
  vterm_free(vt_);
}

void PtyTerminal::AttachTo(DoorProcess& door) {
  door.Env["TERM"] = TermName;
  const int slave = slave_;
  door.InChild = [slave] {
    // A session of its own, with this terminal as its controlling one, as
    // a door started from the sysop's shell has.
    setsid();
    // Needs the setsid before it: only a session leader without a controlling terminal can take
    // one.
    ioctl(slave, TIOCSCTTY, 0);
    // The copies made by dup2 do not inherit close-on-exec, so 0 and 1 stay open in the program
    // while the original slave descriptor closes. Standard error is left as it was.
    dup2(slave, 0);
    dup2(slave, 1);
  };
}

void PtyTerminal::Type(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("typing on the terminal");
}

void PtyTerminal::Resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The kernel signals a changed size to the terminal's foreground process group (SIGWINCH). The
  // emulator and rows_ and cols_ have to follow, or Screen would walk the old grid.
  ioctl(master_, TIOCSWINSZ, &ws);
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

bool PtyTerminal::InNormalMode() const {
  termios modes{};
  // A failed tcgetattr counts as not normal.
  return tcgetattr(slave_, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

std::string PtyTerminal::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return raw_;
}

void PtyTerminal::Sync() {
  std::string fresh;
  {
    // Only the copying is done under the lock, so the reader is not held up by the emulator. With
    // fed_ at 100 and 120 bytes in raw_, the last 20 are fed and fed_ becomes 120.
    std::lock_guard<std::mutex> lock(mutex_);
    fresh = raw_.substr(fed_);
    fed_ = raw_.size();
  }
  if (!fresh.empty()) vterm_input_write(vt_, fresh.data(), fresh.size());
}

VTermScreenCell PtyTerminal::CellAt(int row, int col) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vs_, VTermPos{row, col}, &cell);
  return cell;
}

std::string PtyTerminal::RowText(int row, int cols) {
  std::string out;
  for (int c = 0; c < cols; ++c) {
    const char32_t g = GlyphAt(row, c);
    // A cell nothing was written to has glyph 0 and reads as a blank.
    if (g == 0 || g == U' ') {
      out += ' ';
      continue;
    }
    const int b = UnicodeToCp437(g);
    out += b >= 0 ? static_cast<char>(b) : '?';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PtyTerminal::Screen() {
  Sync();
  std::string out;
  for (int row = 0; row < rows_; ++row) out += RowText(row, cols_) + "\n";
  return out;
}

bool PtyTerminal::Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }

VTermPos PtyTerminal::Cursor() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos;
}

void PtyTerminal::ReadLoop() {
  char buf[4096];
  while (running_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    raw_.append(buf, static_cast<size_t>(n));
  }
}
