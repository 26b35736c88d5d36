// The kit's own start-up, before the main program's first statement.
#include "input/keys.h"
#include "platform/dos_files.h"
#include "platform/process.h"
#include "session/lifecycle.h"
#include "session/session.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "util/strings.h"

namespace {

struct SysopKeyEntry {
  uint8_t ScanCode;
  SysopCommand Command;
};

constexpr SysopKeyEntry SysopKeyTable[] = {
    {16, QuitToBBS},        // Alt-Q
    {24, PagingOptions},    // Alt-O
    {31, ChangeSecurity},   // Alt-S
    {34, LineNoise},        // Alt-G
    {35, HangUp},           // Alt-H
    {36, ShellToDos},       // Alt-J
    {38, LockOut},          // Alt-L
    {49, ToggleSysopNext},  // Alt-N
    {72, TimeUp},           // Up arrow
    {80, TimeDown},         // Down arrow
    {104, RunMacro1},       // Alt-F1 to Alt-F10
    {105, RunMacro2},
    {106, RunMacro3},
    {107, RunMacro4},
    {108, RunMacro5},
    {109, RunMacro6},
    {110, RunMacro7},
    {111, RunMacro8},
    {112, RunMacro9},
    {113, RunMacro10},
};

}  // namespace

void DoorUnitInit() {
  // main runs DoorExitProc on every end, so there is nothing to install.
  const size_t cut = ProgramPath.find_last_of("/\\");
  Session.ProgramDir = cut == std::string::npos ? "" : ProgramPath.substr(0, cut + 1);
  // Linux directories may be longer than the 80 characters DOS allowed;
  // they are kept whole.
  Session.StartDir = DosGetCwd();
  Session.WorkDir = AddBackslash(Session.StartDir);
  Keys.SysopKeys.fill(nullptr);
  Keys.SysopKeysEnabled = true;
  for (const SysopKeyEntry& entry : SysopKeyTable) Keys.SysopKeys[entry.ScanCode] = entry.Command;
  Session.ComPort = 0;
  Timing.TimeFrozen = false;
  Session.NodeNumber = 1;
}
