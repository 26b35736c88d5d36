#include "platform/line/terminal_owner.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace doorkit::internal {

namespace {

// /dev/tty is the process's controlling terminal under a device number of
// its own.
bool IsControllingTerminalAlias(const struct stat& st) {
  return S_ISCHR(st.st_mode) && major(st.st_rdev) == 5 && minor(st.st_rdev) == 0;
}

bool IsOurControllingTerminal(int termFd) { return tcgetsid(termFd) != -1; }

bool SameDevice(const struct stat& st, int termFd) {
  struct stat term {};
  if (!isatty(termFd) || fstat(termFd, &term) != 0 || !S_ISCHR(term.st_mode) || !S_ISCHR(st.st_mode)) return false;
  if (st.st_rdev == term.st_rdev) return true;
  return IsControllingTerminalAlias(st) && IsOurControllingTerminal(termFd);
}

}  // namespace

bool SameTerminal(int fd, int termFd) {
  struct stat st {};
  if (fd < 0 || !isatty(fd) || fstat(fd, &st) != 0) return false;
  return SameDevice(st, termFd);
}

bool StandardErrorOnOutputTerminal() { return SameTerminal(STDERR_FILENO, STDOUT_FILENO); }

bool LineSettingIsTerminal(const std::string& setting, int termFd) {
  const std::string target = setting.substr(0, setting.find(','));
  if (target.empty()) return false;
  if (target.rfind("fd:", 0) == 0) {
    const std::string digits = target.substr(3);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
      return false;
    return SameTerminal(std::atoi(digits.c_str()), termFd);
  }
  // A device path is only looked at, never opened: opening a serial port
  // could raise its modem lines.
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) return false;
  return SameDevice(st, termFd);
}

bool AnyLineSettingIsTerminal(int termFd) {
  static const char prefix[] = "FOSSIL_COM";
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, prefix, sizeof prefix - 1) != 0) continue;
    const char* eq = std::strchr(*e, '=');
    if (!eq) continue;
    if (LineSettingIsTerminal(eq + 1, termFd)) return true;
  }
  return false;
}

namespace {

// The session whose controlling terminal fd is, when it is the door's own.
pid_t OwnTerminalSession(int fd) { return fd < 0 || !isatty(fd) ? -1 : tcgetsid(fd); }

}  // namespace

bool TerminalIsHostMade(int fd) {
  const pid_t session = OwnTerminalSession(fd);
  return session != -1 && getpgrp() == session;
}

bool TerminalIsSysops(int fd) {
  const pid_t session = OwnTerminalSession(fd);
  return session != -1 && getpgrp() != session;
}

}  // namespace doorkit::internal
