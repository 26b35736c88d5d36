#include "serial/fossil.h"
#include "session/session.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

struct AttrCase {
  uint8_t From, To;
  const char* Expected;
};

TEST(AnsiAttrSequence, SendsTheShortestDifference) {
  const AttrCase cases[] = {
      {0x07, 0x0E, "\033[1;33m"},  // bold on and a new foreground
      {0x0E, 0x07, "\033[0m"},     // bold off needs a reset; 7 on 0 is its value
      {0x07, 0x1F, "\033[1;44m"},
      {0x1F, 0x17, "\033[0;44m"},  // the reset drops the background: given again
      {0x8F, 0x0F, "\033[0;1m"},   // blink off: reset, bold again
      {0x07, 0x87, "\033[5m"},
      {0x07, 0x70, "\033[30;47m"},
      {0x70, 0x07, "\033[37;40m"},  // no bold or blink went off: no reset
      {0x07, 0x01, "\033[34m"},     // PC blue is ANSI 4
      {0x07, 0x04, "\033[31m"},     // PC red is ANSI 1
      {0x0E, 0x8E, "\033[5m"},
      {0x8E, 0x1C, "\033[0;1;31;44m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnsiAttrSequence(c.From, c.To), c.Expected) << std::hex << int(c.From) << " -> " << int(c.To);
  EXPECT_EQ(AnsiAttrSequence(0x1E, 0x1E), "");
}

TEST(AvatarAttrSequence, UsesBlinkOnAloneWhenOnlyBlinkWasAdded) {
  EXPECT_EQ(AvatarAttrSequence(0x0E, 0x8E), B({0x16, 0x02}));
  EXPECT_EQ(AvatarAttrSequence(0x07, 0x8E), B({0x16, 0x01, 0x0E, 0x16, 0x02}));
  EXPECT_EQ(AvatarAttrSequence(0x8E, 0x0E), B({0x16, 0x01, 0x0E}));
  EXPECT_EQ(AvatarAttrSequence(0x07, 0x1E), B({0x16, 0x01, 0x1E}));
  EXPECT_EQ(AvatarAttrSequence(0x1E, 0x1E), "");
}

class DoorColours : public KitTest {};

TEST_F(DoorColours, AnsiCallerGetsDifferencesAndRemoteAttrFollows) {
  StartRemoteSession(true, false);
  DoorTextColor(14);
  EXPECT_EQ(line.TakeSent(), "\033[1;33m");
  EXPECT_EQ(Crt.LocalAttr, 0x0E);
  EXPECT_EQ(Term.RemoteAttr, 0x0E);
  DoorTextColor(7);
  EXPECT_EQ(line.TakeSent(), "\033[0m");
  DoorTextColor(7);  // already in force
  EXPECT_EQ(line.TakeSent(), "");
  DoorTextBackground(1);
  EXPECT_EQ(line.TakeSent(), "\033[44m");
  DoorHighVideo();
  EXPECT_EQ(line.TakeSent(), "\033[1m");
  DoorLowVideo();
  EXPECT_EQ(line.TakeSent(), "\033[0;44m");
  EXPECT_EQ(Crt.LocalAttr, 0x17);
}

TEST_F(DoorColours, TextColorAbove15Blinks) {
  StartRemoteSession(true, false);
  DoorTextColor(0x1C);  // 28: light red, blinking
  EXPECT_EQ(Crt.LocalAttr, 0x8C);
  EXPECT_EQ(line.TakeSent(), "\033[1;5;31m");
  DoorTextBackground(0x0A);  // only the low three bits count
  EXPECT_EQ(Crt.LocalAttr, 0xAC);
}

TEST_F(DoorColours, AvatarCallerEndsInsertMode) {
  StartRemoteSession(true, true);
  Term.InsertMode = true;
  DoorTextColor(0x1E);
  EXPECT_EQ(line.TakeSent(), B({0x16, 0x01, 0x0E, 0x16, 0x02}));
  EXPECT_FALSE(Term.InsertMode);
}

TEST_F(DoorColours, PlainCallerAndInactiveDoorChangeOnlyTheLocalColour) {
  StartRemoteSession(false, false);
  DoorTextColor(14);
  EXPECT_EQ(Crt.LocalAttr, 0x0E);
  EXPECT_EQ(Term.RemoteAttr, 0x07);
  SendAttr();  // even called directly it leaves RemoteAttr for a plain caller
  EXPECT_EQ(Term.RemoteAttr, 0x07);
  Session.DoorActive = false;
  Session.AnsiMode = true;
  DoorTextColor(12);
  EXPECT_EQ(Crt.LocalAttr, 0x0C);
  EXPECT_EQ(line.TakeSent(), "");
}

}  // namespace
