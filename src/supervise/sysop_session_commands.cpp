// The sysop's commands on the caller's time and the sysop-next flag.
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"

namespace doorkit::internal {

void ToggleSysopNext() {
  SetByte(ExitImage(), Xi::SysopNext, GetByte(ExitImage(), Xi::SysopNext) ? 0 : 1);
  RedrawStatusPage(1);  // page 1 shows the flag as "[SN]"
}

void TimeUp() {
  AdjustTime(1);
  ShowStatusPage(1);
}

// A whole minute is charged at once through the ordinary path, warnings and
// the end of the call included; the part of a minute gathered is dropped.
void TimeDown() {
  Timing.ChargeTicks = TicksPerMinute;
  ShowStatusPage(1);
  CheckTime();
}

}  // namespace doorkit::internal
