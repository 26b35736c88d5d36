#pragma once
// The sysop's commands on the local keyboard. Each runs nested inside a key
// poll, with further sysop keys held off.
#include <cstdint>
#include <functional>
#include <string>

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

// The texts shown before and after the DOS shell, from the language file.
extern std::string ShellStartText;
extern std::string ShellEndText;

// The 51 characters of line noise, drawn with draw (0 to 254 each time).
std::string LineNoiseText(const std::function<uint8_t()>& draw);
