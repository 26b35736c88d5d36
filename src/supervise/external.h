#pragma once
// Running a program in the middle of a call, with the session handed over
// and taken back.
#include <string>
#include <vector>

namespace doorkit::internal {

struct ExpandedCommand {
  std::string Program;
  std::vector<std::string> Args;
  bool KeepPort = false;   // "*H"
  bool KeepChat = true;    // cleared by "*#"
};

// Splits the command line into the program and its words first, then
// expands the "*" codes inside each word, so that caller data can never
// change which program runs or how its arguments split.
ExpandedCommand ExpandCommandLine(const std::string& commandLine);
void RunExternal(const std::string& commandLine);

}  // namespace doorkit::internal
