#pragma once
// Which terminal a descriptor or a line setting is: the console goes
// headless when the caller's line is the terminal it would draw on.
#include <string>

// True when fd is a terminal device and the same one as termFd (the same
// device number; /dev/tty counts as the controlling terminal).
bool SameTerminal(int fd, int termFd);
// True when a line setting (FOSSIL_COM<n>: a device path or fd:<number>,
// maybe followed by ",telnet") names the terminal termFd is on.
bool LineSettingIsTerminal(const std::string& setting, int termFd);
// True when any FOSSIL_COM<n> in the environment names the terminal.
bool AnyLineSettingIsTerminal(int termFd);
