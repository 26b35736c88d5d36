// The sysop's keys: which command each one runs, and how a command runs
// inside the key poll that found its key.
#include "input/keys.h"
#include "platform/pc/scan_codes.h"
#include "supervise/sysop_commands.h"
#include "texts/display_file.h"

namespace doorkit::internal {

namespace {

struct SysopKeyEntry {
  uint8_t Scan;
  SysopKeyBinding Binding;
};

constexpr SysopKeyEntry SysopKeyTable[] = {
    {Scan::AltQ, {Plain<QuitToBBS>}},
    {Scan::AltO, {Plain<PagingOptions>}},
    {Scan::AltS, {Plain<ChangeSecurity>}},
    {Scan::AltG, {Plain<LineNoise>}},
    {Scan::AltH, {Plain<HangUp>}},
    {Scan::AltJ, {Plain<ShellToDos>}},
    {Scan::AltL, {Plain<LockOut>}},
    {Scan::AltN, {Plain<ToggleSysopNext>}},
    {Scan::Up, {Plain<TimeUp>}},
    {Scan::Down, {Plain<TimeDown>}},
    {Scan::AltFunctionKey(1), {RunMacro, 1}},
    {Scan::AltFunctionKey(2), {RunMacro, 2}},
    {Scan::AltFunctionKey(3), {RunMacro, 3}},
    {Scan::AltFunctionKey(4), {RunMacro, 4}},
    {Scan::AltFunctionKey(5), {RunMacro, 5}},
    {Scan::AltFunctionKey(6), {RunMacro, 6}},
    {Scan::AltFunctionKey(7), {RunMacro, 7}},
    {Scan::AltFunctionKey(8), {RunMacro, 8}},
    {Scan::AltFunctionKey(9), {RunMacro, 9}},
    {Scan::AltFunctionKey(10), {RunMacro, 10}},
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

}  // namespace doorkit::internal
