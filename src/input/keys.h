#pragma once
// Keys from both sides: the sysop's keyboard and the caller's line merged
// into two buffers, the caller's cursor keys decoded, the sysop's keys
// dispatched, and the inactivity timer.
#include <array>
#include <cstdint>
#include <string>

using SysopCommand = void (*)();
using InactivityHandler = bool (*)(uint16_t idleMinutes);

constexpr size_t KeyBufferLimit = 250;

struct KeyState {
  std::string LocalBuffer;
  std::string RemoteBuffer;
  bool RemotePending = false;
  bool LastKeyLocal = false;
  std::array<SysopCommand, 151> SysopKeys{};
  bool SysopKeysEnabled = true;
  uint16_t IdleTicks = 0;
  uint16_t IdleMark = 0;
  InactivityHandler OnInactivity = nullptr;
};
extern KeyState Keys;

bool KeyReady();
char GetKey();
void FlushKeys();
char GetKeyIn(const std::string& allowed);
bool InactivityWarning(uint16_t idleMinutes);
