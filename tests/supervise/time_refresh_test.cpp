// The time fields of status pages 1 and 4, drawn straight into the status
// rows between full redraws. The cells need ScreenPut.
#include "input/key_fixture.h"
#include "platform/pc/screen.h"
#include "session/host_config.h"

namespace {

class StatusTime : public KeyTest {
 protected:
  void Start(uint8_t page) {
    OpenSession({.local = true, .timeLeft = 42, .localAttr = 0x07});
    Host.HostConfig[Cfg::StatusFg] = 14;
    Host.HostConfig[Cfg::StatusBg] = 1;
    Host.HostConfig[Cfg::HighlightFg] = 15;
    Host.HostConfig[Cfg::HighlightBg] = 4;
    SetStatusPage(page);
    CheckTime();
  }
  static std::string At(int col, int row, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(ScreenCell(col + static_cast<int>(i), row).Ch);
    return s;
  }
};

TEST_F(StatusTime, PageOneShowsTimeLeftAndWantsChat) {
  Start(1);
  EXPECT_EQ(At(22, 24, 10), "42 mins   ");
  EXPECT_EQ(ScreenCell(22, 24).Attr, 14 + 16 * 1);
  EXPECT_EQ(Crt.LocalAttr, 0x07);
  SetByte(ExitImage(), Xi::WantsChat, 1);
  CheckTime();
  EXPECT_EQ(At(56, 24, 12), "[WANTS CHAT]");
  EXPECT_EQ(ScreenCell(56, 24).Attr, (15 + 16 * 4 + 128) & 0xFF);
  EXPECT_EQ(Crt.LocalAttr, 0x07);
}

TEST_F(StatusTime, PageOneRedrawsOnlyWhenSomethingChanged) {
  Start(1);
  ScreenCell(22, 24).Ch = 'Z';
  CheckTime();
  EXPECT_EQ(ScreenCell(22, 24).Ch, 'Z');
  AdjustTime(1);  // within the same poll
  EXPECT_EQ(At(22, 24, 10), "43 mins   ");
}

TEST_F(StatusTime, OtherPagesAreLeftAlone) {
  Start(2);
  EXPECT_EQ(At(22, 24, 10), std::string(10, ' '));
  EXPECT_EQ(At(67, 23, 12), std::string(12, ' '));
}

TEST_F(StatusTime, PageFourClockOnceAMinuteAndAtOnceAfterMidnight) {
  clock.Set(1996, 3, 5, 23, 58, 0);
  Start(4);
  Timing.TimeFrozen = true;  // no charged minute, so no full redraw of the page
  EXPECT_EQ(At(67, 23, 12), "[Time:23:58]");
  EXPECT_EQ(ScreenCell(67, 23).Attr, 14 + 16 * 1);
  EXPECT_EQ(Crt.LocalAttr, 0x07);
  ScreenCell(67, 23).Ch = 'Z';
  clock.AdvanceTicks(1092);
  CheckTime();
  EXPECT_EQ(ScreenCell(67, 23).Ch, 'Z');
  clock.AdvanceTicks(1);
  CheckTime();
  EXPECT_EQ(At(67, 23, 12), "[Time:23:59]");
  clock.Advance(70000);  // past midnight, well within a minute of ticks
  CheckTime();
  EXPECT_EQ(At(67, 23, 12), "[Time:00:00]");
}

}  // namespace
