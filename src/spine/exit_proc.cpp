// The exit procedure: every end of the program, orderly or not, becomes a
// clean return to the BBS with EXITINFO.BBS written back.
#include "platform/dos/dos_files.h"
#include "platform/line/line_error.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "serial/fossil.h"
#include "spine/drop_session.h"
#include "spine/lifecycle.h"
#include "texts/log.h"
#include "session/activity.h"
#include "session/session.h"
#include "supervise/door_hooks.h"
#include "supervise/file_failures.h"
#include "supervise/status_line.h"
#include "term/terminal.h"
#include "texts/language.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// Sending the last output polls the keys, and that poll may ask for the end
// once more: the signal or the lost carrier that began this end is still
// there, or the caller goes just now. The end is already under way, so the
// rest of the sequence must run all the same.
void SendLastOutput() {
  try {
    FlushDevice(Output);
    WaitOutputDrained();
  } catch (const HaltRequest&) {
  }
}

void EndSession() {
  const uint8_t page = PageToHandBack();
  ShowStatusPage(NoStatusPage);
  SetStatusPage(page);
  if (ProgramEnd.ErrorCode != 0 && ProgramEnd.ErrorKnown)
    WriteLog("Runtime error " + IntToStr(ProgramEnd.ErrorCode) + " at " +
             ErrorLocationText(ProgramEnd.ErrorSegment, ProgramEnd.ErrorOffset) + " within door, back to the BBS.");
  // The line could not be opened: the sysop's log says which and why, as
  // the local screen did.
  if (const std::string cause = LastLineError(); !cause.empty()) WriteLog("Caller's line not opened: " + cause);
  // The door's last word, while the caller's line is still open and before
  // the host's files go back.
  RunBeforeExitHook();
  if (CarrierDetected()) SendLastOutput();
  if (!Session.LocalMode) DoneFossil();
  CloseLanguage();
  // Only devices that were saved go back; an end before the door device
  // was installed leaves the local screen in place. They go back before the
  // write-back: the caller's line is released, so a message about
  // EXITINFO.BBS can only reach the sysop, and written through the door
  // device its poll would take the released line for a lost carrier.
  if (Term.SavedInput.OpenMode != TextDevice::Mode::Closed) Input = Term.SavedInput;
  if (Term.SavedOutput.OpenMode != TextDevice::Mode::Closed) Output = Term.SavedOutput;
  if (Session.HostState == HostDropFile) {
    const FileOutcome doorSys = WriteBackDropFile();
    if (doorSys.Failed()) SayWriteBackFailure("DOOR.SYS not written back", doorSys);
    return;
  }
  const FileOutcome exitInfo = WriteExitInfo();
  if (exitInfo.Failed()) SayWriteBackFailure("EXITINFO.BBS not written back", exitInfo);
  ClearUserActivity();
}

}  // namespace

void DoorExitProc() {
  // An end requested inside the exit sequence (the record was never loaded,
  // or EXITINFO.BBS cannot be opened) ends the sequence, not the program's
  // way back to its start directory.
  RunNotingEnd([] {
    if (Session.DoorActive) EndSession();
  });
  // The PC speaker has nothing to switch off here.
  DosChDir(Session.StartDir);
}

int RunDoorProgram(const std::function<void()>& body) {
  if (RunNotingEnd(body)) ProgramEnd.ExitCode = 0;
  DoorExitProc();
  return ProgramEnd.ExitCode;
}

}  // namespace doorkit::internal
