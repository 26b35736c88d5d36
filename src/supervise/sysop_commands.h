#pragma once
// The sysop's commands on the local keyboard. Each runs nested inside a key
// poll, with further sysop keys held off.
#include <cstdint>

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
void RunMacro(uint8_t n);
// Entries for the sysop key table: RunMacro with 1 to 10.
void RunMacro1();
void RunMacro2();
void RunMacro3();
void RunMacro4();
void RunMacro5();
void RunMacro6();
void RunMacro7();
void RunMacro8();
void RunMacro9();
void RunMacro10();
