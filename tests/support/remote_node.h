#pragma once
// A live remote session in the test process, opened by the door's own
// start-up from real host files in the test's directory: CONFIG.RA
// (multi-node, system directory "sys", log sys/RA*N.LOG), MODEM.RA,
// EXITINFO.BBS of a caller on 38400 baud with ANSI, DORINFO1.DEF on COM1
// (the fake line), USERON.BBS with the caller on node 2.
#include <functional>
#include <string>

#include "support/kit_fixture.h"

class RemoteNodeTest : public KitTest {
 protected:
  void SetUp() override;
  // DoorUnitInit and DoorStartup, as main runs them.
  void OpenSession();
  // Runs `call` and ends the program the way main does: a Halt or a
  // run-time error caught, then the exit procedure. The exit code.
  int RunToEnd(const std::function<void()>& call);

  std::string ExitInfoBefore() const { return exitInfo_; }
  std::string ExitInfoAfter() const { return ReadFile("EXITINFO.BBS"); }
  bool ActivityFileThere() const;
  std::string Log() const { return ReadFile("sys/RA2.LOG"); }
  static constexpr uint16_t TimeLeftBefore = 45;
  static constexpr int16_t MinutesUsedBefore = 15;

 private:
  std::string exitInfo_;
};
