#pragma once
// The terminal side of the door: what the caller's terminal is known to
// show, and the operations that act on both screens (a local effect and a
// sequence sent in the caller's terminal language).
#include <array>
#include <cstdint>
#include <string>

#include "platform/text_device.h"

constexpr std::array<uint8_t, 8> ColourMap = {0, 4, 2, 6, 1, 5, 3, 7};

struct TerminalState {
  uint8_t RemoteAttr = 7;
  bool ClearAlways = true;
  bool InsertMode = false;  // the local mirror of AVATAR insert mode
  TextDevice SavedInput;
  TextDevice SavedOutput;  // the local screen device
};
extern TerminalState Term;

// Output device.
void InstallDoorDevice();
int DoorOpen(TextDevice& dev);
int DoorInOut(TextDevice& dev);
void DoorWrite(TextDevice& dev);
void DoorReadLine(TextDevice& dev);
// Writes to the local screen only, through the saved local device.
template <class... Args>
void LocalOnlyWriteLn(const Args&... args) {
  WriteLnTo(Term.SavedOutput, args...);
}

// Terminal sequences.
void DoorTextColor(uint8_t c);
void DoorTextBackground(uint8_t c);
void DoorHighVideo();
void DoorLowVideo();
void SendAttr();
void DoorGotoXY(uint8_t x, uint8_t y);
void DoorClrScr();
void DoorClrEol();
void ShowNodeMessages();
