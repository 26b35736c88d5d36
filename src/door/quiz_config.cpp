// The quiz file: 38 lines identified only by their position, read once
// before the quiz screen is shown.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include <doorkit/door.h>
#include <doorkit/files.h>
#include <doorkit/output.h>
#include <doorkit/session.h>
#include <doorkit/text.h>
#include "door/quiz_utf8.h"

using namespace doorkit;

QuizState Quiz;
[[maybe_unused]] const bool QuizResets = RegisterReset([] { Quiz = {}; });

std::string QuizConfigPath() { return QuizConfigPathIn(DoorDir()); }
std::string QuizConfigPathIn(const std::string& dir) { return dir + QuizText::ConfigFile.Text(); }

const std::string& QuizLine(int n) { return Quiz.Lines.at(static_cast<size_t>(n - 1)); }

int32_t QuizNumber(int n) { return StrToInt(QuizLine(n)); }

bool QuestionExists(int k) { return !QuizLine(k).empty(); }

std::string FramedLine(int n) { return QuizText::FrameLead.Text() + QuizLine(n) + QuizText::FrameClose.Text(); }

bool QuizTextIsUtf8(std::string_view bytes) {
  // Decided on the whole file, not line by line: a file that is UTF-8 in
  // one line and code page 437 in another is read as it stands.
  return IsUtf8WithHighBytes(bytes) && Utf8TextToCp437(bytes);
}

void ReadQuizConfig() {
  TextFile file;
  if (OpenQuizConfig(file, QuizConfigPath()) != 0) {
    Quiz.Lines = {};
    // Only the sysop can do something about it; the caller simply gets a
    // quiz without questions.
    LocalOnlyWriteLn(QuizText::UnreadableLead.Text(), DoorDir(), QuizText::UnreadableClose.Text());
    return;
  }
  ReadQuizConfigFrom(file);
}

void ReadQuizConfigFrom(TextFile& file) {
  Quiz.Lines = {};
  // Read through the file the lines come from: the same file for certain,
  // and no second look for it. A file that cannot be read whole is left
  // to the line reader and its errors.
  const std::optional<std::string> whole = file.WholeText();
  const bool utf8 = whole && QuizTextIsUtf8(*whole);
  for (std::string& line : Quiz.Lines) {
    // A UTF-8 character takes up to 4 bytes, so a UTF-8 line is read long
    // enough to hold its first 255 characters whatever they are.
    auto read = file.ReadLine(utf8 ? 4 * MaxText : MaxText);
    if (file.LastError() != 0) RunError(file.LastError() > 0 ? file.LastError() : DosError::ReadPastEnd);
    if (!read) break;  // a short file: the remaining lines stay empty
    line = utf8 ? Utf8TextToCp437(*read).value_or(*read).substr(0, MaxText) : *read;
  }
  if (int err = file.Close()) RunError(err);
}
