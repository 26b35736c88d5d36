// The wall door, built against the installed kit, played through the test
// kit alone: a DOOR32.SYS caller writes a line on the wall, the next one
// reads it.
#include <doorkit/testing.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace dt = doorkit::testing;

// Each test waits for this text before it types or hangs up, so its input meets a door that is
// already at the question. The 20 seconds given to that first wait also have to cover the door's
// start.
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
  // A wall line is stored as handle, tab, text and CR LF, and shown on the screen as "handle:
  // text". Zoe's line goes in behind Mallory's, which has to survive byte for byte.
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

// Two nodes of a DOOR32.SYS host, each with a node directory of its own,
// share the wall the sysop keeps in the directory -DATA names.
TEST(WallThroughTestKit, TwoNodesShareTheWallInTheDataDirectory) {
  const std::filesystem::path shared =
      std::filesystem::path(::testing::TempDir()) / ("wall-data-" + std::to_string(getpid()));
  // The process id keeps runs going on at the same time apart, but ids come round again. A wall
  // left behind by an earlier run would break the exact comparison at the end, so it goes first.
  std::filesystem::remove_all(shared);
  std::filesystem::create_directories(shared);
  auto onNode = [&shared](int node, const std::string& handle) {
    dt::DoorSetup setup = WallSetup(handle);
    setup.Caller.Node = node;
    setup.Args = {"-D", "DOOR32.SYS", "-DATA", shared.string()};
    return setup;
  };
  {
    // The block ends the first door before the second one starts, so Mallory's door can only learn
    // of Zoe's line from the file.
    dt::DoorUnderTest first(onNode(1, "Zoe"));
    first.Start();
    ASSERT_TRUE(first.WaitForText(Ask, 20s)) << first.ScreenText();
    first.Type("Hello from node one");
    first.Press(dt::Key::Enter);
    EXPECT_EQ(first.WaitForExit(), 0) << first.Stderr();
    EXPECT_EQ(first.ReadNodeFile("WALL.TXT"), "") << "the wall is not the node's";
  }
  dt::DoorUnderTest second(onNode(2, "Mallory"));
  second.Start();
  ASSERT_TRUE(second.WaitForText(Ask, 20s)) << second.ScreenText();
  EXPECT_TRUE(second.WaitForText("Zoe: Hello from node one")) << second.ScreenText();
  // Enter with nothing typed leaves the wall alone, so the file read below must hold Zoe's line
  // and nothing from Mallory.
  second.Press(dt::Key::Enter);
  EXPECT_EQ(second.WaitForExit(), 0) << second.Stderr();
  std::ifstream in(shared / "WALL.TXT", std::ios::binary);
  std::stringstream wall;
  wall << in.rdbuf();
  EXPECT_EQ(wall.str(), "Zoe\tHello from node one\r\n");
  std::filesystem::remove_all(shared);
}

}  // namespace
