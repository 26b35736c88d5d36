// The benchmark binary as a door: the quiz door's own program entry and
// main sequence, except that the quiz screen is shown with no hot keys in
// force, so the process benchmarks can set the two side by side.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/run_error.h"
#include "platform/signals.h"
#include "platform/text_device.h"
#include "process_node.h"
#include "session/lifecycle.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "texts/display_file.h"
#include "util/multitasker.h"

namespace {
constexpr uint8_t NoStatusRows = 10;

void PlainScreenQuiz() {
  DoorStartup();
  const uint8_t savedPage = StatusPage();
  ShowStatusPage(NoStatusRows);
  ReadQuizConfig();
  DisplayFile(QuizText::Screen.Text(), "", 0);
  RunQuiz();
  ShowStatusPage(savedPage);
  Halt(0);
}
}  // namespace

int PlainScreenDoorMain(char** argv) {
  InstallSignalHandlers();
  ProgramPath = ProgramPathFrom(argv[0]);
  const int code = RunDoorProgram([] {
    ResetTextDevices();
    ConsoleStart();
    DetectMultitasker();
    DoorUnitInit();
    PlainScreenQuiz();
  });
  ConsoleStop();
  return code;
}
