// 32 doors at once on 32 nodes of one system, sharing one log, one
// USERON.BBS and one result file: half the callers play to the end and are
// recorded, half hang up inside an answer and are logged. Nothing shared
// may be torn or lost. DOOR_NODES_ROUNDS plays the rounds again on the same
// files (the stress run asks for several).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "e2e/nodes_system.h"
#include "support/quiz_node.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "util/bytes.h"

namespace {

constexpr int NodeCount = 32;

bool HangsUp(int node) { return node % 2 == 1; }

// One caller's call: the whole quiz, or a hang-up inside the first answer.
int Call(const NodesSystem& system, int node) {
  auto door = system.Door(node);
  door->Start();
  if (door->WaitFor(std::string(20, '.'), std::chrono::seconds(60))) {
    if (HangsUp(node)) {
      door->Send("fido");
      door->WaitFor("fido");
      door->HangUp();
    } else {
      door->Send(RightWrongRight);
    }
  }
  return door->Wait(std::chrono::seconds(60)).ExitCode;
}

std::string UpperHandle(const std::string& handle) {
  std::string s = handle;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

ConstImage Bytes(const std::string& s) { return ConstImage(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

TEST(ManyNodes, ThirtyTwoDoorsShareTheLogUserOnAndResultFileWithoutLoss) {
  const char* roundsText = std::getenv("DOOR_NODES_ROUNDS");
  const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 1;
  NodesSystem system(NodeCount);
  size_t logLines = 0, resultLines = 0, records = 0, exitInfos = 0;

  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int n = 1; n <= NodeCount; ++n)
      std::ofstream(system.NodeDir(n) + "/EXITINFO.BBS", std::ios::binary) << system.ExitInfoBefore(n);
    std::vector<int> codes(NodeCount, -2);
    std::vector<std::thread> callers;
    for (int n = 1; n <= NodeCount; ++n) callers.emplace_back([&, n] { codes[static_cast<size_t>(n - 1)] = Call(system, n); });
    for (std::thread& t : callers) t.join();
    for (int n = 1; n <= NodeCount; ++n) EXPECT_EQ(codes[static_cast<size_t>(n - 1)], 0) << "node " << n;

    // The log: every line whole, in the host's format, one "Carrier lost."
    // for every caller who hung up in every round so far.
    std::map<int, int> lost;
    logLines = 0;
    for (const std::string& line : SplitLines(system.Read("RA.LOG"))) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(> \d\d-\w\w\w \d\d:\d\d:\d\d RA(\d\d) Carrier lost\.)")))
          << "log line \"" << line << "\"";
      ++lost[std::stoi(m[1])];
      ++logLines;
    }
    for (int n = 1; n <= NodeCount; ++n) EXPECT_EQ(lost[n], HangsUp(n) ? round : 0) << "log lines of node " << n;

    // The result file: the handle of every caller who played to the end.
    std::map<std::string, int> recorded;
    const std::string results = system.Read("RESULT.TXT");
    resultLines = 0;
    EXPECT_TRUE(results.empty() || results.ends_with("\r\n")) << "a torn last line";
    for (const std::string& line : SplitLines(results)) {
      ++recorded[line];
      ++resultLines;
    }
    for (int n = 1; n <= NodeCount; ++n)
      EXPECT_EQ(recorded[UpperHandle(system.Handle(n))], HangsUp(n) ? 0 : round) << "result lines of node " << n;
    EXPECT_EQ(SplitLines(results).size(), static_cast<size_t>(round * NodeCount / 2));

    // USERON.BBS: each record changed only by its own caller, and only in
    // the caller's handle and city.
    const std::string userOn = system.Read("USERON.BBS");
    ASSERT_EQ(userOn.size(), system.UserOnBefore().size());
    for (int n = 1; n <= NodeCount; ++n) {
      EXPECT_EQ(userOn.substr(static_cast<size_t>(n - 1) * UserOnRecordSize, UserOnRecordSize), system.UserOnAfter(n))
          << "USERON.BBS record of node " << n;
      ++records;
    }

    // Every EXITINFO.BBS written back, the rest of it as the BBS left it.
    for (int n = 1; n <= NodeCount; ++n) {
      std::ifstream in(system.NodeDir(n) + "/EXITINFO.BBS", std::ios::binary);
      const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string& before = system.ExitInfoBefore(n);
      ASSERT_EQ(after.size(), before.size()) << "node " << n;
      EXPECT_TRUE(std::regex_match(GetString(Bytes(after), Xi::TimeStamp, 5), std::regex(R"(\d\d:\d\d)")));
      const int fell = GetWord(Bytes(before), Xi::TimeLeft) - GetWord(Bytes(after), Xi::TimeLeft);
      const int rose = GetInteger(Bytes(after), Xi::Elapsed) - GetInteger(Bytes(before), Xi::Elapsed);
      EXPECT_EQ(fell, rose) << "node " << n;
      EXPECT_GE(fell, 0);
      EXPECT_LE(fell, 1);
      for (size_t i = 0; i < after.size(); ++i) {
        const bool mayChange = (i >= Xi::TimeStamp && i < Xi::TimeStamp + 6) || i == Xi::TimeLeft ||
                               i == Xi::TimeLeft + 1 || i == Xi::Elapsed || i == Xi::Elapsed + 1 || i == Xi::StatusPage;
        if (!mayChange && after[i] != before[i]) ADD_FAILURE() << "node " << n << " EXITINFO.BBS offset " << i;
      }
      EXPECT_FALSE(std::filesystem::exists(system.SystemDir() + "/UserDoes." + std::to_string(n)));
      ++exitInfos;
    }
  }
  std::cout << "nodes: " << NodeCount << " doors at once x " << rounds << " rounds = " << NodeCount * rounds
            << " calls; checked " << logLines << " log lines, " << resultLines << " result lines, " << records
            << " USERON.BBS records, " << exitInfos << " EXITINFO.BBS files\n";
}

}  // namespace
