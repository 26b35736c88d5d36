// The quiz door, except that the quiz screen is shown with no hot keys in
// force, so the process benchmarks can set the two side by side. A program
// of its own, built as the quiz door is, so that the two start alike.
#include "door/quiz.h"
#include "door/quiz_texts.h"
#include "platform/base/run_error.h"
#include "spine/run_door.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "texts/display_file.h"

namespace {
void PlainScreenQuiz() {
  const uint8_t savedPage = StatusPage();
  ShowStatusPage(NoStatusPage);
  ReadQuizConfig();
  DisplayFile(QuizText::Screen.Text(), "", 0);
  RunQuiz();
  ShowStatusPage(savedPage);
  Halt(0);
}
}  // namespace

int main(int argc, char** argv) {
  return RunDoor(argc, argv, QuizDoorInfo(), PlainScreenQuiz);
}
