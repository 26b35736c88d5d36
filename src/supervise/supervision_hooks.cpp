#include "supervise/supervision_hooks.h"

#include "input/layer_hooks.h"
#include "supervise/external.h"
#include "supervise/inactivity.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"

void HookSupervision() {
  Hooks.CheckTime = CheckTime;
  Hooks.RunSysopKey = RunSysopKey;
  Hooks.RedrawStatusPage = [](uint8_t page) { RedrawStatusPage(page); };
  Hooks.DisconnectIdleCaller = DisconnectIdleCaller;
  Hooks.RunProgram = RunExternal;
  Hooks.Delay = DoorDelay;
}
