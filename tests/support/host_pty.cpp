#include "support/host_pty.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <stdexcept>

// glibc defines its BSD-ordered default control characters only on request;
// WWIV asks for them the same way.
#define TTYDEFCHARS
#include <sys/ttydefaults.h>
#undef TTYDEFCHARS

namespace {

struct ControlCharacter {
  int Index;
  cc_t Value;
};

void SetControlCharacters(termios& t, std::initializer_list<ControlCharacter> characters) {
  for (const ControlCharacter& c : characters) t.c_cc[c.Index] = c.Value;
}

}  // namespace

termios SynchronetPtyModes() {
  termios t{};
  cfsetispeed(&t, B19200);
  cfsetospeed(&t, B19200);
  t.c_iflag = TTYDEF_IFLAG;
  t.c_oflag = TTYDEF_OFLAG;
  t.c_lflag = TTYDEF_LFLAG;
  t.c_cflag = TTYDEF_CFLAG;
  for (cc_t& c : t.c_cc) c = _POSIX_VDISABLE;
  SetControlCharacters(t, {{VEOF, CEOF},
                           {VEOL, CEOL},
                           {VEOL2, CEOL},
                           {VERASE, CERASE},
                           {VKILL, CKILL},
                           {VREPRINT, CREPRINT},
                           {VINTR, CINTR},
                           {VQUIT, CQUIT},
                           {VSUSP, CSUSP},
                           {VSTART, CSTART},
                           {VSTOP, CSTOP},
                           {VLNEXT, CLNEXT},
                           {VDISCARD, CDISCARD},
                           {VMIN, CMIN},
                           {VTIME, CTIME},
                           {VWERASE, CWERASE}});
  return t;
}

termios WwivPtyModes() {
  termios t{};
  t.c_iflag = TTYDEF_IFLAG;
  t.c_oflag = TTYDEF_OFLAG;
  t.c_lflag = TTYDEF_LFLAG;
  t.c_cflag = TTYDEF_CFLAG;
  std::memcpy(&t.c_cc, ttydefchars, sizeof t.c_cc);
  cfsetspeed(&t, TTYDEF_SPEED);
  return t;
}

termios NodePtyModes() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXANY | IMAXBEL | BRKINT;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CREAD | CS8 | HUPCL;
  t.c_lflag = ICANON | ISIG | IEXTEN | ECHO | ECHOE | ECHOK | ECHOKE | ECHOCTL;
  SetControlCharacters(t, {{VEOF, 4},
                           {VEOL, 0xff},
                           {VEOL2, 0xff},
                           {VERASE, 0x7f},
                           {VWERASE, 23},
                           {VKILL, 21},
                           {VREPRINT, 18},
                           {VINTR, 3},
                           {VQUIT, 0x1c},
                           {VSUSP, 26},
                           {VSTART, 17},
                           {VSTOP, 19},
                           {VLNEXT, 22},
                           {VDISCARD, 15},
                           {VMIN, 1},
                           {VTIME, 0}});
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

termios RawPtyModes() {
  termios t{};
  cfmakeraw(&t);
  return t;
}

PtyPair OpenHostPty(const PtyModes& modes) {
  PtyPair pty;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(modes.Rows);
  size.ws_col = static_cast<unsigned short>(modes.Cols);
  termios t = modes.Modes.value_or(termios{});
  if (openpty(&pty.Master, &pty.Slave, nullptr, modes.Modes ? &t : nullptr, &size) != 0)
    throw std::runtime_error("openpty");
  for (int fd : {pty.Master, pty.Slave}) fcntl(fd, F_SETFD, FD_CLOEXEC);
  fcntl(pty.Master, F_SETFL, fcntl(pty.Master, F_GETFL) | O_NONBLOCK);
  return pty;
}

void TakeControllingTerminal(int slave) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
}
