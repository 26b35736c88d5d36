// The wall door, built against the installed kit, played through the test
// kit alone: a DOOR32.SYS caller writes a line on the wall, the next one
// reads it.
#include <doorkit/testing.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
namespace dt = doorkit::testing;

const char* const Ask = "press Enter to leave the wall as it is";

dt::DoorSetup WallSetup(const std::string& handle) {
  dt::DoorSetup setup;
  setup.Program = WALL_DOOR_PROGRAM;
  setup.Caller.Handle = handle;
  return setup;
}

TEST(WallThroughTestKit, TheCallersLineGoesOnTheWallAndTheScreenShowsWhatWasThere) {
  dt::DoorSetup setup = WallSetup("Zoe");
  setup.Files["WALL.TXT"] = "Mallory\tFirst!\r\n";
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(Ask, 20s)) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("Mallory: First!")) << door.ScreenText();
  door.Type("Hello from the test kit");
  door.Press(dt::Key::Enter);
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  EXPECT_EQ(door.ReadNodeFile("WALL.TXT"), "Mallory\tFirst!\r\nZoe\tHello from the test kit\r\n");
}

TEST(WallThroughTestKit, AHangUpAtTheQuestionAddsNothing) {
  dt::DoorUnderTest door(WallSetup("Zoe"));
  door.Start();
  ASSERT_TRUE(door.WaitForText(Ask, 20s)) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("Nobody has written on the wall yet.")) << door.ScreenText();
  door.DropCarrier();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  EXPECT_EQ(door.ReadNodeFile("WALL.TXT"), "");
}

}  // namespace
