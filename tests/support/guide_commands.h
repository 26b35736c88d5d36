#pragma once
// The commands docs/sysop-guide.md gives a sysop, held here as the guide
// spells them (scripts/check-guide-commands.py fails when the two differ),
// and run by the tests with their own places put in for the guide's: a
// scratch directory for /srv/quiz, the build or a staged prefix for /usr,
// the test's user for bbs.
#include <string>
#include <utility>
#include <vector>

#include "support/run_command.h"

// A door's own directory, made as root.
inline const std::vector<std::string> DoorDirectoryCommands = {
    "mkdir -p /srv/quiz",
    "cp /usr/share/quizdoor/QUIZ.CFG /usr/share/quizdoor/QUIZ.ANS /usr/share/quizdoor/QUIZ.ASC /srv/quiz/",
    "touch /srv/quiz/RESULT.TXT",
    "ln -s /usr/bin/quizdoor /srv/quiz/quizdoor",
    "chown -R bbs: /srv/quiz",
};
// Its quiz file checked, by the link, in the directory (a result file named
// without a directory is looked for in the current one).
inline const std::string DoorCheckCommand = "cd /srv/quiz && ./quizdoor --check";

using GuideSwaps = std::vector<std::pair<std::string, std::string>>;

// The guide's text with the tests' places in it, each swap in turn.
inline std::string GuideSubstituted(std::string text, const GuideSwaps& swaps) {
  for (const auto& [from, to] : swaps)
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// One of the guide's command lines run by sh with the swaps made.
inline CommandResult RunGuideCommand(const std::string& line, const GuideSwaps& swaps) {
  return RunCommand({"sh", "-c", GuideSubstituted(line, swaps) + " 2>&1"});
}
