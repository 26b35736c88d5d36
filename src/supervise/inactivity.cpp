// The idle caller: a warning after three minutes without a key, the end of
// the call after four.
#include "supervise/inactivity.h"

#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "serial/fossil.h"
#include "texts/log.h"
#include "supervise/door_hooks.h"
#include "term/open_field.h"
#include "supervise/time_account.h"
#include "texts/language.h"

namespace doorkit::internal {

namespace {
constexpr char Bell = 7;
}  // namespace

// Matches the exact minutes, so a call that skips from 2 to 5 neither warns nor ends anything. The
// hook replaces only the warning at three; the goodbye at four is the kit's own.
bool InactivityWarning(uint16_t idleMinutes) {
  switch (idleMinutes) {
    case 3:
      if (DoorHooks.InactivityWarning) {
        DoorHooks.InactivityWarning(idleMinutes);
        return false;
      }
      StartKitTextLine();
      WriteLn(LangText(LangId::InactivityWarning), Bell);
      return false;
    case 4:
      StartKitTextLine();
      WriteLn(LangText(LangId::InactivityDisconnect), Bell);
      // The goodbye must leave before true is returned, since DisconnectIdleCaller drops DTR and
      // unsent text could be lost.
      WaitOutputDrained();
      return true;
    default:
      return false;
  }
}

void DisconnectIdleCaller() {
  // Skipped when an end is already logged.
  if (!ProgramEnd.EndLogged) WriteLog("Keyboard inactivity timeout. User disconnected.");
  ProgramEnd.EndLogged = true;
  SetDTR(false);
  Halt(0, EndReason::Inactivity);
}

}  // namespace doorkit::internal
