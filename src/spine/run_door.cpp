// The units start in the order the door's parts depend on, the door's body
// runs inside the opened session, and every end passes through the exit
// procedure exactly once.
#include "spine/run_door.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/monitor/monitor_server.h"
#include "platform/dos/process.h"
#include "platform/base/signals.h"
#include "platform/line/standard_error.h"
#include "platform/pc/text_device.h"
#include "session/command_line.h"
#include "session/exit_codes.h"
#include "spine/lifecycle.h"
#include "spine/wire_kit.h"
#include "util/multitasker.h"

namespace doorkit::internal {

namespace {

void PrintUsage(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

}  // namespace doorkit::internal

namespace doorkit {

int RunDoor(int argc, char** argv, const DoorInfo& door, const std::function<void()>& body) {
  using namespace internal;
  WireKit();
  // The command line first: a wrong one must stop the door before it
  // touches the host's files or the caller's line.
  if (argc > 1) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    const std::string program = argv[0] ? argv[0] : "";
    if (!parsed.Error.empty()) {
      WriteStandardError(program + ": " + parsed.Error + "\n" + CommandLineUsage(program));
      return DoorExit::BadCommandLine;
    }
    if (parsed.Options.Help) {
      PrintUsage(CommandLineUsage(program) + (DoorUsage().empty() ? "" : "The door's own:\n" + DoorUsage()));
      return 0;
    }
    if (parsed.Options.Version) {
      ThisDoor = door;
      PrintUsage(DoorVersionText());
      return 0;
    }
    CommandLine = parsed.Options;
  }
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
  SettleConsoleOwner();
  ConsoleStop();
  // After the exit procedure, so the monitors see the last screen too.
  MonitorStop();
  return code;
}

}  // namespace doorkit
