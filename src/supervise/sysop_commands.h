#pragma once
// The sysop's commands on the local keyboard. Each runs nested inside a key
// poll, with further sysop keys held off.
#include <cstdint>
#include <functional>
#include <string>

namespace doorkit::internal {

void ShellToDos();
void LineNoise();
void HangUp();
void LockOut();
void ToggleSysopNext();
void PagingOptions();
void QuitToBBS();
void ChangeSecurity();
void TimeUp();
void TimeDown();
// Alt-F1 to Alt-F10: the BBS's function-key macro n (1 to 10).
void RunMacro(uint8_t n);

// A command that takes no number, as a sysop key's command.
template <void (*Command)()>
void Plain(uint8_t) {
  Command();
}

struct SysopKeyBinding;
// Runs the command of a sysop key, nested inside the key poll that found it.
void RunSysopKey(const SysopKeyBinding& binding);

// Fills the sysop key table with the sysop's commands and enables them;
// the kit's start-up calls it.
void InstallSysopKeys();

// The texts shown before and after the DOS shell, from the language file.
extern std::string ShellStartText;
extern std::string ShellEndText;

// The 51 characters of line noise, drawn with draw (0 to 254 each time).
std::string LineNoiseText(const std::function<uint8_t()>& draw);

}  // namespace doorkit::internal
