// The door as `make install` leaves it: started by its installed path, not
// by a link in a door directory, it plays the sample quiz installed beside
// it in share/quizdoor, and --check reads that one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/caller_screen.h"
#include "support/drop_node.h"
#include "support/quiz_node.h"
#include "support/run_command.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One installation for the file's tests, made afresh from this build.
const fs::path& Installed() {
  static const fs::path prefix = [] {
    const fs::path p = fs::path(BuildDir()) / "stage-installed";
    fs::remove_all(p);
    const CommandResult r = RunCommand({"cmake", "--install", BuildDir(), "--prefix", p.string()});
    EXPECT_EQ(r.Status, 0) << r.Output;
    return p;
  }();
  return prefix;
}

std::vector<std::string> InstalledQuizLines() {
  std::ifstream in(Installed() / "share/quizdoor/QUIZ.CFG", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(InstalledDoor, StartedByItsInstalledPathPlaysTheInstalledSampleQuiz) {
  const std::vector<std::string> quiz = InstalledQuizLines();
  ASSERT_GE(quiz.size(), 38u) << "no sample quiz in " << Installed() / "share/quizdoor";
  DropNode node(StandardQuiz("3"));
  Door32Form form;
  form.Handle = 3;
  node.WriteDoor32(form);
  DoorProcess door(node.StartDir(), (Installed() / "bin/quizdoor").string());
  door.Args = {"-D", node.NodeDir()};
  door.FossilCom1 = false;
  door.Start();
  const bool field = door.WaitFor(std::string(13, '.'), 20s);
  std::string answers;
  for (int k = 11; k <= 20; ++k) answers += quiz[static_cast<size_t>(k - 1)] + "\r";
  if (field) door.Send(answers);
  const DoorRun run = door.Wait(30s);
  ASSERT_TRUE(field) << "the sample's 13-wide answer field\n" << run.Received << run.Stderr;
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  CallerScreen screen(run.Received);
  EXPECT_NE(screen.Row(2).find("T H E   B B S"), std::string::npos) << screen.Row(2);
  EXPECT_NE(screen.Row(16).find("10 correct"), std::string::npos) << screen.Row(16);
}

TEST(InstalledDoor, CheckReadsTheInstalledSampleQuiz) {
  const CommandResult r = RunCommand({(Installed() / "bin/quizdoor").string(), "--check"});
  EXPECT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find((fs::canonical(Installed()) / "share/quizdoor").string()), std::string::npos) << r.Output;
}

}  // namespace
