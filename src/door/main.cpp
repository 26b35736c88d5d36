// The program entry: the units start in order, the quiz runs, and every end
// (orderly, requested or a run-time error) passes through the exit procedure
// exactly once.
#include "door/quiz.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/run_error.h"
#include "platform/signals.h"
#include "platform/text_device.h"
#include "session/lifecycle.h"
#include "util/multitasker.h"

int main(int, char** argv) {
  InstallSignalHandlers();
  ProgramPath = ProgramPathFrom(argv[0]);
  const int code = RunDoorProgram([] {
    ResetTextDevices();   // the runtime: Output and Input are the local screen
    ConsoleStart();       // the screen unit
    DetectMultitasker();  // the utility unit
    DoorUnitInit();       // the door kit core
    QuizMain();
  });
  ConsoleStop();
  return code;
}
