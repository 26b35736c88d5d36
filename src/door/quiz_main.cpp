// The main sequence, inside the session the kit has opened: make sure the
// quiz file is there, show the quiz screen, run the quiz and record a caller who scores below
// the threshold. Every end goes through the exit procedure, which writes
// EXITINFO.BBS back.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include <doorkit/display.h>
#include <doorkit/door.h>
#include <doorkit/files.h>
#include <doorkit/log.h>
#include <doorkit/output.h>
#include <doorkit/session.h>
#include <doorkit/status.h>
#include <doorkit/text.h>

using namespace doorkit;

namespace {
constexpr int BlinkingLightRed = static_cast<int>(Colour::LightRed) + Blink;
constexpr int RightMarkLine = 30, WrongMarkLine = 31, RightColourLine = 34, WrongColourLine = 35;

[[noreturn]] void ReportMissingConfig(int savedPage) {
  std::string name = QuizText::ConfigFile.Text();
  std::string close = QuizText::MissingClose.Text();
  TextColour(BlinkingLightRed);
  WriteLn(QuizText::MissingShown.Text(), DoorDir(), name, close);
  WriteLog(Cut(QuizText::MissingLogged.Text() + DoorDir() + name + close));
  ShowStatusPage(savedPage);
  Halt(0);
}

// The file is there but the door cannot open it (its permissions, a
// directory of that name): a path means nothing to the caller, so only
// the sysop's screen and the log name it.
[[noreturn]] void ReportUnreadableConfig(int savedPage) {
  const std::string path = QuizConfigPath();
  TextColour(BlinkingLightRed);
  WriteLn(QuizText::NotReadableShown.Text());
  LocalOnlyWriteLn(path);
  WriteLog(Cut(QuizText::NotReadableLogged.Text() + path));
  ShowStatusPage(savedPage);
  Halt(0);
}

// The marks get their colour code in front, like the questions.
void FrameMarks() {
  Quiz.Lines[RightMarkLine - 1] = Cut(FramedLine(RightColourLine) + QuizLine(RightMarkLine));
  Quiz.Lines[WrongMarkLine - 1] = Cut(FramedLine(WrongColourLine) + QuizLine(WrongMarkLine));
}
}  // namespace

DoorInfo QuizDoorInfo() {
  return {QuizText::DoorName.Text(), QuizText::DoorVersion.Text(), QuizText::DoorSummary.Text(), ""};
}

void QuizMain() {
  // The quiz owns the whole screen; the sysop's status rows come back at
  // the end, and the host gets that page back however the quiz ends.
  const int savedPage = StatusPage();
  SetPageToHandBack(savedPage);
  ShowStatusPage(NoStatusPage);
  // One open serves the look for the file and the reading of it.
  TextFile config;
  if (OpenQuizConfig(config, QuizConfigPath()) != 0) {
    // A file there that cannot be opened is told apart from none at all.
    if (PathExists(QuizConfigPath())) ReportUnreadableConfig(savedPage);
    ReportMissingConfig(savedPage);
  }
  ReadQuizConfigFrom(config);
  DisplayFile(QuizText::Screen.Text(), QuizText::ScreenHotKeys.Text(), 0);
  FrameMarks();
  RunQuiz();
  if (CallerIsRecorded()) RecordCaller();
  ShowStatusPage(savedPage);
  Halt(0);
}
