// The quiz played from a real telnet client in a tmux pane of 80 x 25: the
// door listens on the loopback as a BBS's telnet server would and gets the
// accepted connection as its line. Each answer is mistyped and put right
// with the editing keys as tmux sends them (Backspace as DEL, Home, End,
// Delete and the arrows as VT220 and xterm sequences), so only a door that
// decodes them all marks every answer right.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/quiz_node.h"
#include "support/run_command.h"
#include "support/tmux_pane.h"


namespace {

using namespace std::chrono_literals;

bool Available(const std::vector<std::string>& probe) { return RunCommand(probe, false).Status == 0; }

// A listening socket on an ephemeral port of the loopback.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() {
    if (fd_ >= 0) close(fd_);
  }
  int Port() const { return port_; }
  // The next connection, or -1 when none comes in time.
  int Accept(std::chrono::milliseconds limit) const {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(limit.count())) <= 0) return -1;
    return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// n characters of row y from column x (both from 1).
std::string At(const std::vector<std::string>& rows, int x, int y, size_t n) {
  std::string row = rows[static_cast<size_t>(y - 1)];
  row.resize(std::max(row.size(), static_cast<size_t>(x - 1) + n), ' ');
  return row.substr(static_cast<size_t>(x - 1), n);
}

// One answer: what is typed and the keys that put it right, in turn.
struct Step {
  std::string Text;                // typed as it is; empty for none
  std::vector<std::string> Keys;   // tmux key names
};

// FidoNet, Ward Christensen and ANSI, each typed wrong first. Text is only
// ever added at the end of the answer, so the field's insert or overwrite
// mode makes no difference.
const std::vector<std::vector<Step>> Answers = {
    {{"zfidonet", {"Home", "DC"}}, {"", {"Enter"}}},
    {{"Ward Christensenxy", {"BSpace", "BSpace"}}, {"", {"Enter"}}},
    {{"aqns", {"Left", "Left", "Left", "DC", "Right", "End"}}, {"i", {"Enter"}}},
};

}  // namespace

TEST(TelnetKeys, AnswersPutRightWithTheEditingKeysOfATelnetClientAreJudgedRight) {
  if (!Available({"tmux", "-V"})) GTEST_SKIP() << "tmux is not installed";
  if (!Available({"sh", "-c", "command -v telnet"})) GTEST_SKIP() << "telnet is not installed";
  QuizCaller caller;
  QuizNode node(caller);
  node.WriteQuiz(StandardQuiz("3"));
  node.WriteFile("RESULT.TXT", "");

  Listener listener;
  ASSERT_NE(listener.Port(), 0);
  TmuxPane pane(node.Dir(), "doorkeys");
  ASSERT_TRUE(pane.NewSession({"env", "TERM=tmux-256color", "telnet", "127.0.0.1", std::to_string(listener.Port())}));
  const int connection = listener.Accept(15s);
  ASSERT_GE(connection, 0) << pane.Shown();

  auto door = node.Door();
  door->WithLine = false;
  door->Env["FOSSIL_COM1"] = "fd:3,telnet";
  door->InChild = [connection] { dup2(connection, 3); };
  door->Start();
  close(connection);

  // Keys typed while the quiz screen is still being shown are thrown away,
  // so each answer waits for its field.
  const int rows[] = {5, 6, 8};
  for (size_t i = 0; i < Answers.size(); ++i) {
    ASSERT_TRUE(pane.WaitFor([&](const auto& r) { return At(r, 40, rows[i], 20) == std::string(20, '.'); }))
        << "answer " << i + 1 << "\n" << pane.Shown();
    for (const Step& step : Answers[i]) {
      if (!step.Text.empty()) pane.Type(step.Text);
      for (const std::string& key : step.Keys) pane.Keys({key});
    }
  }
  const bool marked = pane.WaitFor([&](const auto& r) { return At(r, 68, 8, 10) == " 3 correct"; });
  const std::vector<std::string> shown = pane.Rows();
  const DoorRun run = door->Wait(30s);
  ASSERT_TRUE(marked) << pane.Shown() << run.Stderr;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(At(shown, 40, 5, 20), "fidonet.............");
  EXPECT_EQ(At(shown, 40, 6, 20), "Ward Christensen....");
  EXPECT_EQ(At(shown, 40, 8, 20), "ansi................");
  for (int row : rows) EXPECT_EQ(At(shown, 62, row, 5), "RIGHT") << "row " << row;
  EXPECT_EQ(At(shown, 68, 5, 10), " 1 correct");
  EXPECT_EQ(At(shown, 68, 6, 10), " 2 correct");
}
