#pragma once
// The time fields of status pages 1 and 4, kept current between full
// redraws of the status rows.

#include <cstdint>

namespace doorkit::internal {

// What the refresh last drew, so it draws only what changed.
struct StatusTimeShownState {
  uint16_t TimeLeft = 0xFFFF;  // page 1
  uint8_t WantsChat = 0xFF;
  uint32_t ClockTick = 0;      // the tick the page-4 clock was last drawn at
};
extern StatusTimeShownState StatusTimeShown;

// Redraws the time left and wants-chat mark on page 1 when they changed,
// and the clock on page 4 once a minute and after midnight; now is the
// tick counter at this time check.
void RefreshStatusTime(uint32_t now);

}  // namespace doorkit::internal
