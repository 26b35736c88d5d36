/*
 * Drives a private tmux server through its command line. Each operation becomes one tmux command
 * sent through Tmux, which adds the socket and configuration, and the pane is read by capturing
 * its text. Since the program in the pane runs on its own, tests type and then poll with WaitFor.
 */
#include "support/tmux_pane.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

TmuxPane::TmuxPane(const std::filesystem::path& dir, const std::string& prefix) {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter keeps panes
  // within one process apart, as in "prefix-4711-0".
  socket_ = prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  config_ = (dir / "tmux.conf").string();
  // remain-on-exit keeps the last screen readable after the program ends, and with the status line
  // off the pane gets the full height.
  std::ofstream(config_) << "set -g remain-on-exit on\n"
                            "set -g status off\n"
                            "set -g default-terminal tmux-256color\n"
                            "set -g history-limit 2000\n";
}

TmuxPane::~TmuxPane() { Tmux({"kill-server"}, false); }

CommandResult TmuxPane::Tmux(std::vector<std::string> args, bool capture) {
  args.insert(args.begin(), {"tmux", "-L", socket_, "-f", config_});
  return RunCommand(args, capture);
}

bool TmuxPane::NewSession(const std::vector<std::string>& rest, int rows) {
  rows_ = rows;
  std::vector<std::string> args = {"new-session", "-d", "-x", "80", "-y", std::to_string(rows)};
  args.insert(args.end(), rest.begin(), rest.end());
  return Tmux(args, false).Status == 0;
}

std::vector<std::string> TmuxPane::Rows(bool history) {
  std::vector<std::string> args = {"capture-pane", "-p"};
  if (history) args.insert(args.end(), {"-S", "-"});
  const std::string text = Tmux(args).Output;
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    rows.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  // Brings the capture to exactly the session's height, so a test can index any visible row even
  // if fewer lines came back.
  if (!history) rows.resize(static_cast<size_t>(rows_));
  return rows;
}

void TmuxPane::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys"};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args, false);
}

// With -l the text is sent literally: "Enter" types five letters here, while Keys would press the
// key.
void TmuxPane::Type(const std::string& text) { Tmux({"send-keys", "-l", text}, false); }

bool TmuxPane::WaitFor(const std::function<bool(const std::vector<std::string>&)>& pred, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred(Rows())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Kept only on a timeout; from then on Shown gives these rows instead of capturing the pane
  // again.
  last_ = Rows();
  return false;
}

std::string TmuxPane::Shown() {
  std::string s;
  for (const auto& r : last_.empty() ? Rows() : last_) s += "|" + r + "\n";
  return s;
}
