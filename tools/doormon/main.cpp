// doormon: the node monitor. Lists the doors running, or attaches to one and
// shows its local screen with the sysop's keys.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <doorkit/version.h>

#include "attach.h"
#include "door_choice.h"
#include "platform/monitor/monitor_place.h"

using namespace doorkit::internal;

namespace {

// The stream tells the two uses apart: stdout when the text was asked for with --help, stderr when
// it follows a mistake, so that a script reading the list never gets usage text in it.
void Usage(FILE* to) {
  std::fprintf(to,
               "Usage: doormon            list the doors running: node, process, caller, door,\n"
               "                          time left and where each runs\n"
               "       doormon NODE       attach to the door on NODE: its screen and the sysop keys\n"
               "       doormon --pid PID  attach to the door of process PID, when several doors\n"
               "                          share the node's number\n"
               "       doormon --help     this text\n"
               "       doormon --version  the version\n"
               "Attached, %s detaches; the door and its caller go on. One monitor drives, any\n"
               "other watches. The sockets are in $DOOR_MONITOR_DIR, else $XDG_RUNTIME_DIR/doorkit,\n"
               "else /tmp/doorkit-<uid>.\n"
               "Exit codes: 0 fine, 1 no door to attach to, 2 bad usage or no terminal,\n"
               "3 a door is there but does not answer, 4 several doors on NODE (none attached).\n",
               DetachKeyName);
}

// Digits only, no leading zero, 1 to `most`.
long Number(const char* text, long most) {
  const size_t n = std::strlen(text);
  // 0 stands for a refusal, which works because no accepted number is 0. The limit of ten digits
  // is checked before atol, whose result is undefined on overflow; where long has 64 bits,
  // 9999999999 still fits.
  if (n == 0 || n > 10 || text[0] == '0') return 0;
  for (size_t i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  const long value = std::atol(text);
  // With `most` 255, "255" gives 255 and "256" gives 0.
  return value <= most ? value : 0;
}

// The reason comes first and the usage after it, both on stderr; callers return the result
// straight from main as the exit code.
int BadUsage(const std::string& why) {
  std::fprintf(stderr, "doormon: %s\n", why.c_str());
  Usage(stderr);
  return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    Usage(stdout);
    return ExitFine;
  }
  // The tools come with the kit and carry its version.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("doormon %s\n", doorkit::CompiledVersion.Text);
    return ExitFine;
  }
  // Both members start at 0, which ListOrAttach takes as a wish for the list; so a refused number
  // must end here and not be passed on as 0.
  DoorWanted wanted;
  if (argc == 3 && std::strcmp(argv[1], "--pid") == 0) {
    wanted.Pid = Number(argv[2], MonitorMaxPid);
    if (wanted.Pid == 0) return BadUsage("\"" + std::string(argv[2]) + "\" is not a process id");
  } else if (argc == 2 && std::strcmp(argv[1], "--pid") != 0) {
    wanted.Node = static_cast<int>(Number(argv[1], 255));
    if (wanted.Node == 0) return BadUsage("\"" + std::string(argv[1]) + "\" is not a node number (1-255)");
  } else if (argc != 1) {
    // A lone --pid comes here too: the branch above leaves it out, so that it gets the usage text
    // and not a complaint about a node number.
    Usage(stderr);
    return ExitUsage;
  }
  return ListOrAttach(FindMonitorPlace(false), wanted);
}
