#include "support/test_session.h"

#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "support/kit_session.h"
#include "term/terminal.h"

namespace {
template <class T, class U>
void SetIfGiven(T& field, const std::optional<U>& value) {
  if (value) field = *value;
}

// What the host's files and the command line say of the node and the call.
void SetHostFacts(const TestSessionOptions& o) {
  SetIfGiven(Session.NodeNumber, o.nodeNumber);
  SetIfGiven(Session.WorkDir, o.workDir);
  SetIfGiven(Session.SystemDir, o.systemDir);
  SetIfGiven(Session.StartDir, o.startDir);
  SetIfGiven(Session.ProgramDir, o.programDir);
  SetIfGiven(Session.ExitInfoPath, o.exitInfoPath);
  if (o.exitInfoLoaded) Session.ExitInfoLoaded = true;
  // A caller on the line has a name, a speed, time and a port.
  const bool remote = o.open && !o.local;
  if (o.baud || remote) SetWord(ExitImage(), Xi::Baud, o.baud.value_or(38400));
  if (o.userName || remote) SetString(ExitImage(), Xi::UserName, 35, o.userName.value_or("John Smith"));
  if (o.timeLeft || remote) SetWord(ExitImage(), Xi::TimeLeft, o.timeLeft.value_or(60));
  if (o.comPort || remote) Session.ComPort = o.comPort.value_or(1);
}
}  // namespace

void OpenTestSession(const TestSessionOptions& o) {
  if (o.reset) OpenKitSession(o.clock, o.driver);
  SetHostFacts(o);
  Session.LocalMode = o.local;
  Session.AnsiMode = o.ansi;
  Session.AvatarMode = o.avatar;
  SetIfGiven(Crt.LocalAttr, o.localAttr);
  SetIfGiven(Term.RemoteAttr, o.remoteAttr);
  if (!o.open) return;
  Session.DoorActive = true;
  SetStatusPage(o.statusPage);
  if (o.statusPage != NoStatusPage) CrtWindow(1, 1, ScreenCols, ScreenRows - 2);
  if (o.openLine)
    StartFossil();
  else if (!o.local)
    SetFossilPort(0);  // the port StartFossil would have opened, the driver not called

  InstallDoorDevice();
}
