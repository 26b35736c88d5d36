// The one-liners door, built against the installed kit, played through the
// test kit alone: its lightbar menu, a line added and shown, and two nodes
// adding lines at once over real sockets to the file they share.
#include <doorkit/testing.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "shared_data_dir.h"

namespace {

using namespace std::chrono_literals;
namespace dt = doorkit::testing;

const char* const Menu = "Add a line of your own";
const char* const Asked = "characters at most";
const char* const Added = "Your line is on the wall.";
const char* const Paused = "Press any key to continue";

dt::DoorSetup OneLinersSetup(const std::string& handle, int node = 1) {
  dt::DoorSetup setup;
  setup.Program = ONELINERS_DOOR_PROGRAM;
  setup.Caller.Handle = handle;
  setup.Caller.Node = node;
  setup.TcpLine = true;
  return setup;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(OneLinersDoor, TwoNodesAddingAtOnceEachSeeTheOthersLinesAndTheFileStaysWhole) {
  SharedDataDir shared;
  dt::DoorSetup annSetup = OneLinersSetup("Ann", 1), bobSetup = OneLinersSetup("Bob", 2);
  shared.ShareWith(annSetup);
  shared.ShareWith(bobSetup);
  dt::DoorUnderTest ann(annSetup);
  dt::DoorUnderTest bob(bobSetup);
  ann.Start();
  bob.Start();
  ASSERT_TRUE(ann.WaitForText(Menu, 20s)) << ann.ScreenText();
  ASSERT_TRUE(bob.WaitForText(Menu, 20s)) << bob.ScreenText();

  constexpr int Rounds = 4;
  std::vector<std::string> expected;
  for (int round = 1; round <= Rounds; ++round) {
    // Both lines typed, then both Enters sent together: the two appends meet.
    const std::string annText = "Ann's line " + std::to_string(round) + std::string(40, 'a');
    const std::string bobText = "Bob's line " + std::to_string(round) + std::string(40, 'b');
    for (auto [door, text] : {std::pair{&ann, annText}, std::pair{&bob, bobText}}) {
      door->Type("A");
      ASSERT_TRUE(door->WaitForText(Asked)) << door->ScreenText();
      door->Type(text);
      ASSERT_TRUE(door->WaitForText(text)) << door->ScreenText();
    }
    ann.Press(dt::Key::Enter);
    bob.Press(dt::Key::Enter);
    for (dt::DoorUnderTest* door : {&ann, &bob}) {
      ASSERT_TRUE(door->WaitForText(Added)) << door->ScreenText();
      ASSERT_TRUE(door->WaitForText(Paused)) << door->ScreenText();
      door->Press(dt::Key::Enter);
    }
    expected.push_back("Ann\t" + annText + "\r");
    expected.push_back("Bob\t" + bobText + "\r");
  }

  // Each node's View shows the other's newest line.
  ann.Type("v");
  bob.Type("v");
  EXPECT_TRUE(ann.WaitForText("Bob Bob's line 4")) << ann.ScreenText();
  EXPECT_TRUE(bob.WaitForText("Ann Ann's line 4")) << bob.ScreenText();
  EXPECT_TRUE(ann.WaitForText("Ann Ann's line 4")) << ann.ScreenText();
  for (dt::DoorUnderTest* door : {&ann, &bob}) {
    ASSERT_TRUE(door->WaitForText(Paused)) << door->ScreenText();
    door->Press(dt::Key::Enter);
    door->Type("q");
  }
  EXPECT_EQ(ann.WaitForExit(), 0) << ann.Stderr();
  EXPECT_EQ(bob.WaitForExit(), 0) << bob.Stderr();

  // Every line whole, none lost, each node's own in the order it wrote them.
  std::vector<std::string> lines = LinesOf(shared.Read("ONELINER.TXT"));
  ASSERT_EQ(lines.size(), expected.size()) << shared.Read("ONELINER.TXT");
  std::vector<std::string> annsOwn, bobsOwn;
  for (const std::string& line : lines) (line.rfind("Ann\t", 0) == 0 ? annsOwn : bobsOwn).push_back(line);
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(std::is_sorted(annsOwn.begin(), annsOwn.end()));
  EXPECT_TRUE(std::is_sorted(bobsOwn.begin(), bobsOwn.end()));
}

TEST(OneLinersDoor, ViewShowsTheNewestTwelveWithTheNewestLast) {
  dt::DoorSetup setup = OneLinersSetup("Zoe");
  for (int n = 1; n <= 20; ++n) setup.Files["ONELINER.TXT"] += "Caller" + std::to_string(n) + "\tline number " + std::to_string(n) + "\r\n";
  dt::DoorUnderTest door(setup);
  door.Start();
  ASSERT_TRUE(door.WaitForText(Menu, 20s)) << door.ScreenText();
  door.Press(dt::Key::Enter);  // the bar starts on View
  ASSERT_TRUE(door.WaitForText("line number 20")) << door.ScreenText();
  const std::string screen = door.ScreenText();
  EXPECT_EQ(screen.find("line number 8\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("line number 9\n"), std::string::npos) << screen;
  EXPECT_LT(screen.find("line number 19\n"), screen.find("line number 20\n")) << screen;
  EXPECT_EQ(door.ScreenRow(19), "       Caller20 line number 20");
  door.Press(dt::Key::Enter);
  door.Press(dt::Key::Escape);
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
}

TEST(OneLinersDoor, TheBarMovesWithTheArrowsAndEnterChoosesTheItemUnderIt) {
  dt::DoorUnderTest door(OneLinersSetup("Zoe"));
  door.Start();
  ASSERT_TRUE(door.WaitForText(Menu, 20s)) << door.ScreenText();
  EXPECT_TRUE(door.WaitForText("O N E - L I N E R S")) << door.ScreenText();
  // Down, Down, Up: on Add.
  door.Press(dt::Key::Down);
  door.Press(dt::Key::Down);
  door.Press(dt::Key::Up);
  door.Press(dt::Key::Enter);
  ASSERT_TRUE(door.WaitForText(Asked)) << door.ScreenText();
  // A full 60-character line goes in whole.
  const std::string sixty = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
  door.Type(sixty + "and no more");
  ASSERT_TRUE(door.WaitForText(sixty)) << door.ScreenText();
  door.Press(dt::Key::Enter);
  ASSERT_TRUE(door.WaitForText(Added)) << door.ScreenText();
  door.Press(dt::Key::Enter);
  // Up from View goes round to Quit.
  door.Press(dt::Key::Up);
  door.Press(dt::Key::Enter);
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  EXPECT_EQ(door.ReadNodeFile("ONELINER.TXT"), "Zoe\t" + sixty + "\r\n");
}

TEST(OneLinersDoor, EscLeavesTheFieldAndThenTheDoorAddingNothing) {
  dt::DoorUnderTest door(OneLinersSetup("Zoe"));
  door.Start();
  ASSERT_TRUE(door.WaitForText(Menu, 20s)) << door.ScreenText();
  door.Press(dt::Key::End);  // Quit, but Home comes back to View first
  door.Press(dt::Key::Home);
  door.Press(dt::Key::Enter);
  ASSERT_TRUE(door.WaitForText("Nobody has left a line yet.")) << door.ScreenText();
  door.Press(dt::Key::Enter);
  door.Type("A");
  ASSERT_TRUE(door.WaitForText(Asked)) << door.ScreenText();
  door.Type("never mind");
  door.Press(dt::Key::Escape);
  door.Settle(500ms);           // a second Esc at once would read as one key with the first
  door.Press(dt::Key::Escape);  // at the menu again: no choice, the door ends
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  EXPECT_EQ(door.ReadNodeFile("ONELINER.TXT"), "");
}

TEST(OneLinersDoor, AHangUpInTheFieldEndsTheCallInOrder) {
  dt::DoorUnderTest door(OneLinersSetup("Zoe"));
  door.Start();
  ASSERT_TRUE(door.WaitForText(Menu, 20s)) << door.ScreenText();
  door.Type("a");
  ASSERT_TRUE(door.WaitForText(Asked)) << door.ScreenText();
  door.DropCarrier();
  EXPECT_EQ(door.WaitForExit(), 0) << door.Stderr();
  EXPECT_EQ(door.ReadNodeFile("ONELINER.TXT"), "");
}

}  // namespace
