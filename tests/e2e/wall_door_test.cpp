// The wall door, built outside this tree against the installed kit, played
// over a line: once as built through the CMake package, once as built with
// the flags of doorkit.pc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "support/ra_node.h"

namespace {
struct Build {
  const char* Name;
  const char* Program;
};
void PrintTo(const Build& b, std::ostream* os) { *os << b.Name; }

const char* const Ask = "or press Enter to leave the wall as it is:";

// The wall as the BBS's nodes left it: `count` entries, "Caller 01: line 01"
// and so on.
std::string WallOf(int count) {
  std::string wall;
  for (int n = 1; n <= count; ++n) {
    const std::string two = (n < 10 ? "0" : "") + std::to_string(n);
    wall += "Caller " + two + "\tline " + two + "\r\n";
  }
  return wall;
}

struct Call {
  DoorRun Run;
  bool Asked = false;
};

// One call: the door started, the question awaited, the caller's keys sent
// (or the line hung up when there are none), and the end awaited.
Call PlayWall(const RaNode& node, const std::string& typed) {
  Call call;
  auto door = node.Door();
  door->Start();
  call.Asked = door->WaitFor(Ask, std::chrono::seconds(20));
  if (call.Asked && typed.empty()) door->HangUp();
  if (call.Asked && !typed.empty()) door->Send(typed);
  call.Run = door->Wait(std::chrono::seconds(30));
  return call;
}

class WallDoor : public ::testing::TestWithParam<Build> {
 protected:
  const char* Program() const { return GetParam().Program; }
};
}  // namespace

TEST_P(WallDoor, ShowsTheNewestTenAddsTheCallersLineAndTheNextCallShowsIt) {
  RaNode node(NodeCaller{}, Program());
  node.WriteFile("WALL.TXT", WallOf(12));
  Call first = PlayWall(node, "Hello from node three\r");
  ASSERT_TRUE(first.Asked) << first.Run.Received;
  EXPECT_EQ(first.Run.ExitCode, 0) << first.Run.Stderr;
  const std::string& seen = first.Run.Received;
  EXPECT_EQ(seen.find("line 01"), std::string::npos) << "only the newest ten are shown";
  EXPECT_EQ(seen.find("line 02"), std::string::npos);
  size_t at = 0;
  for (int n = 3; n <= 12; ++n) {
    const std::string two = (n < 10 ? "0" : "") + std::to_string(n);
    at = seen.find("line " + two, at);
    ASSERT_NE(at, std::string::npos) << "line " << two << " in order:\n" << seen;
  }
  // The caller's handle (Zünder in code page 437) names the line.
  EXPECT_EQ(node.ReadFile("WALL.TXT"), WallOf(12) + "Z\x81nder\tHello from node three\r\n");
  EXPECT_TRUE(node.ExitInfoWrittenBack());
  EXPECT_FALSE(node.Has(node.ActivityName()));

  Call second = PlayWall(node, "\r");
  ASSERT_TRUE(second.Asked) << second.Run.Received;
  EXPECT_EQ(second.Run.ExitCode, 0) << second.Run.Stderr;
  EXPECT_NE(second.Run.Received.find("Hello from node three"), std::string::npos) << second.Run.Received;
  EXPECT_EQ(second.Run.Received.find("line 03"), std::string::npos) << "the oldest shown before is now the eleventh";
  EXPECT_EQ(node.ReadFile("WALL.TXT"), WallOf(12) + "Z\x81nder\tHello from node three\r\n") << "Enter adds nothing";
}

TEST_P(WallDoor, NothingIsAddedForABlankLineOrAHangUp) {
  RaNode node(NodeCaller{}, Program());
  struct Case {
    const char* What;
    std::string Typed;  // empty: the caller hangs up at the question
  };
  for (const Case& c : {Case{"blank line", "   \r"}, Case{"hang-up", ""}}) {
    SCOPED_TRACE(c.What);
    node.Remove("WALL.TXT");
    Call call = PlayWall(node, c.Typed);
    ASSERT_TRUE(call.Asked) << call.Run.Received;
    EXPECT_EQ(call.Run.ExitCode, 0) << call.Run.Stderr;
    EXPECT_NE(call.Run.Received.find("Nobody has written on the wall yet."), std::string::npos);
    EXPECT_FALSE(node.Has("WALL.TXT"));
    EXPECT_TRUE(node.ExitInfoWrittenBack());
  }
}

TEST_P(WallDoor, WhatOthersWroteReachesThisCallerAsPlainText) {
  // A plain caller, so that any terminal sequence received came from the wall.
  NodeCaller plain;
  plain.Ansi = false;
  RaNode node(plain, Program());
  node.WriteFile("WALL.TXT", "Mallory\t\x1b[2J`F12:red\x0b" "Otime\r\n");
  Call call = PlayWall(node, "\r");
  ASSERT_TRUE(call.Asked) << call.Run.Received;
  EXPECT_EQ(call.Run.Received.find('\x1b'), std::string::npos) << call.Run.Received;
  EXPECT_NE(call.Run.Received.find("Mallory: [2J'F12:redOtime"), std::string::npos) << call.Run.Received;
}

TEST_P(WallDoor, AWallAnotherNodeIsReadingIsNotWrittenTo) {
  RaNode node(NodeCaller{}, Program());
  node.WriteFile("WALL.TXT", WallOf(2));
  // Held for reading, deny-write, as a node showing the wall holds it, for
  // the whole call: the door may read along but must give up its line.
  DosFile reader;
  ASSERT_EQ(reader.Open(node.Dir() + "/WALL.TXT", static_cast<uint8_t>(FileMode::ReadOnly | FileMode::DenyWrite)), 0);
  Call call = PlayWall(node, "Never written\r");
  ASSERT_TRUE(call.Asked) << call.Run.Received;
  EXPECT_EQ(call.Run.ExitCode, 0) << call.Run.Stderr;
  EXPECT_NE(call.Run.Received.find("The wall is busy on another node just now."), std::string::npos) << call.Run.Received;
  EXPECT_EQ(node.ReadFile("WALL.TXT"), WallOf(2));
  EXPECT_TRUE(node.ExitInfoWrittenBack());
}

INSTANTIATE_TEST_SUITE_P(Builds, WallDoor,
                         ::testing::Values(Build{"CMakePackage", WALL_DOOR_PROGRAM},
                                           Build{"PkgConfig", WALL_DOOR_PC_PROGRAM}),
                         [](const auto& info) { return std::string(info.param.Name); });
