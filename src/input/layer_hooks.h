#pragma once
// What the lower layers (the keys, the output) call in the layers above
// them: charge the time and watch the carrier on every key poll, run a
// sysop command, show a status page, end an idle call, run a program or
// pause as a display file asks. They call through these without knowing those
// layers. The supervision fills them all in (HookSupervision) as the kit
// starts, before any key is polled, and no reset clears them: they are
// wiring, not state. An empty hook does nothing.
#include <cstdint>
#include <string>

struct SysopKeyBinding;

struct LayerHooks {
  void (*CheckTime)() = nullptr;
  void (*RunSysopKey)(const SysopKeyBinding& binding) = nullptr;
  // Page 1-10 drawn, even when it is already on show.
  void (*RedrawStatusPage)(uint8_t page) = nullptr;
  // Never returns: it ends the door.
  void (*DisconnectIdleCaller)() = nullptr;
  void (*RunProgram)(const std::string& commandLine) = nullptr;
  // A display file's pause: the time and the sysop's keys go on meanwhile.
  void (*Delay)(uint16_t ms) = nullptr;
};
extern constinit LayerHooks Hooks;
