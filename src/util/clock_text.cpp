// The DOS clock as text.
#include "platform/time/clock.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {
// The remainder keeps the field at two digits, and the padding turns 5 into "05" and 0 into "00".
Text TwoDigits(unsigned v) { return PadLeftCh(IntToStr(static_cast<int32_t>(v % 100)), 2, '0'); }
}  // namespace

Text TodayStr() {
  const DosDateTime now = DosNow();
  return TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + "-" + TwoDigits(now.Year % 100);
}

Text NowTimeStr(bool withSeconds, bool withHundredths) {
  // One reading serves all the fields, so they cannot come from two different moments.
  const DosDateTime now = DosNow();
  Text t = TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute);
  if (withSeconds) t += ":" + TwoDigits(now.Second);
  if (withHundredths) t += "." + TwoDigits(now.Hundredths);
  return t;
}

}  // namespace doorkit::internal
