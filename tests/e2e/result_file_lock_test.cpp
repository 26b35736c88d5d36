// 32 doors recording their callers in one result file at the same moment,
// the file ending in the Ctrl-Z a DOS editor leaves, and the cut of that
// Ctrl-Z slowed by a failing disk so that every other node reaches the file
// while the first is still cutting. Each door's look at the last byte, its
// cut and its line must be one step to the others: no line may be lost or
// torn. A Ctrl-Z is appended again before every round, as another program
// would. DOOR_RESULT_ROUNDS plays more rounds on the same file (2 by
// default; the stress run asks for 20).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <thread>

#include "e2e/nodes_system.h"
#include "support/quiz_node.h"
#include "fault/disk_fault.h"

namespace {

constexpr int NodeCount = 32;
const std::string Header = "HEADER\r\n";

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// One caller who plays to the end and scores below the threshold.
int Call(const NodesSystem& system, int node, const std::string& report) {
  auto door = system.Door(node);
  const FaultedDoor fault(*door, system.SystemDir() + "/RESULT.TXT", {"slowtrunc", "", 1, 150}, report);
  door->Start();
  if (door->WaitFor(std::string(20, '.'), std::chrono::seconds(60))) door->Send(RightWrongRight);
  return door->Wait(std::chrono::seconds(60)).ExitCode;
}

TEST(ResultFileLock, ThirtyTwoNodesCuttingTheEndMarkerSlowlyLoseNoLine) {
  const char* roundsText = std::getenv("DOOR_RESULT_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 2;
  NodesSystem system(NodeCount);
  system.Write("RESULT.TXT", Header);
  size_t lines = 0, cuts = 0;

  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::ofstream(system.SystemDir() + "/RESULT.TXT", std::ios::binary | std::ios::app) << '\x1A';
    for (int n = 1; n <= NodeCount; ++n)
      std::ofstream(system.NodeDir(n) + "/EXITINFO.BBS", std::ios::binary) << system.ExitInfoBefore(n);
    const std::string report = system.SystemDir() + "/faults-" + std::to_string(round);
    std::vector<int> codes(NodeCount, -2);
    std::vector<std::thread> callers;
    for (int n = 1; n <= NodeCount; ++n)
      callers.emplace_back([&, n] { codes[static_cast<size_t>(n - 1)] = Call(system, n, report); });
    for (std::thread& t : callers) t.join();
    for (int n = 1; n <= NodeCount; ++n) EXPECT_EQ(codes[static_cast<size_t>(n - 1)], 0) << "node " << n;

    std::ifstream faults(report);
    size_t slowed = 0;
    for (std::string line; std::getline(faults, line);) ++slowed;
    EXPECT_GE(slowed, 1u) << "no door cut the end marker";
    cuts += slowed;

    // The header, then every caller's line once a round so far, each whole
    // and on a line of its own; no end marker left inside.
    const std::string results = system.Read("RESULT.TXT");
    ASSERT_TRUE(results.starts_with(Header)) << results.substr(0, 40);
    EXPECT_TRUE(results.ends_with("\r\n")) << "a torn last line";
    std::map<std::string, int> recorded;
    const std::vector<std::string> body = SplitLines(results.substr(Header.size()));
    for (const std::string& line : body) ++recorded[line];
    for (int n = 1; n <= NodeCount; ++n)
      EXPECT_EQ(recorded[Upper(system.Handle(n))], round) << "result lines of node " << n;
    EXPECT_EQ(body.size(), static_cast<size_t>(round * NodeCount)) << "lines that are no caller's whole line";
    EXPECT_EQ(results.find('\x1A'), std::string::npos) << "an end marker left in the file";
    lines = body.size();

    const std::string log = system.Read("RA.LOG");
    EXPECT_EQ(log.find("not recorded"), std::string::npos) << log;
  }
  std::cout << "result file: " << NodeCount << " nodes at once x " << rounds << " rounds on an end marker, " << cuts
            << " slowed cuts; checked the header and " << lines << " result lines\n";
}

}  // namespace
