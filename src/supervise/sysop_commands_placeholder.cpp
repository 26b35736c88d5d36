// Stands in until the real file is written; delete it then.
#include "supervise/sysop_commands.h"

// Each command returns at once and leaves the session untouched. placeholders.cpp defines the same
// functions, so a program can link only one of the two files.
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
// Supplies the number where a command takes none.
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
