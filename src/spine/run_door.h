#pragma once
// The one entry point of a door built on the kit. It does everything but
// the door's own job: the signals, the program's path, the console, the
// host's files, the caller's line, the status line, and on every end
// (the body returning, Halt, a run-time error, a lost carrier, a signal)
// the exit procedure that writes EXITINFO.BBS back.
//
//   int main(int argc, char** argv) {
//     return RunDoor(argc, argv, {"Hello", "1.0"}, [] { WriteLn("Hello, ", CallerName()); });
//   }
#include <functional>

#include "doorkit/door.h"
#include "session/door_info.h"

namespace doorkit::internal {

// doorkit::RunDoor, defined with the spine, as the kit's own files name it.
using ::doorkit::RunDoor;

}  // namespace doorkit::internal
