// The units start in the order the door's parts depend on, the door's body
// runs inside the opened session, and every end passes through the exit
// procedure exactly once.
#include "session/run_door.h"

#include "platform/console.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/text_device.h"
#include "session/startup/lifecycle.h"
#include "util/multitasker.h"

int RunDoor(int, char** argv, const DoorInfo& door, const std::function<void()>& body) {
  InstallSignalHandlers();
  ProgramPath = ProgramPathFrom(argv[0]);
  ThisDoor = door;
  const int code = RunDoorProgram([&body] {
    ResetTextDevices();   // the runtime: Output and Input are the local screen
    ConsoleStart();       // the screen unit
    DetectMultitasker();  // the utility unit
    DoorUnitInit();       // the door kit core
    DoorStartup();
    body();
  });
  ConsoleStop();
  return code;
}
