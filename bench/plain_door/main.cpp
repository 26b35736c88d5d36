// The quiz door, except that the quiz screen is shown with no hot keys in
// force, so the process benchmarks can set the two side by side. A program
// of its own, built as the quiz door is, so that the two start alike.
#include <doorkit/display.h>
#include <doorkit/door.h>
#include <doorkit/status.h>

#include "door/quiz.h"
#include "door/quiz_texts.h"

using namespace doorkit;

namespace {
void PlainScreenQuiz() {
  const int savedPage = StatusPage();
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
