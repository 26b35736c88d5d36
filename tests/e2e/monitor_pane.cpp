/*
 * Runs doormon under a shell in a tmux pane and polls the pane's text for results; SetUp starts
 * the door on the monitor directory its tests hand to Start.
 */
#include "e2e/monitor_pane.h"

#include <chrono>
#include <fstream>

#include "support/door_process.h"
#include "support/run_command.h"

bool TmuxAvailable() { return RunCommand({"tmux", "-V"}).Status == 0; }

bool MonitorPane::Start(const std::string& monitorDir, const std::string& script, int rows) {
  return NewSession(
      {"env", "DOOR_MONITOR_DIR=" + monitorDir, "TERM=tmux-256color", "sh", "-c", script, BuildDir() + "/doormon"},
      rows);
}

// -e keeps the colours as escapes and -N the trailing spaces, so blank cells at a row's end are
// compared too.
std::vector<PaneRow> MonitorPane::Cells() { return ParseEscapedCapture(Tmux({"capture-pane", "-p", "-e", "-N"}).Output); }

pid_t MonitorPane::ChildOfPane() {
  std::string shell = Tmux({"display-message", "-p", "#{pane_pid}"}).Output;
  while (!shell.empty() && (shell.back() == '\n' || shell.back() == ' ')) shell.pop_back();
  // Lists the shell's children; with none the read fails and gives -1.
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  long pid = -1;
  return children >> pid ? static_cast<pid_t>(pid) : -1;
}

bool MonitorPane::WaitForText(const std::string& needle) {
  return WaitFor([&](const auto& rows) {
    for (const auto& r : rows)
      if (r.find(needle) != std::string::npos) return true;
    return false;
  });
}

bool MonitorPane::WaitForRow(int row, const std::string& needle) {
  // Rows count from 0: 25 is the last of a 26-row pane.
  return WaitFor([&](const auto& rows) { return rows[static_cast<size_t>(row)].find(needle) != std::string::npos; });
}

void MonitoredDoorTest::SetUp() {
  // Skipping returns with door_ still null, yet TearDown runs, so it must test door_.
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  node_.WriteQuiz(StandardQuiz("2"));
  door_ = node_.Door();
  door_->Env["DOOR_MONITOR_DIR"] = monitorDir_.Path();
  door_->Start();
  ASSERT_TRUE(door_->WaitFor(EmptyAnswerField(QuizCaller{}), std::chrono::seconds(20))) << door_->Received();
}
