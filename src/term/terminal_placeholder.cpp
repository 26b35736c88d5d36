// Stands in until the real file is written; delete it then.
#include "term/terminal.h"
#include "term/local_emulation.h"
#include "term/screen_save.h"
#include "platform/screen.h"

// Defines the shared terminal and emulation state, with door, screen and node calls whose bodies
// mostly do nothing; the two that return a status give 0, and only LocalWrite produces output,
// through CrtWrite.
TerminalState Term;
EmulationState Emulation;
void InstallDoorDevice() {}
int DoorOpen(TextDevice&) { return 0; }
int DoorInOut(TextDevice&) { return 0; }
void DoorWrite(TextDevice&) {}
void DoorReadLine(TextDevice&) {}
void DoorTextColor(uint8_t) {}
void DoorTextBackground(uint8_t) {}
void DoorHighVideo() {}
void DoorLowVideo() {}
void SendAttr() {}
void DoorGotoXY(uint8_t, uint8_t) {}
void DoorClrScr() {}
void DoorClrEol() {}
void ShowNodeMessages() {}
std::string AvatarFilter(uint8_t c) { return std::string(1, static_cast<char>(c)); }
void LocalWrite(uint8_t c) { CrtWrite(c); }
void SaveScreen(ScreenBlock&, uint8_t, uint8_t, uint8_t, uint8_t) {}
// Empties the block without drawing anything from it.
void RestoreScreen(ScreenBlock& b) { b.reset(); }
