// Running a program in the middle of a call. The session is handed over
// (EXITINFO.BBS written, time stopped, status rows gone, line released) and
// taken back afterwards in the reverse order, so the program may change the
// caller's data in EXITINFO.BBS.
#include "supervise/external.h"
#include "supervise/file_failures.h"

#include "input/keys.h"
#include "platform/console/console.h"
#include "platform/dos/dos_files.h"
#include "platform/line/fossil_driver.h"
#include "platform/dos/process.h"
#include "platform/base/run_error.h"
#include "serial/fossil.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "session/user_on.h"
#include "supervise/command_codes.h"
#include "supervise/status_line.h"
#include "supervise/time_account.h"

namespace doorkit::internal {

namespace {

// Words of the command line: runs of blanks separate them.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

void ChangeDirectory(const std::string& dir) {
  if (int error = DosChDir(dir)) RunError(error);
}

}  // namespace

// The line is split before anything is expanded, and each word expands on
// its own: a name with blanks stays one argument, and nothing is ever read
// by a shell. "*C" names one program file, blanks included.
ExpandedCommand ExpandCommandLine(const std::string& commandLine) {
  CommandOptions options;
  ExpandedCommand command;
  bool programSeen = false;
  for (const std::string& word : SplitWords(commandLine)) {
    if (OnlyOptionCodes(word)) {
      ExpandCodes(word, false, options);
      continue;
    }
    if (!programSeen) {
      command.Program = ExpandCodes(word, true, options);
      programSeen = true;
    } else {
      command.Args.push_back(ExpandCodes(word, false, options));
    }
  }
  command.KeepPort = options.KeepPort;
  command.KeepChat = options.KeepChat;
  return command;
}

void RunExternal(const std::string& commandLine) {
  const ExpandedCommand command = ExpandCommandLine(commandLine);

  const bool wasFrozen = Timing.TimeFrozen;
  Timing.TimeFrozen = true;
  // The program reads the record as the BBS would: one that cannot be
  // written ends the call, as nothing it does could be handed back.
  // Another host's session has no such record.
  if (Session.HostState != HostDropFile) {
    if (const FileOutcome exitInfo = WriteExitInfo(); exitInfo.Failed()) {
      SayWriteBackFailure("EXITINFO.BBS not written back", exitInfo);
      Halt(exitInfo.DosError);
    }
  }
  ShowStatusPage(NoStatusPage);
  const std::string returnDir = DosGetCwd();
  ChangeDirectory(Session.StartDir);
  UpdateUserOn();
  // The door's memory needs no shrinking here: the program gets its own
  // process.

  // The line belongs to the program while it runs. A descriptor line is
  // inherited under its own number (with "*H" too); a serial device is
  // closed by the release so that the program can open it.
  std::vector<int> keepOpen;
  if (Fossil.Port != NoFossilPort) {
    const int fd = TheFossilDriver().LineDescriptor(Fossil.Port);
    if (fd >= 0) keepOpen.push_back(fd);
  }
  if (command.KeepPort) {
    // The program writes to the line itself: what the door has sent so far
    // goes out first. Releasing the line drains it too.
    if (Fossil.Port != NoFossilPort) TheFossilDriver().Flush(Fossil.Port);
  } else {
    DoneFossil();
  }
  if (!command.Program.empty()) {
    ConsoleSuspend();
    RunProgram(command.Program, command.Args, keepOpen);  // a missing program or its exit code changes nothing
    ConsoleResume();
  }
  StartFossil();

  // The program's run time is neither charged nor idle time.
  UpdateTicks();
  Keys.IdleTicks = 0;
  Keys.IdleMark = 0;
  ChangeDirectory(returnDir);
  ReadExitInfo();
  if (!command.KeepChat) SetByte(ExitImage(), Xi::WantsChat, 0);
  RedrawStatusPage();
  Timing.TimeFrozen = wasFrozen;
  UpdateUserOn();
}

}  // namespace doorkit::internal
