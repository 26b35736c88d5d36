// The README's recipes for serving callers with no BBS (socat, inetd,
// systemd), played as they stand: their lines are read out of the README,
// only the door's directory, the port and the user (nobody for bbs) put in,
// and the door runs as that unprivileged user. Each caller answers every
// question wrong, so the guest is recorded in the result file.
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "support/door_process.h"
#include "support/run_command.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr int Questions = 10;  // the sample quiz's

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fenced blocks below a heading of the README, up to the next heading.
std::vector<std::string> ReadmeBlocks(const std::string& heading) {
  std::istringstream readme(ReadText(SourceDir() + "/README.md"));
  std::vector<std::string> blocks;
  bool under = false, inBlock = false;
  for (std::string line; std::getline(readme, line);) {
    if (!inBlock && line.rfind("#", 0) == 0) {
      if (under) break;
      under = line == heading;
      continue;
    }
    if (!under) continue;
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      if (inBlock) blocks.emplace_back();
      continue;
    }
    if (inBlock) blocks.back() += line + "\n";
  }
  return blocks;
}

std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& swaps) {
  for (const auto& [from, to] : swaps)
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

void EndProcessesNaming(const std::string& text) {
  if (text.empty()) return;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string cmdline = ReadText(entry.path() / "cmdline");
    if (cmdline.find(text) != std::string::npos) kill(static_cast<pid_t>(std::stol(pid)), SIGKILL);
  }
}

int FreePort() {
  int port = 0;
  const int fd = LoopbackListener(&port);
  close(fd);
  return port;
}

int ConnectTo(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    close(fd);
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// What the caller receives until `needle` arrives or the line closes.
bool ReadUntil(int fd, std::string& got, const std::string& needle, std::chrono::seconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (got.find(needle) == std::string::npos && std::chrono::steady_clock::now() < end) {
    timeval tv{0, 50000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[4096];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n == 0) return got.find(needle) != std::string::npos;
    if (n > 0) got.append(buf, static_cast<size_t>(n));
  }
  return got.find(needle) != std::string::npos;
}

// A caller on the loopback: the first answer field, then every answer
// wrong (an empty line), then the door's end.
struct Call {
  bool FieldShown = false, Ended = false;
  std::string Received;
};
Call PlayAllWrong(int port) {
  Call call;
  const int fd = ConnectTo(port);
  if (fd < 0) return call;
  call.FieldShown = ReadUntil(fd, call.Received, std::string(13, '.'));
  if (call.FieldShown) {
    const std::string answers(Questions, '\r');
    send(fd, answers.data(), answers.size(), MSG_NOSIGNAL);
    call.Ended = !ReadUntil(fd, call.Received, "\x01never\x01", 20s);  // to the close
  }
  close(fd);
  return call;
}

class LauncherRecipes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the recipes run the door as another user: needs root";
    char tmpl[] = "/tmp/quiz-recipe-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    chmod(top_.c_str(), 0755);
    door_ = top_ / "srv" / "quiz";
    // The README's set-up, its script as it stands, for nobody.
    const std::vector<std::string> setup = ReadmeBlocks("### No BBS at all: socat, inetd, systemd");
    ASSERT_FALSE(setup.empty());
    ASSERT_NE(setup[0].find("scripts/make-quiz-dir.sh /srv/quiz build bbs"), std::string::npos) << setup[0];
    fs::create_directories(door_.parent_path());
    const CommandResult made = RunCommand(
        {"sh", "-c", "cd '" + SourceDir() + "' && scripts/make-quiz-dir.sh '" + door_.string() + "' '" + BuildDir() + "' nobody"});
    ASSERT_EQ(made.Status, 0) << made.Output;
    port_ = FreePort();
  }
  void TearDown() override {
    if (launcher_ > 0) {
      kill(-launcher_, SIGTERM);
      waitpid(launcher_, nullptr, 0);
    }
    // su starts the launcher's command in a session of its own: what still
    // runs with this test's directory on its command line is ended too.
    EndProcessesNaming(top_.string());
    std::error_code ec;
    if (!top_.empty()) fs::remove_all(top_, ec);
  }

  std::string Substituted(const std::string& text) const {
    return Replaced(text, {{"/srv/quiz", door_.string()}, {"2323", std::to_string(port_)}, {" bbs ", " nobody "}});
  }

  // A launcher in a process group of its own, so that the test can end it
  // and what it started.
  void Launch(const std::function<void()>& inChild) {
    launcher_ = fork();
    if (launcher_ == 0) {
      setpgid(0, 0);
      inChild();
      _exit(127);
    }
    setpgid(launcher_, launcher_);
  }

  void ExpectRecorded(const std::vector<Call>& calls) {
    for (const Call& c : calls) {
      EXPECT_TRUE(c.FieldShown) << c.Received.substr(0, 200);
      EXPECT_TRUE(c.Ended) << "the door did not end after the last answer";
      EXPECT_EQ(c.Received.rfind("\xff\xfb\x01", 0), 0u) << "nobody negotiated telnet before the door";
    }
    // Run as nobody, in the door's own directory: the guest recorded once a
    // call, the log beside it.
    std::string expected;
    for (size_t i = 0; i < calls.size(); ++i) expected += "GUEST\r\n";
    const auto settle = std::chrono::steady_clock::now() + 5s;
    while (ReadText(door_ / "RESULT.TXT") != expected && std::chrono::steady_clock::now() < settle)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ReadText(door_ / "RESULT.TXT"), expected);
    struct stat st {};
    ASSERT_EQ(stat((door_ / "TALV.LOG").c_str(), &st), 0) << "no log beside the door";
    EXPECT_EQ(st.st_uid, Nobody);
  }

  fs::path top_, door_;
  int port_ = 0;
  pid_t launcher_ = -1;
};

}  // namespace

