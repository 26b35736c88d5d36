#pragma once
// The door's spine: the kit's start-up, the opening of the session, and the
// exit procedure that turns every end into a clean return to the BBS.
#include <functional>
#include <string>

void DoorUnitInit();
void DoorStartup();
// Runs on every end of the program, exactly once (main calls it).
void DoorExitProc();
// Runs the program's body and passes its end, whichever it is (a return,
// Halt, a run-time error), through the exit procedure once; the exit code.
int RunDoorProgram(const std::function<void()>& body);
void DetectHost();
bool FindHostFile(const std::string& fileName, const std::string& envName);

// The texts shown before and after the DOS shell.
extern std::string ShellStartText;
extern std::string ShellEndText;

// Puts every record of the kit back to its start-up value.
void ResetKit();
