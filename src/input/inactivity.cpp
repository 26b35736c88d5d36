/*
 * Times a caller's silence in steps of just over a minute, warns at the third and fourth, and
 * hangs up.
 */
#include "input/key_poll.h"
#include "input/keys.h"
#include "platform/run_error.h"
#include "platform/text_device.h"
#include "serial/fossil.h"
#include "session/log.h"
#include "supervise/time_account.h"
#include "texts/language.h"

namespace {
constexpr char Bell = 7;
}  // namespace

bool InactivityStepDue(uint16_t idleTicks, uint16_t idleMark) {
  // The 16-bit cast survives a wrapped tick count: mark 65000 and ticks 600 give 1136, above 1092,
  // so a step is due.
  return static_cast<uint16_t>(idleTicks - idleMark) > TicksPerMinute;
}

bool InactivityWarning(uint16_t idleMinutes) {
  switch (idleMinutes) {
    case 3:
      WriteLn(LangText(LangId::InactivityWarning), Bell);
      return false;
    case 4:
      WriteLn(LangText(LangId::InactivityDisconnect), Bell);
      // The text must be out before true lets the poll drop the line.
      WaitOutputDrained();
      return true;
    default:
      return false;
  }
}

void DisconnectIdleCaller() {
  WriteLog("Keyboard inactivity timeout. User disconnected.");
  SetDTR(false);
  Halt(0);
}
