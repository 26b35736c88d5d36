// The sysop's keys: which command each one runs, and how a command runs
// inside the key poll that found its key.
#include "input/keys.h"
#include "supervise/sysop_commands.h"
#include "texts/display_file.h"

namespace {

struct SysopKeyEntry {
  uint8_t Scan;
  SysopKeyBinding Binding;
};

constexpr SysopKeyEntry SysopKeyTable[] = {
    {16, {Plain<QuitToBBS>}},        // Alt-Q
    {24, {Plain<PagingOptions>}},    // Alt-O
    {31, {Plain<ChangeSecurity>}},   // Alt-S
    {34, {Plain<LineNoise>}},        // Alt-G
    {35, {Plain<HangUp>}},           // Alt-H
    {36, {Plain<ShellToDos>}},       // Alt-J
    {38, {Plain<LockOut>}},          // Alt-L
    {49, {Plain<ToggleSysopNext>}},  // Alt-N
    {72, {Plain<TimeUp>}},           // Up arrow
    {80, {Plain<TimeDown>}},         // Down arrow
    {104, {RunMacro, 1}},            // Alt-F1 to Alt-F10
    {105, {RunMacro, 2}},
    {106, {RunMacro, 3}},
    {107, {RunMacro, 4}},
    {108, {RunMacro, 5}},
    {109, {RunMacro, 6}},
    {110, {RunMacro, 7}},
    {111, {RunMacro, 8}},
    {112, {RunMacro, 9}},
    {113, {RunMacro, 10}},
};

}  // namespace

// A sysop command runs nested inside the key poll. A second one must not
// start inside it, and its own display-file output must not be cut short by
// the hot keys of the display it interrupted.
void RunSysopKey(const SysopKeyBinding& binding) {
  Keys.SysopKeysEnabled = false;
  const std::string savedHotKeys = Display.HotKeys;
  Display.HotKeys.clear();
  binding.Run(binding.Argument);
  Display.HotKeys = savedHotKeys;
  Keys.SysopKeysEnabled = true;
}

void InstallSysopKeys() {
  Keys.SysopKeys.fill({});
  for (const SysopKeyEntry& e : SysopKeyTable) Keys.SysopKeys[e.Scan] = e.Binding;
  Keys.SysopKeysEnabled = true;
}
