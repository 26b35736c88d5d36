// The sysop's guide's commands for a door's own directory and for the
// launcher files, run as they stand against an installation staged from
// this build: /usr is the staged prefix, /srv/quiz and /etc scratch
// directories, bbs the test's own user. The door the link starts must pass
// its check of the directory's quiz file. And the installed program
// started by its own path, not by a link, plays the sample quiz installed
// beside it in share/quizdoor, which its check reads too.
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/caller_screen.h"
#include "support/door_process.h"
#include "support/drop_node.h"
#include "support/guide_commands.h"
#include "support/private_dir.h"
#include "support/quiz_node.h"
#include "support/run_command.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string InstallInetdLine = "cat /usr/share/doc/quizdoor/examples/inetd.conf >> /etc/inetd.conf";
const std::string InstallUnits =
    "cp /usr/share/doc/quizdoor/examples/quiz.socket /usr/share/doc/quizdoor/examples/quiz@.service "
    "/etc/systemd/system/";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class InstalledDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The door's part of the installation, as the package holds it.
    const CommandResult staged =
        RunCommand({"cmake", "--install", BuildDir(), "--prefix", stage(), "--component", "door"});
    ASSERT_EQ(staged.Status, 0) << staged.Output;
    if (!fs::exists(stage() + "/share/quizdoor/QUIZ.CFG"))
      GTEST_SKIP() << "this build installs no door (its install component 'door')";
    const passwd* me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    swaps_ = {{"/usr", stage()}, {"/srv/quiz", top_.Path() + "/srv/quiz"}, {"/etc", top_.Path() + "/etc"},
              {"bbs:", std::string(me->pw_name) + ":"}};
  }
  std::string stage() const { return top_.Path() + "/stage"; }

  PrivateDir top_{"inst"};
  GuideSwaps swaps_;
};

}  // namespace

TEST_F(InstalledDoor, TheGuidesDoorDirectoryPassesItsCheck) {
  for (const std::string& command : DoorDirectoryCommands) {
    const CommandResult run = RunGuideCommand(command, swaps_);
    ASSERT_EQ(run.Status, 0) << GuideSubstituted(command, swaps_) << "\n" << run.Output;
  }
  const std::string door = top_.Path() + "/srv/quiz";
  EXPECT_EQ(fs::read_symlink(door + "/quizdoor"), fs::path(stage() + "/bin/quizdoor"));
  EXPECT_EQ(ReadText(door + "/RESULT.TXT"), "");
  const CommandResult checked = RunGuideCommand(DoorCheckCommand, swaps_);
  EXPECT_EQ(checked.Status, 0) << checked.Output;
}

TEST_F(InstalledDoor, TheGuidesLauncherFilesGoWhereTheLaunchersReadThem) {
  fs::create_directories(top_.Path() + "/etc/systemd/system");
  for (const std::string& command : {InstallInetdLine, InstallUnits}) {
    const CommandResult run = RunGuideCommand(command, swaps_);
    ASSERT_EQ(run.Status, 0) << GuideSubstituted(command, swaps_) << "\n" << run.Output;
  }
  const std::string launchers = SourceDir() + "/examples/launchers/";
  EXPECT_EQ(ReadText(top_.Path() + "/etc/inetd.conf"), ReadText(launchers + "inetd.conf"));
  for (const char* unit : {"quiz.socket", "quiz@.service"})
    EXPECT_EQ(ReadText(top_.Path() + "/etc/systemd/system/" + unit), ReadText(launchers + unit)) << unit;
}

TEST_F(InstalledDoor, StartedByItsInstalledPathPlaysTheInstalledSampleQuiz) {
  std::vector<std::string> quiz;
  std::istringstream sample(ReadText(stage() + "/share/quizdoor/QUIZ.CFG"));
  for (std::string line; std::getline(sample, line);) quiz.push_back(line.substr(0, line.find('\r')));
  ASSERT_GE(quiz.size(), 38u);
  DropNode node(StandardQuiz("3"));
  Door32Form form;
  form.Handle = 3;
  node.WriteDoor32(form);
  DoorProcess door(node.StartDir(), stage() + "/bin/quizdoor");
  door.Args = {"-D", node.NodeDir()};
  door.FossilCom1 = false;
  door.Start();
  const bool field = door.WaitFor(std::string(13, '.'), 20s);  // the sample's answer field
  std::string answers;
  for (size_t k = 10; k < 20; ++k) answers += quiz[k] + "\r";
  if (field) door.Send(answers);
  const DoorRun run = door.Wait(30s);
  ASSERT_TRUE(field) << run.Received << run.Stderr;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  CallerScreen screen(run.Received);
  EXPECT_NE(screen.Row(2).find("T H E   B B S"), std::string::npos) << screen.Row(2);
  EXPECT_NE(screen.Row(16).find("10 correct"), std::string::npos) << screen.Row(16);
}

TEST_F(InstalledDoor, ItsCheckFromAnyDirectoryReadsTheInstalledSampleQuiz) {
  const CommandResult r = RunCommand({stage() + "/bin/quizdoor", "--check"});
  EXPECT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find(fs::canonical(stage()).string() + "/share/quizdoor/"), std::string::npos) << r.Output;
}
