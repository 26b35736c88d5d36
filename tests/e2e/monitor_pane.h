#pragma once
// build/doormon in a tmux pane of its own, as a sysop runs it at a terminal
// of a given height: a script runs it (again after Enter, for a re-attach)
// and tells each exit code and how it left the terminal.
#include <sys/types.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/quiz_node.h"
#include "support/door_process.h"
#include "support/pane_capture.h"
#include "support/private_dir.h"
#include "support/tmux_pane.h"

class MonitorPane : public TmuxPane {
 public:
  // The door's 25 rows and doormon's help line below them.
  static constexpr int TallRows = 26;

  MonitorPane(const std::string& dir, const std::string& prefix) : TmuxPane(dir, prefix) {}
  // The script gets build/doormon as $0.
  bool Start(const std::string& monitorDir, const std::string& script, int rows = TallRows);
  std::vector<PaneRow> Cells();
  // The program the pane's shell runs now (doormon), or -1.
  pid_t ChildOfPane();
  bool WaitForText(const std::string& needle);
  bool WaitForRow(int row, const std::string& needle);
};

bool TmuxAvailable();

// A headless quiz door on node 3 (its line a socketpair, its console
// nowhere) waiting at its first answer field, its monitor socket in a
// directory of its own: what the sysop attaches doormon to.
class MonitoredDoorTest : public ::testing::Test {
 protected:
  void SetUp() override;

  QuizNode node_;
  PrivateDir monitorDir_{"dmone"};
  std::unique_ptr<DoorProcess> door_;
};
