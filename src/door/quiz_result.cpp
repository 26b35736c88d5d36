// The result file: one upper-cased handle per line for every caller who
// scores below the threshold. It is appended to, never searched and never
// created, so the sysop decides whether recording happens at all.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include <doorkit/door.h>
#include <doorkit/files.h>
#include <doorkit/log.h>
#include <doorkit/session.h>
#include <doorkit/text.h>
#include <cstdint>
#include <string>

using namespace doorkit;

namespace {
constexpr int ThresholdLine = 37, ResultFileLine = 38;
}

int OpenQuizConfig(TextFile& file, const std::string& path) {
  // The door only reads the quiz file: a sysop's file it may read but not
  // write (another owner's, mode 644) is there, as `--check` finds it.
  return file.OpenRead(path, FileMode::ReadOnly);
}
bool QuizConfigExists(const std::string& path) {
  TextFile file;
  return OpenQuizConfig(file, path) == 0;
}

bool CallerIsRecorded() { return static_cast<int32_t>(Quiz.Score) < QuizNumber(ThresholdLine); }

namespace {

// The run-time error the quiz ends with, and before it which file and why,
// where the sysop looks.
[[noreturn]] void NotRecorded(const std::string& name, int cause, int err, const char* file = __builtin_FILE(),
                              int line = __builtin_LINE()) {
  ReportFileFailure(QuizText::ResultNotRecorded.Text(), err, cause, DoorFileShownPath(name));
  RunError(err, file, line);
}

}  // namespace

void AppendResultLine() {
  TextFile file;
  const std::string& name = QuizLine(ResultFileLine);
  if (int err = file.OpenAppend(DoorFilePath(name))) {
    // The run-time error's own line names no file, and the sysop has to
    // know which one to create, wherever the host started the door; a file
    // that is there but held keeps the run-time error's line alone.
    if (err == DosError::FileNotFound || err == DosError::PathNotFound) {
      WriteLog(Cut(QuizText::ResultFileNotOpened.Text() + DoorFileShownPath(name)));
      RunError(err);
    }
    NotRecorded(name, file.LastCause(), err);
  }
  // One line of text and its end, whatever bytes the host's files gave the
  // handle: sysops read the file on terminals.
  if (int err = file.Write(WithoutControlBytes(UpperStr(CallerHandle())) + "\r\n"))
    NotRecorded(name, file.LastCause(), err);
  if (int err = file.Close()) NotRecorded(name, file.LastCause(), err);
}

// An empty line 38 (or one of blanks only) names no file at all; handing it
// to the file system would turn a slip in the quiz file into a run-time
// error for every caller, so nobody is recorded and the log says why.
void RecordCaller() {
  if (TrimStr(QuizLine(ResultFileLine)).empty()) {
    WriteLog(QuizText::NoResultFile.Text());
    return;
  }
  AppendResultLine();
}