TEST_F(LauncherRecipes, SocatAsTheUserItNames) {
  const std::vector<std::string> blocks = ReadmeBlocks("#### socat");
  ASSERT_EQ(blocks.size(), 1u);
  const std::string line = Substituted(Trimmed(blocks[0]));
  ASSERT_NE(line.find("su -s /bin/sh nobody -c"), std::string::npos) << line;
  Launch([&] { execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr)); });
  ExpectRecorded({PlayAllWrong(port_)});
  EXPECT_NE(ReadText(door_ / "TALV.LOG").find("Caller's line: socket on descriptor 0, telnet (standard input/output)"),
            std::string::npos)
      << ReadText(door_ / "TALV.LOG");
}

// inetd is not run: the test does what inetd does with the line, the
// connection as descriptors 0, 1 and 2, the user's rights, no environment,
// the root as the working directory.
TEST_F(LauncherRecipes, InetdAsItsLineSays) {
  const std::vector<std::string> blocks = ReadmeBlocks("#### inetd");
  ASSERT_EQ(blocks.size(), 1u);
  std::istringstream fields(Substituted(Trimmed(blocks[0])));
  std::vector<std::string> words;
  for (std::string w; fields >> w;) words.push_back(w);
  ASSERT_GE(words.size(), 7u);
  EXPECT_EQ(words[1], "stream");
  EXPECT_EQ(words[3], "nowait");
  EXPECT_EQ(words[4], "nobody");
  const std::string program = words[5];
  const std::vector<std::string> argv(words.begin() + 6, words.end());
  const int listener = LoopbackListener(&port_);
  ASSERT_GE(listener, 0);
  Launch([&] {
    const int conn = accept(listener, nullptr, nullptr);
    if (conn < 0 || setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0 || chdir("/") != 0) _exit(125);
    for (int fd = 0; fd < 3; ++fd) dup2(conn, fd);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    char* noEnvironment[] = {nullptr};
    execve(program.c_str(), args.data(), noEnvironment);
  });
  close(listener);
  ExpectRecorded({PlayAllWrong(port_)});
}

// systemd's Accept=yes through systemd-socket-activate, as the unit's user
// with its ExecStart; two callers at once each get a node of their own.
TEST_F(LauncherRecipes, SystemdOneDoorPerConnection) {
  if (RunCommand({"sh", "-c", "command -v systemd-socket-activate"}).Status != 0)
    GTEST_SKIP() << "systemd-socket-activate is not installed";
  const std::vector<std::string> socketUnit = ReadmeBlocks("#### systemd, one door per connection");
  ASSERT_EQ(socketUnit.size(), 2u);
  EXPECT_NE(socketUnit[0].find("Accept=yes"), std::string::npos);
  const std::string service = Substituted(socketUnit[1]);
  std::smatch user, exec;
  ASSERT_TRUE(std::regex_search(service, user, std::regex("User=(\\S+)")));
  ASSERT_TRUE(std::regex_search(service, exec, std::regex("ExecStart=([^\\n]+)")));
  EXPECT_EQ(user[1].str(), "bbs");
  for (const char* line : {"StandardInput=socket", "StandardOutput=socket"})
    EXPECT_NE(service.find(line), std::string::npos) << line;
  std::istringstream words(exec[1].str());
  std::vector<std::string> command = {"systemd-socket-activate", "-l", "127.0.0.1:" + std::to_string(port_), "-a",
                                      "--inetd"};
  for (std::string w; words >> w;) command.push_back(w);
  Launch([&] {
    if (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0) _exit(125);
    std::vector<char*> args;
    for (const auto& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
  });
  std::vector<Call> calls(2);
  std::thread second([&] { calls[1] = PlayAllWrong(port_); });
  calls[0] = PlayAllWrong(port_);
  second.join();
  ExpectRecorded(calls);
  // Both doors were there at once, each on its own node (the lowest free
  // ones of nobody's, which other tests' doors may hold meanwhile).
  const std::string log = ReadText(door_ / "TALV.LOG");
  std::set<std::string> nodes;
  const std::regex tag("RA(\\d\\d) Caller's line");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), tag); it != std::sregex_iterator(); ++it)
    nodes.insert((*it)[1].str());
  EXPECT_EQ(nodes.size(), 2u) << log;
}
