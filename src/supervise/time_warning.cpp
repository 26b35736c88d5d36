/*
 * Warns the caller when three minutes or fewer remain, through the door's hook if one is set,
 * otherwise with the kit's text.
 */
#include "platform/pc/text_device.h"
#include "serial/fossil.h"
#include "supervise/door_hooks.h"
#include "term/open_field.h"
#include "supervise/time_account.h"
#include "texts/language.h"

namespace doorkit::internal {

namespace {
constexpr char Bell = 7;
}  // namespace

void TimeWarning(uint16_t minutesLeft) {
  // A count that wrapped below zero, such as 65535, also stops here.
  if (minutesLeft > 3) return;
  if (DoorHooks.TimeWarning) {
    DoorHooks.TimeWarning(minutesLeft);
    // A hook's last message needs the same wait as the kit's own below.
    if (minutesLeft == 0) WaitOutputDrained();
    return;
  }
  StartKitTextLine();
  if (minutesLeft >= 1) {
    WriteLn(LangText(LangId::TimeRemaining), ' ', minutesLeft, ' ', LangText(LangId::Minutes), '!', Bell);
  } else if (minutesLeft == 0) {
    WriteLn(LangText(LangId::DailyLimitExceeded));
    // The caller is to read it before the door ends.
    WaitOutputDrained();
  }
}

}  // namespace doorkit::internal
