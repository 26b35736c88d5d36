// The main sequence, inside the session the kit has opened: make sure the
// quiz file is there, show the quiz screen, run the quiz and record a caller who scores below
// the threshold. Every end goes through the exit procedure, which writes
// EXITINFO.BBS back.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include "platform/base/run_error.h"
#include "platform/dos/path_status.h"
#include "platform/pc/text_device.h"
#include "texts/log.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "util/strings.h"

using namespace doorkit::internal;

namespace {
constexpr uint8_t BlinkingLightRed = 12 + 128;
constexpr int RightMarkLine = 30, WrongMarkLine = 31, RightColourLine = 34, WrongColourLine = 35;

[[noreturn]] void ReportMissingConfig(uint8_t savedPage) {
  std::string name = QuizText::ConfigFile.Text();
  std::string close = QuizText::MissingClose.Text();
  DoorTextColor(BlinkingLightRed);
  WriteLn(QuizText::MissingShown.Text(), Session.ProgramDir, name, close);
  WriteLog(Cut(QuizText::MissingLogged.Text() + Session.ProgramDir + name + close));
  ShowStatusPage(savedPage);
  Halt(0);
}

// The file is there but the door cannot open it (its permissions, a
// directory of that name): a path means nothing to the caller, so only
// the sysop's screen and the log name it.
[[noreturn]] void ReportUnreadableConfig(uint8_t savedPage) {
  const std::string path = QuizConfigPath();
  DoorTextColor(BlinkingLightRed);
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
  const uint8_t savedPage = StatusPage();
  SetPageToHandBack(savedPage);
  ShowStatusPage(NoStatusPage);
  if (!QuizConfigExists(QuizConfigPath())) {
    // A file there that cannot be opened is told apart from none at all.
    if (LinuxPathExists(QuizConfigPath())) ReportUnreadableConfig(savedPage);
    ReportMissingConfig(savedPage);
  }
  ReadQuizConfig();
  DisplayFile(QuizText::Screen.Text(), QuizText::ScreenHotKeys.Text(), 0);
  FrameMarks();
  RunQuiz();
  if (CallerIsRecorded()) RecordCaller();
  ShowStatusPage(savedPage);
  Halt(0);
}
