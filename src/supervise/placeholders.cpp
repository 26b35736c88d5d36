// Placeholders until the supervision files are written.
#include "supervise/external.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"

// A real object with its default values, so code that sets or reads its fields links and keeps
// what it stored, although no function here touches it.
TimingState Timing;
void UpdateTicks() {}
void CheckTime() {}
void AdjustTime(int16_t) {}
void TimeWarning(uint16_t) {}
void DoorDelay(uint16_t) {}
void ShowStatusPage(uint8_t) {}
uint8_t CallerAge() { return 0; }
std::string StatusLine1(uint8_t) { return ""; }
std::string StatusLine2(uint8_t) { return ""; }
void ShellToDos() {}
void LineNoise() {}
void HangUp() {}
void LockOut() {}
void ToggleSysopNext() {}
void PagingOptions() {}
void QuitToBBS() {}
void ChangeSecurity() {}
void TimeUp() {}
void TimeDown() {}
void RunMacro(uint8_t) {}
// Fixes the number for a place that wants a command without arguments.
void RunMacro1() { RunMacro(1); }
void RunMacro2() { RunMacro(2); }
void RunMacro3() { RunMacro(3); }
void RunMacro4() { RunMacro(4); }
void RunMacro5() { RunMacro(5); }
void RunMacro6() { RunMacro(6); }
void RunMacro7() { RunMacro(7); }
void RunMacro8() { RunMacro(8); }
void RunMacro9() { RunMacro(9); }
void RunMacro10() { RunMacro(10); }
// The default result has an empty Program, no Args, KeepPort false and KeepChat true, the same as
// an empty command line gives in external.cpp.
ExpandedCommand ExpandCommandLine(const std::string&) { return {}; }
void RunExternal(const std::string&) {}
