// Placeholders until the terminal files are written.
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "term/screen_save.h"
#include "term/terminal.h"
#include "platform/screen.h"

TerminalState Term;
EmulationState Emulation;
ControlCodeState Codes;
void InstallDoorDevice() {}
int DoorOpen(TextDevice&) { return 0; }
int DoorInOut(TextDevice&) { return 0; }
void DoorWrite(TextDevice&) {}
void DoorReadLine(TextDevice&) {}
void DoorTextColor(uint8_t) {}
void DoorTextBackground(uint8_t) {}
void DoorHighVideo() {}
void DoorLowVideo() {}
// Term.RemoteAttr stays as it was, so it does not follow changes of Crt.LocalAttr.
void SendAttr() {}
void DoorGotoXY(uint8_t, uint8_t) {}
void DoorClrScr() {}
void DoorClrEol() {}
void ShowNodeMessages() {}
// Each byte comes back unchanged as a string of one, with no command collected in Emulation.
std::string AvatarFilter(uint8_t c) { return std::string(1, static_cast<char>(c)); }
void LocalWrite(uint8_t c) { CrtWrite(c); }
std::string ExpandChar(uint8_t c) { return std::string(1, static_cast<char>(c)); }
// Writes the characters singly in every mode; a count of 0 writes nothing.
void RepeatChar(uint8_t c, uint8_t n) { for (int i = 0; i < n; ++i) Write(static_cast<char>(c)); }
void SaveScreen(ScreenBlock&, uint8_t, uint8_t, uint8_t, uint8_t) {}
// Draws nothing but still empties the block, so it is null afterwards.
void RestoreScreen(ScreenBlock& b) { b.reset(); }
