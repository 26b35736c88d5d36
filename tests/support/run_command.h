#pragma once
// Runs a program found along PATH, as the tests run tmux and telnet, and
// gathers its standard output.
#include <string>
#include <vector>

struct CommandResult {
  int Status = -1;  // the exit status; -1 when it could not run or was killed
  std::string Output;
};

// A program that leaves a daemon behind (the first tmux command starts the
// server) must not be given the pipe, or the daemon would hold it open:
// capture false sends its output to /dev/null.
CommandResult RunCommand(const std::vector<std::string>& args, bool capture = true);
