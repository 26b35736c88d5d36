#pragma once
// Which terminal a descriptor or a line setting is: the console goes
// headless when the caller's line is the terminal it would draw on.
#include <string>

namespace doorkit::internal {

// True when fd is a terminal device and the same one as termFd (the same
// device number; /dev/tty counts as the controlling terminal).
bool SameTerminal(int fd, int termFd);
// True when standard error and standard output are the same terminal.
bool StandardErrorOnOutputTerminal();
// True when a line setting (FOSSIL_COM<n>: a device path or fd:<number>,
// maybe followed by ",telnet") names the terminal termFd is on.
bool LineSettingIsTerminal(const std::string& setting, int termFd);
// True when any FOSSIL_COM<n> in the environment names the terminal.
bool AnyLineSettingIsTerminal(int termFd);
// True when fd is the door's controlling terminal and no job control stands
// between the door and the terminal's session leader: the door is that
// leader, or runs in its process group, as a non-interactive shell leaves
// it. A BBS that runs its doors on a pty of its own makes it so; a shell
// prompt gives every job a process group of its own, so a door typed there
// (or run by make, or by a script typed there) is not.
bool TerminalIsHostMade(int fd);
// True when fd is the door's controlling terminal and the door runs in a
// process group of its own there: a job a shell prompt started, the
// sysop's terminal. (A terminal that is not the door's controlling one at
// all was handed over by whoever opened it, and is neither.)
bool TerminalIsSysops(int fd);

}  // namespace doorkit::internal
