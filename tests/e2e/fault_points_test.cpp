// The caller's call broken off at each named point by each fault: the
// caller hanging up, the connection reset, SIGHUP and SIGTERM. Every run
// must hand the session back whole.
#include <gtest/gtest.h>

#include <iostream>
#include <tuple>

#include "e2e/fault_session.h"

namespace {

class FaultAtPoint : public ::testing::TestWithParam<std::tuple<FaultPoint, Fault>> {};

TEST_P(FaultAtPoint, HandsTheSessionBackWhole) {
  const auto& [point, fault] = GetParam();
  FaultNode node(point.BigScreen);
  const FaultRun run = RunWithFault(node, point, fault);
  ASSERT_TRUE(run.Injected) << "the call never reached " << point.Name << "\n" << run.Run.Received;
  for (const std::string& problem : FaultProblems(node, run)) ADD_FAILURE() << problem;
  std::cout << "fault point tried: " << point.Name << " x " << FaultName(fault) << " after " << run.ReceivedAtFault
            << " bytes, " << run.Seconds << " s\n";
}

std::string Name(const ::testing::TestParamInfo<std::tuple<FaultPoint, Fault>>& info) {
  return std::get<0>(info.param).Name + "_" + FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Call, FaultAtPoint,
                         ::testing::Combine(::testing::ValuesIn(NamedFaultPoints()), ::testing::ValuesIn(AllFaults)),
                         Name);

}  // namespace
