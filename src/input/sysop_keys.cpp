/*
 * Binds sysop commands to scan codes in the shared key state, where the local keyboard poll looks
 * a key up by its code and runs the command instead of buffering the key.
 */
#include "input/keys.h"
#include "supervise/sysop_commands.h"

namespace {

struct SysopKeyEntry {
  uint8_t Scan;
  SysopCommand Command;
};

// Each code indexes Keys.SysopKeys unchecked, so it must stay below that array's 151 slots; the
// highest here is 113.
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

void InstallSysopKeys() {
  Keys.SysopKeys.fill(nullptr);
  // A code listed twice would keep its later command.
  for (const SysopKeyEntry& e : SysopKeyTable) Keys.SysopKeys[e.Scan] = e.Command;
  Keys.SysopKeysEnabled = true;
}
