// The quiz file: 38 lines identified only by their position, read once
// before the quiz screen is shown.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "session/session.h"
#include "term/terminal.h"
#include "util/strings.h"
#include "platform/reset_registry.h"

QuizState Quiz;
[[maybe_unused]] const bool QuizResets = RegisterReset([] { Quiz = {}; });

std::string QuizConfigPath() { return Session.ProgramDir + QuizText::ConfigFile.Text(); }

const std::string& QuizLine(int n) { return Quiz.Lines.at(static_cast<size_t>(n - 1)); }

int32_t QuizNumber(int n) { return StrToInt(QuizLine(n)); }

bool QuestionExists(int k) { return !QuizLine(k).empty(); }

std::string FramedLine(int n) { return QuizText::FrameLead.Text() + QuizLine(n) + QuizText::FrameClose.Text(); }

void ReadQuizConfig() {
  Quiz.Lines = {};
  DosTextFile file;
  if (file.OpenRead(QuizConfigPath()) != 0) {
    // Only the sysop can do something about it; the caller simply gets a
    // quiz without questions.
    LocalOnlyWriteLn(QuizText::UnreadableLead.Text(), Session.ProgramDir, QuizText::UnreadableClose.Text());
    return;
  }
  for (std::string& line : Quiz.Lines) {
    auto read = file.ReadLine(MaxText);
    if (file.LastError() != 0) RunError(file.LastError() > 0 ? file.LastError() : DosError::ReadPastEnd);
    if (!read) break;  // a short file: the remaining lines stay empty
    line = *read;
  }
  if (int err = file.Close()) RunError(err);
}
