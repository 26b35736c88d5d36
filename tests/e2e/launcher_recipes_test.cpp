// The sysop's guide's recipes for serving callers with no BBS (socat,
// inetd, systemd), played as they stand: the door's directory made with the
// guide's commands, the socat line read out of the guide, the inetd line
// and the systemd units read from the launcher files the guide shows and
// the package installs, only the door's directory, the port and the user
// (nobody for bbs) put in; the door runs as that unprivileged user. Each
// caller answers every question wrong, so the guest is recorded in the
// result file.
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
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "support/door_process.h"
#include "support/guide_commands.h"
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

// The guide's socat line, as a sysop types it.
const std::string SocatLine =
    R"(su -s /bin/sh bbs -c 'socat TCP-LISTEN:2323,reuseaddr,fork EXEC:"/srv/quiz/quizdoor -STANDALONE -TIMELEFT 30"')";

// The launcher files the guide shows and the package installs.
std::string LauncherFile(const std::string& name) { return ReadText(SourceDir() + "/examples/launchers/" + name); }

// The fenced blocks below a heading of the sysop's guide, up to the next
// heading.
std::vector<std::string> GuideBlocks(const std::string& heading) {
  std::istringstream readme(ReadText(SourceDir() + "/docs/sysop-guide.md"));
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
    // The guide's door directory, made by its commands as they stand, for
    // nobody, with the tree's sample quiz and door for the installed ones.
    fs::create_directories(door_.parent_path());
    const GuideSwaps swaps = {{"/usr/share/quizdoor", SourceDir() + "/examples/node"},
                              {"/usr/bin/quizdoor", BuildDir() + "/quizdoor"},
                              {"/srv/quiz", door_.string()},
                              {"bbs:", "nobody:"}};
    for (const std::string& command : DoorDirectoryCommands) {
      const CommandResult made = RunGuideCommand(command, swaps);
      ASSERT_EQ(made.Status, 0) << GuideSubstituted(command, swaps) << "\n" << made.Output;
    }
    const CommandResult checked = RunGuideCommand(DoorCheckCommand, swaps);
    ASSERT_EQ(checked.Status, 0) << checked.Output;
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
    return GuideSubstituted(text, {{"/srv/quiz", door_.string()}, {"2323", std::to_string(port_)}, {" bbs ", " nobody "}});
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
  const std::vector<std::string> blocks = GuideBlocks("#### socat");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(Trimmed(blocks[0]), SocatLine);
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
  std::istringstream fields(Substituted(Trimmed(LauncherFile("inetd.conf"))));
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
  EXPECT_NE(LauncherFile("quiz.socket").find("Accept=yes"), std::string::npos);
  const std::string service = Substituted(LauncherFile("quiz@.service"));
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

// The script a source tree has for the same directory (make demo-telnet
// uses it) makes what the guide's commands make, the door a copy.
TEST_F(LauncherRecipes, TheTreesScriptMakesTheGuidesDirectory) {
  const fs::path made = top_ / "made";
  const CommandResult run = RunCommand(
      {"sh", "-c", "cd '" + SourceDir() + "' && scripts/make-quiz-dir.sh '" + made.string() + "' '" + BuildDir() + "' nobody"});
  ASSERT_EQ(run.Status, 0) << run.Output;
  for (const char* name : {"QUIZ.CFG", "QUIZ.ANS", "QUIZ.ASC", "RESULT.TXT"}) {
    EXPECT_EQ(ReadText(made / name), ReadText(door_ / name)) << name;
    struct stat st {};
    ASSERT_EQ(stat((made / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_uid, Nobody) << name;
  }
  EXPECT_EQ(access((made / "quizdoor").c_str(), X_OK), 0);
  EXPECT_EQ(ReadText(made / "quizdoor"), ReadText(door_ / "quizdoor"));
}

// The guide shows each launcher file as the file holds it, so the lines a
// sysop reads are the ones played above and the ones the package installs.
TEST(LauncherFiles, TheGuideShowsEachAsTheFileHoldsIt) {
  const struct {
    const char* Heading;
    const char* File;
  } shown[] = {{"#### inetd", "inetd.conf"},
               {"#### systemd, one door per connection", "quiz.socket"},
               {"#### systemd, one door per connection", "quiz@.service"}};
  for (const auto& s : shown) {
    const std::string file = LauncherFile(s.File);
    ASSERT_FALSE(file.empty()) << s.File;
    const std::vector<std::string> blocks = GuideBlocks(s.Heading);
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), file), blocks.end())
        << s.File << " is not shown under " << s.Heading << " as it stands:\n" << file;
  }
}
