// Messages other nodes left for this one, shown when the screen is cleared
// and then deleted.
#include "input/keys.h"
#include "platform/dos/dos_files.h"
#include "platform/pc/text_device.h"
#include "session/host_config.h"
#include "session/session.h"
#include "term/control_codes.h"
#include "term/terminal.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// Set while the screen is cleared after a message file that could not be
// deleted, so the same file is not shown again and again.
bool KeepFile = false;

std::string NodeFilePath() {
  std::string dir = SemaphoreDir();
  if (dir.empty()) dir = Session.SystemDir;
  return dir + "NODE" + IntToStr(Session.NodeNumber) + ".RA";
}

}  // namespace

void ShowNodeMessages() {
  if (KeepFile || Host.HostConfig[Cfg::MultiLine] == 0) return;
  const std::string path = NodeFilePath();
  DosTextFile file;
  if (file.OpenRead(path, FileMode::ReadOnly | FileMode::DenyNone) != 0) return;
  {
    // The text is another caller's: shown, never acted on beyond the screens.
    struct OthersTextGuard {
      OthersTextGuard() { Codes.OthersText = true; }
      ~OthersTextGuard() { Codes.OthersText = false; }
    } others;
    // Each character is a write of its own, so no write begins with the
    // whole centring code: a line that starts with it is shown as it
    // stands, the code collected across the writes and giving no output.
    // A control-A waits for Enter here, before the output chain sees it.
    while (auto line = file.ReadLine()) {
      for (char c : *line) {
        if (c == '\x01')
          GetKeyIn("\r");
        else
          Write(c);
      }
      WriteLn();
    }
  }
  file.Close();
  struct KeepGuard {
    explicit KeepGuard(bool keep) { KeepFile = keep; }
    ~KeepGuard() { KeepFile = false; }
  } guard(DosDeleteFile(path) != 0);
  DoorClrScr();
}

}  // namespace doorkit::internal
