#pragma once
// Standard error is where the kit reports to the sysop, but under inetd,
// systemd (Accept=yes) or a pty a host gives the door, it is the caller's
// connection too, and nothing but the session may reach the caller.
#include <string_view>

namespace doorkit::internal {

// True when standard error is the caller's line: the same socket or pipe
// as the line opened, or as one a line setting (chosen, or FOSSIL_COM<n>)
// names, or the same terminal.
bool StandardErrorIsLine();
// Writes text to standard error unless that is the caller's line: then it
// goes nowhere.
void WriteStandardError(std::string_view text);

}  // namespace doorkit::internal
