// The quiz door: the kit opens the session and closes it again, the quiz
// runs in between.
#include "door/quiz.h"
#include "session/run_door.h"

int main(int argc, char** argv) {
  return RunDoor(argc, argv, QuizDoorInfo(), QuizMain);
}
