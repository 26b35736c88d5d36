#pragma once
// One tmux session of its own (its own server socket and configuration),
// an 80 x 25 pane the tests type into and read back, as a person at a
// terminal would.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/run_command.h"

class TmuxPane {
 public:
  // dir: where the configuration goes; prefix names the server socket.
  TmuxPane(const std::filesystem::path& dir, const std::string& prefix);
  virtual ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  CommandResult Tmux(std::vector<std::string> args, bool capture = true);
  // A new 80 x 25 session running the command (words after "new-session -d");
  // a taller one with more rows.
  bool NewSession(const std::vector<std::string>& rest, int rows = 25);
  // The visible rows (25 of them, or as many as the session has), or with
  // history every row since the pane started.
  std::vector<std::string> Rows(bool history = false);
  void Keys(const std::vector<std::string>& keys);
  void Type(const std::string& text);
  // Polls the pane until pred holds; the limit is only a safety net. The
  // rows last seen are kept for Shown().
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& pred,
               std::chrono::seconds limit = std::chrono::seconds(15));
  // The rows last seen by WaitFor (or now, when it has not given up), one
  // a line between bars.
  std::string Shown();

 private:
  std::string socket_, config_;
  std::vector<std::string> last_;
  int rows_ = 25;
};
