// `quizdoor --check` on the real file: found and read as the door finds
// and reads it, with no caller and no host files.
#include "door/quiz.h"
#include "door/quiz_check.h"
#include "door/quiz_texts.h"
#include "door/quiz_utf8.h"
#include <doorkit/files.h>
#include <doorkit/session.h>
#include <doorkit/text.h>

using namespace doorkit;

namespace {
// Opened for writing as the door opens it to append, and closed unwritten:
// the file is left as it was, a Ctrl-Z at its end too (the door's append
// would cut it).
std::string CheckAppendable(const std::string& path) {
  SharedFile file;
  if (int err = file.Open(path, FileMode::ReadWrite)) return "cannot be appended to (DOS error " + std::to_string(err) + ")";
  file.Close();
  return "";
}

bool NamesNoDirectory(const std::string& name) {
  const bool hasDrive = name.size() >= 2 && name[1] == ':';
  return !name.empty() && !hasDrive && name[0] != '/' && name[0] != '\\';
}

// A name without a directory is where the door will append to it: in the
// directory it is started in on a Remote Access node, beside the program
// on any other host. Which host starts it the check cannot know, so the
// file may be in either.
std::string CheckResultFile(const std::string& name, const std::string& doorDir) {
  std::vector<std::string> places{name};
  if (NamesNoDirectory(name)) places.push_back(doorDir + name);
  for (const std::string& place : places)
    if (PathExists(place)) return CheckAppendable(place);
  const std::string either = places.size() > 1 ? " in the current directory nor in " + doorDir : "";
  return "does not exist" + either + " (the door appends to it and never creates it)";
}

bool ReadLines(const std::string& path, bool utf8, std::vector<std::string>& lines) {
  TextFile file;
  if (file.OpenRead(path) != 0) return false;
  while (auto line = file.ReadLine(utf8 ? 4 * MaxText : MaxText)) {
    lines.push_back(utf8 ? Utf8TextToCp437(*line).value_or(*line).substr(0, MaxText) : *line);
  }
  const bool ok = file.LastError() == 0;
  file.Close();
  return ok;
}
}  // namespace

int RunQuizCheck(const char* argv0, std::string& out) {
  const std::string doorDir = DoorDirOf(argv0);
  const std::string path = QuizConfigPathIn(doorDir);
  const std::string name = QuizText::ConfigFile.Text();

  std::string error;
  auto bytes = ReadWholeFile(path, &error);
  std::vector<std::string> lines;
  const bool utf8 = bytes && IsUtf8WithHighBytes(*bytes) && Utf8TextToCp437(*bytes);
  if (!bytes || !ReadLines(path, utf8, lines)) {
    out += name + ": " + path + " cannot be read" + (error.empty() ? "" : ": " + error) + "\n";
    out += name + ": 1 problem.\n";
    return 1;
  }
  const QuizCoding coding = utf8                          ? QuizCoding::Utf8Converted
                            : IsUtf8WithHighBytes(*bytes) ? QuizCoding::Utf8Unconvertible
                                                          : QuizCoding::Cp437;
  size_t count = 0;
  for (const QuizProblem& p : CheckQuizConfig(lines, coding, [&](const std::string& name) { return CheckResultFile(name, doorDir); })) {
    out += name + (p.Line > 0 ? " line " + std::to_string(p.Line) : std::string()) + (p.IsNote ? ": note: " : ": ") +
           p.Text + "\n";
    if (!p.IsNote) ++count;
  }
  if (count == 0) {
    out += name + ": no problems in " + path + ".\n";
  } else {
    out += name + ": " + std::to_string(count) + (count == 1 ? " problem" : " problems") + " in " + path + ".\n";
  }
  return count == 0 ? 0 : 1;
}
