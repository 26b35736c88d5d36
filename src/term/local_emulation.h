#pragma once
// The local halves of AVATAR and ANSI: AvatarFilter carries out AVATAR
// commands on the local screen and passes them to the caller whole;
// LocalWrite shows every character that reaches the local screen and
// interprets ANSI sequences. Both act on the cell screen; neither touches a
// descriptor.
#include <array>
#include <cstdint>
#include <string>

struct EmulationState {
  std::string AvatarBuffer;  // at most 255 characters
  bool InSequence = false;
  uint8_t ParamIndex = 0;
  std::array<uint8_t, 100> Params{};
  uint8_t SavedX = 0, SavedY = 0;
};
extern EmulationState Emulation;

std::string AvatarFilter(uint8_t c);
void LocalWrite(uint8_t c);
