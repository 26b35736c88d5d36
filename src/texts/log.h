#pragma once
// The host's system log, in the host's line format, its dates in the
// language's month names. It never fails the door.
#include <string>

namespace doorkit::internal {

// False when the line could not be written. A control byte in the message
// (a caller's name can hold any byte) is written as '?': the log is read
// on terminals, and a line of it must end at its own CR LF.
bool WriteLog(const std::string& message);
// The log line without its CR LF, as WriteLog would write it now.
std::string LogLine(const std::string& message);
// The file the log lines go to ("*N" replaced, upper-cased).
std::string LogFilePath();

}  // namespace doorkit::internal
