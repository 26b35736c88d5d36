#pragma once
// The BBS-style "*" codes of a command line: "*" and a letter stand for the
// caller's data or set an option of the run.
#include <string>

namespace doorkit::internal {

struct CommandOptions {
  bool KeepPort = false;  // "*H": the line is not released
  bool KeepChat = true;   // "*#" clears the wants-chat flag afterwards
};

// Expands the codes of one word of a command line. In the program's own
// word only the codes that do not carry caller data are expanded, so that a
// caller's name or numbers can never pick the program.
std::string ExpandCodes(const std::string& word, bool programWord, CommandOptions& options);
// True for a word made of nothing but option codes ("*H", "*#*M"): such a
// word stands for no word of the command at all.
bool OnlyOptionCodes(const std::string& word);

}  // namespace doorkit::internal
