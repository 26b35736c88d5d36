// The call broken off at points spread evenly over everything the caller
// receives, by each fault. DOOR_FAULT_POINTS sets how many points (a few
// by default; the stress run asks for many), DOOR_FAULT_JOBS how many
// calls run at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "e2e/fault_session.h"

namespace {

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::max(0, std::atoi(v)) : fallback;
}

struct Job {
  size_t Offset;
  Fault Kind;
};

TEST(FaultSweep, EveryPointOfTheCallHandsTheSessionBackWhole) {
  const int points = EnvNumber("DOOR_FAULT_POINTS", 3);
  const int jobs = std::max(1, EnvNumber("DOOR_FAULT_JOBS", 4));

  // A call without a fault gives the length of everything the caller gets.
  FaultNode clean;
  const FaultRun whole = RunWithFault(clean, FaultPoint{"none"}, Fault::Terminate);
  ASSERT_FALSE(whole.Injected);
  ASSERT_TRUE(whole.FinalEnterSent) << whole.Run.Received;
  for (const std::string& problem : FaultProblems(clean, whole)) ADD_FAILURE() << "without a fault: " << problem;
  const size_t total = whole.Run.Received.size();

  std::vector<Job> todo;
  for (Fault kind : AllFaults)
    for (int i = 0; i < points; ++i) todo.push_back({total * static_cast<size_t>(i) / static_cast<size_t>(points), kind});
  // DOOR_FAULT_AT=330,528 tries just those offsets again.
  if (const char* at = std::getenv("DOOR_FAULT_AT")) {
    todo.clear();
    for (const char* p = at; *p;) {
      char* end = nullptr;
      const size_t offset = std::strtoul(p, &end, 10);
      if (end == p) break;
      for (Fault kind : AllFaults) todo.push_back({offset, kind});
      p = *end == ',' ? end + 1 : end;
    }
  }

  std::atomic<size_t> next{0};
  std::atomic<int> injected{0};
  std::mutex mutex;
  std::vector<std::string> failures;
  auto worker = [&] {
    for (size_t j = next++; j < todo.size(); j = next++) {
      FaultPoint point{"byte " + std::to_string(todo[j].Offset)};
      point.ByteOffset = todo[j].Offset;
      FaultNode node;
      const FaultRun run = RunWithFault(node, point, todo[j].Kind);
      if (run.Injected) ++injected;
      for (const std::string& problem : FaultProblems(node, run)) {
        std::lock_guard<std::mutex> hold(mutex);
        failures.push_back(point.Name + " x " + FaultName(todo[j].Kind) + ": " + problem);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::cout << "fault points tried: " << todo.size() / std::size(AllFaults) << " byte offsets over " << total << " bytes x "
            << std::size(AllFaults) << " faults = " << todo.size() << " calls, " << injected << " broken off\n";
  EXPECT_EQ(injected, static_cast<int>(todo.size()));
}

}  // namespace
