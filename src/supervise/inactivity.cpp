// The idle caller: a warning after three minutes without a key, the end of
// the call after four.
#include "supervise/inactivity.h"

#include "platform/run_error.h"
#include "platform/text_device.h"
#include "serial/fossil.h"
#include "texts/log.h"
#include "supervise/time_account.h"
#include "texts/language.h"

namespace {
constexpr char Bell = 7;
constexpr uint16_t WarnText = 67;        // "You are about to be disconnected for inactivity!"
constexpr uint16_t DisconnectText = 66;  // "* User Inactivity Timeout, Disconnecting *"
}  // namespace

bool InactivityWarning(uint16_t idleMinutes) {
  switch (idleMinutes) {
    case 3:
      WriteLn(LangText(WarnText), Bell);
      return false;
    case 4:
      WriteLn(LangText(DisconnectText), Bell);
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
