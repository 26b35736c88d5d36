#include "supervise/time_refresh.h"

#include "platform/pc/screen.h"
#include "session/host_config.h"
#include "platform/base/reset_registry.h"
#include "platform/time/clock.h"
#include "session/session.h"
#include "util/strings.h"

namespace doorkit::internal {

StatusTimeShownState StatusTimeShown;
[[maybe_unused]] const bool StatusTimeShownResets = RegisterReset([] { StatusTimeShown = {}; });

namespace {

constexpr uint8_t BottomRow = 24, UpperRow = 23;  // counted from 0
constexpr uint8_t TimeLeftCol = 22, WantsChatCol = 56, ClockCol = 67;
constexpr uint8_t Blink = 128;

void RefreshTimeLeft() {
  const uint16_t left = GetWord(ExitImage(), Xi::TimeLeft);
  const uint8_t wantsChat = GetByte(ExitImage(), Xi::WantsChat);
  if (left == StatusTimeShown.TimeLeft && wantsChat == StatusTimeShown.WantsChat) return;
  Crt.LocalAttr = StatusColours();
  ScreenPut(TimeLeftCol, BottomRow, PadRight(IntToStr(left) + " mins ", 10));
  Crt.LocalAttr = static_cast<uint8_t>(HighlightColours() + Blink);
  if (wantsChat) ScreenPut(WantsChatCol, BottomRow, "[WANTS CHAT]");
  StatusTimeShown.TimeLeft = left;
  StatusTimeShown.WantsChat = wantsChat;
}

void RefreshClock(uint32_t now) {
  // A counter below the last refresh means midnight has passed.
  if (now >= StatusTimeShown.ClockTick && now - StatusTimeShown.ClockTick <= TicksPerMinute) return;
  StatusTimeShown.ClockTick = now;
  Crt.LocalAttr = StatusColours();
  ScreenPut(ClockCol, UpperRow, "[Time:" + NowTimeStr(false, false) + "]");
}

// Out of line: the time check runs before every character while hot keys
// are in force, and only pages 1 and 4 show the time.
[[gnu::noinline]] void RefreshPage(uint8_t page, uint32_t now) {
  const uint8_t savedAttr = Crt.LocalAttr;
  if (page == 1)
    RefreshTimeLeft();
  else
    RefreshClock(now);
  Crt.LocalAttr = savedAttr;
}

}  // namespace

void RefreshStatusTime(uint32_t now) {
  const uint8_t page = StatusPage();
  if (page == 1 || page == 4) RefreshPage(page, now);
}

}  // namespace doorkit::internal
