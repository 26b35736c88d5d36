// The exit procedure: every end of the program, orderly or not, becomes a
// clean return to the BBS with EXITINFO.BBS written back.
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "platform/text_device.h"
#include "serial/fossil.h"
#include "session/lifecycle.h"
#include "session/log.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "term/terminal.h"
#include "texts/language.h"
#include "util/strings.h"

namespace {

void EndSession() {
  const uint8_t page = StatusPage();
  ShowStatusPage(10);
  SetStatusPage(page);  // the host gets back the page that was on show
  if (ProgramEnd.ErrorCode != 0 && ProgramEnd.ErrorKnown)
    WriteLog("Runtime error " + IntToStr(ProgramEnd.ErrorCode) + " at " +
             ErrorLocationText(ProgramEnd.ErrorSegment, ProgramEnd.ErrorOffset) + " within door, back to the BBS.");
  if (CarrierDetected()) {
    FlushDevice(Output);
    WaitOutputDrained();
  }
  if (!Session.LocalMode) DoneFossil();
  CloseLanguage();
  WriteExitInfo();
  // Only devices that were saved go back; an end before the door device
  // was installed leaves the local screen in place.
  if (Term.SavedInput.OpenMode != TextDevice::Mode::Closed) Input = Term.SavedInput;
  if (Term.SavedOutput.OpenMode != TextDevice::Mode::Closed) Output = Term.SavedOutput;
  ClearUserActivity();
}

}  // namespace

void DoorExitProc() {
  // An end requested inside the exit sequence (the record was never loaded,
  // or EXITINFO.BBS cannot be opened) ends the sequence, not the program's
  // way back to its start directory.
  try {
    if (Session.DoorActive) EndSession();
  } catch (const HaltRequest& halt) {
    ProgramEnd.ExitCode = halt.Code;
  } catch (const RunErrorRequest& error) {
    NoteRunError(error);
  }
  // The PC speaker has nothing to switch off here.
  DosChDir(Session.StartDir);
}
