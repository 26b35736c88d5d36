#include "platform/text_device.h"
#include "serial/fossil.h"
#include "supervise/time_account.h"
#include "texts/language.h"

namespace {
constexpr char Bell = 7;
constexpr uint16_t MinutesText = 40;   // "minutes"
constexpr uint16_t LimitText = 64;     // "Sorry, daily time limit exceeded -- call back tomorrow."
constexpr uint16_t WarningText = 65;   // "WARNING -- Time remaining:"
}  // namespace

void TimeWarning(uint16_t minutesLeft) {
  if (minutesLeft >= 1 && minutesLeft <= 3) {
    WriteLn(LangText(WarningText), ' ', minutesLeft, ' ', LangText(MinutesText), '!', Bell);
  } else if (minutesLeft == 0) {
    WriteLn(LangText(LimitText));
    // The caller is to read it before the door ends.
    WaitOutputDrained();
  }
}
