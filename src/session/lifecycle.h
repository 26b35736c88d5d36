#pragma once
// The door's spine: the kit's start-up, the opening of the session, and the
// exit procedure that turns every end into a clean return to the BBS.
#include <string>

void DoorUnitInit();
void DoorStartup();
// Runs on every end of the program, exactly once (main calls it).
void DoorExitProc();
void DetectHost();
bool FindHostFile(const std::string& fileName, const std::string& envName);

// The texts shown before and after the DOS shell.
extern std::string ShellStartText;
extern std::string ShellEndText;

// Puts every record of the kit back to its start-up value.
void ResetKit();
