#pragma once
// The host's system log, in the host's line format, its dates in the
// language's month names. It never fails the door.
#include <string>

void WriteLog(const std::string& message);
// The log line without its CR LF, as WriteLog would write it now.
std::string LogLine(const std::string& message);
// The file the log lines go to ("*N" replaced, upper-cased).
std::string LogFilePath();
