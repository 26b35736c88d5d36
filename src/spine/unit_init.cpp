// The kit's own start-up, before the main program's first statement.
#include "input/keys.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/process.h"
#include "spine/lifecycle.h"
#include "session/session.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "util/strings.h"

namespace doorkit::internal {

void DoorUnitInit() {
  // RunDoor runs DoorExitProc on every end, so there is nothing to install.
  Session.ProgramDir = OwnDirectoryOf(ProgramPath);
  // Linux directories may be longer than the 80 characters DOS allowed;
  // they are kept whole.
  Session.StartDir = DosGetCwd();
  Session.WorkDir = AddBackslash(Session.StartDir);
  InstallSysopKeys();
  Session.ComPort = 0;
  Timing.TimeFrozen = false;
  Session.NodeNumber = 1;
}

}  // namespace doorkit::internal
