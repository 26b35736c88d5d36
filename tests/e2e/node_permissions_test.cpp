// A node whose files and directory belong to someone other than the user
// the door runs as, as a sysop's set-up often leaves it: what the door only
// reads it reads, whatever it may not write it says so at the start, and
// `quizdoor --check` agrees with what the door does. Root may do anything,
// so as root the door runs as nobody, from a copy of itself in the node.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/quiz_node.h"
#include "support/run_command.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uid_t Nobody = 65534;
constexpr mode_t ReadOnlyForTheDoor = 0644;  // the sysop's, as an editor saves it

class NodePermissions : public ::testing::Test {
 protected:
  void SetUp() override {
    node_.WriteQuiz(StandardQuiz("11"));
    node_.WriteFile("RESULT.TXT", "");
    fs::remove(node_.Dir() + "/quizdoor");  // the link first: chmod would follow it to the build's door
    for (const auto& entry : fs::directory_iterator(node_.Dir()))
      if (entry.is_regular_file()) chmod(entry.path().c_str(), 0666);
    fs::copy_file(BuildDir() + "/quizdoor", node_.Dir() + "/quizdoor");
    chmod((node_.Dir() + "/quizdoor").c_str(), 0755);
    chmod(node_.Dir().c_str(), 0777);
  }
  void TearDown() override { chmod(node_.Dir().c_str(), 0700); }

  // A file of the test's own user is made read-only by its mode; as root
  // the door is another user, for whom mode 644 is read-only.
  void ReadOnly(const std::string& name) const {
    chmod((node_.Dir() + "/" + name).c_str(), geteuid() == 0 ? ReadOnlyForTheDoor : 0444);
  }
  std::unique_ptr<DoorProcess> Door() const {
    auto door = node_.Door();
    if (geteuid() == 0) {
      door->InChild = [] {
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(125);
      };
    }
    return door;
  }
  CommandResult Check() const {
    std::vector<std::string> args;
    if (geteuid() == 0) args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    for (const char* word : {"sh", "-c"}) args.emplace_back(word);
    args.push_back("cd '" + node_.Dir() + "' && ./quizdoor --check");
    return RunCommand(args);
  }

  QuizNode node_;
};

TEST_F(NodePermissions, AQuizFileTheDoorMayOnlyReadIsPlayedAndPassesTheCheck) {
  ReadOnly("QUIZ.CFG");
  // The check reads the file as the door does (this quiz's layout has
  // problems of its own, which it names).
  const CommandResult check = Check();
  EXPECT_EQ(check.Output.find("cannot be read"), std::string::npos) << check.Output;
  EXPECT_NE(check.Output.find("QUIZ.CFG line 24: "), std::string::npos) << check.Output;

  auto door = Door();
  door->Start();
  const bool asked = door->WaitFor(EmptyAnswerField(QuizCaller{}), 20s);
  if (asked) door->Send(RightWrongRight);
  const DoorRun run = door->Wait(30s);
  EXPECT_TRUE(asked) << run.Received << run.Stderr;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Received.find("Which network"), std::string::npos) << run.Received;
  EXPECT_EQ(run.Received.find("cannot be read"), std::string::npos) << run.Received;
  EXPECT_EQ(node_.ReadFile("RESULT.TXT"), "Z\x9A" "NDER\r\n");
}

// A file the door writes during the call but cannot: each set-up, and the
// one warning it gives ({node} stands for the node directory).
struct LostFile {
  const char* Name;
  std::function<void(const QuizNode&)> Arrange;
  const char* Said;
  bool Logged;  // the log itself can be written, and keeps the warning
};
void PrintTo(const LostFile& c, std::ostream* os) { *os << c.Name; }

const LostFile LostFiles[] = {
    {"NodeDirectoryReadOnly", [](const QuizNode& n) { chmod(n.Dir().c_str(), 0555); },
     "Nothing can be written in {node}/ (Permission denied): this call leaves no log and no activity file", false},
    {"LogDirectoryMissing", [](const QuizNode& n) { n.WriteConfig({.LogPath = "C:\\NOLOGS\\RA*N.LOG"}); },
     "The log cannot be written: {node}/NOLOGS/RA3.LOG (No such file or directory); this call leaves no log lines", false},
    {"LogFileReadOnly",
     [](const QuizNode& n) {
       n.WriteFile("RA3.LOG", "");
       chmod((n.Dir() + "/RA3.LOG").c_str(), geteuid() == 0 ? ReadOnlyForTheDoor : 0444);
     },
     "The log cannot be written: {node}/RA3.LOG (Permission denied); this call leaves no log lines", false},
    {"OnlyTheActivityFile",
     [](const QuizNode& n) {
       n.WriteConfig({.LogPath = "C:\\LOGS\\RA*N.LOG"});
       fs::create_directory(n.Dir() + "/LOGS");
       chmod((n.Dir() + "/LOGS").c_str(), 0777);
       chmod(n.Dir().c_str(), 0555);
     },
     "No activity file can be made in {node}/ (Permission denied); the BBS will not show what this node does", true},
};

class LostNodeFiles : public NodePermissions, public ::testing::WithParamInterface<LostFile> {};

TEST_P(LostNodeFiles, AreSaidOnceAtTheStart) {
  const LostFile& c = GetParam();
  ReadOnly("QUIZ.CFG");
  c.Arrange(node_);
  auto door = Door();
  door->Start();
  const bool asked = door->WaitFor(EmptyAnswerField(QuizCaller{}), 20s);
  if (asked) door->Send(RightWrongRight);
  const DoorRun run = door->Wait(30s);
  EXPECT_TRUE(asked) << run.Stderr;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(node_.ReadFile("RESULT.TXT"), "Z\x9A" "NDER\r\n") << "the call itself is whole";
  EXPECT_FALSE(node_.Has(node_.ActivityName()));
  // Said on standard error as the door starts (the local screen's copy
  // is cleared by the quiz's first screen), and once, not at every line
  // the log loses; never to the caller.
  std::string said = c.Said;
  said.replace(said.find("{node}"), 6, node_.Dir());
  std::string err = run.Stderr;
  std::erase(err, '\n');
  const size_t first = err.find(said);
  EXPECT_NE(first, std::string::npos) << said << "\n" << run.Stderr;
  if (first != std::string::npos) {
    EXPECT_EQ(err.find(said, first + 1), std::string::npos) << run.Stderr;
  }
  EXPECT_EQ(run.Received.find(said.substr(0, 12)), std::string::npos);
  if (c.Logged) {
    const std::string log = node_.ReadFile("LOGS/" + node_.LogName());
    EXPECT_NE(log.find(said), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Node, LostNodeFiles, ::testing::ValuesIn(LostFiles),
                         [](const ::testing::TestParamInfo<LostFile>& info) { return std::string(info.param.Name); });

}  // namespace
