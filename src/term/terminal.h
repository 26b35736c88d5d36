#pragma once
// The terminal side of the door: what the caller's terminal is known to
// show, and the operations that act on both screens (a local effect and a
// sequence sent in the caller's terminal language).
#include <array>
#include <cstdint>
#include <string>

#include "platform/pc/text_device.h"

namespace doorkit::internal {

// An open local screen device, as the runtime sets one up.
TextDevice LocalScreenDevice(TextDevice::Mode mode);

constexpr std::array<uint8_t, 8> ColourMap = {0, 4, 2, 6, 1, 5, 3, 7};

struct TerminalState {
  uint8_t RemoteAttr = 7;
  bool ClearAlways = true;
  bool InsertMode = false;  // the local mirror of AVATAR insert mode
  // The devices standard input and output were before the door device
  // took their place; until then both are the local screen.
  TextDevice SavedInput = LocalScreenDevice(TextDevice::Mode::Input);
  TextDevice SavedOutput = LocalScreenDevice(TextDevice::Mode::Output);  // the local screen device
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
// The same move, sent even when the local cursor already stands there and
// in a form that does not count from where the caller's cursor is thought
// to be: after text the door did not place, the two cursors may disagree.
// A plain caller has no cursor commands and cannot be taken back up.
void DoorPlaceCursor(uint8_t x, uint8_t y);
void DoorClrScr();
void DoorClrEol();
void ShowNodeMessages();

// What the caller's terminal is sent to go from one attribute to another
// (empty when they are equal), and the shortest ANSI form of a cursor move
// from (cx, cy) to (x, y); pure, so the choices can be checked as tables.
std::string AnsiAttrSequence(uint8_t remote, uint8_t local);
std::string AvatarAttrSequence(uint8_t remote, uint8_t local);
std::string AnsiMoveSequence(int cx, int cy, int x, int y);
// The column a line beginning with the centring code starts at.
uint8_t CentringColumn(const std::string& line);

}  // namespace doorkit::internal
