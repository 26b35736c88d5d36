#include "supervise/time_refresh.h"

#include "platform/pc/screen.h"
#include "session/host_config.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "util/strings.h"

namespace {

constexpr uint8_t BottomRow = 24, UpperRow = 23;  // counted from 0
constexpr uint8_t TimeLeftCol = 22, WantsChatCol = 56, ClockCol = 67;
constexpr uint8_t Blink = 128;

void RefreshTimeLeft() {
  const uint16_t left = GetWord(ExitImage(), Xi::TimeLeft);
  const uint8_t wantsChat = GetByte(ExitImage(), Xi::WantsChat);
  if (left == Timing.ShownTimeLeft && wantsChat == Timing.ShownWantsChat) return;
  Crt.LocalAttr = StatusColours();
  ScreenPut(TimeLeftCol, BottomRow, PadRight(IntToStr(left) + " mins ", 10));
  Crt.LocalAttr = static_cast<uint8_t>(HighlightColours() + Blink);
  if (wantsChat) ScreenPut(WantsChatCol, BottomRow, "[WANTS CHAT]");
  Timing.ShownTimeLeft = left;
  Timing.ShownWantsChat = wantsChat;
}

void RefreshClock() {
  const uint32_t now = static_cast<uint32_t>(Timing.LastTick);
  // A counter below the last refresh means midnight has passed.
  if (now >= Timing.ClockRefreshTick && now - Timing.ClockRefreshTick <= TicksPerMinute) return;
  Timing.ClockRefreshTick = now;
  Crt.LocalAttr = StatusColours();
  ScreenPut(ClockCol, UpperRow, "[Time:" + NowTimeStr(false, false) + "]");
}

// Out of line: the time check runs before every character while hot keys
// are in force, and only pages 1 and 4 show the time.
[[gnu::noinline]] void RefreshPage(uint8_t page) {
  const uint8_t savedAttr = Crt.LocalAttr;
  if (page == 1)
    RefreshTimeLeft();
  else
    RefreshClock();
  Crt.LocalAttr = savedAttr;
}

}  // namespace

void RefreshStatusTime() {
  const uint8_t page = StatusPage();
  if (page == 1 || page == 4) RefreshPage(page);
}
