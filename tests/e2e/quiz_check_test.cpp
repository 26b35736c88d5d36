// `quizdoor --check` as a sysop runs it: no caller, no host files, only
// the quiz file beside the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/door_process.h"
#include "support/run_command.h"

namespace {
std::string Sample(const std::string& name) {
  std::ifstream in(SourceDir() + "/examples/node/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

CommandResult Check(const std::filesystem::path& dir) {
  // The test calls this twice on one directory, so the copy has to be allowed to overwrite the
  // program left by the first call.
  std::filesystem::copy_file(BuildDir() + "/quizdoor", dir / "quizdoor", std::filesystem::copy_options::overwrite_existing);
  return RunCommand({"sh", "-c", "cd '" + dir.string() + "' && ./quizdoor --check"});
}
}  // namespace

TEST(QuizCheckRun, TheSampleIsFineAndABrokenOneIsNot) {
  auto dir = std::filesystem::temp_directory_path() / ("quiz_check_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  Write(dir / "QUIZ.CFG", Sample("QUIZ.CFG"));
  // The check leaves the result file as it found it, its end mark too.
  Write(dir / "RESULT.TXT", "EARLIER CALLER\r\n\x1A");
  CommandResult good = Check(dir);
  EXPECT_EQ(good.Status, 0) << good.Output;
  EXPECT_NE(good.Output.find("no problems"), std::string::npos) << good.Output;
  std::ifstream result(dir / "RESULT.TXT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(result), {}), "EARLIER CALLER\r\n\x1A");

  std::string broken = Sample("QUIZ.CFG");
  broken.replace(broken.find("\r\n7\r\n45\r\n") + 2, 1, "x");  // line 22, the row of question 1
  Write(dir / "QUIZ.CFG", broken);
  std::filesystem::remove(dir / "RESULT.TXT");
  CommandResult bad = Check(dir);
  EXPECT_EQ(bad.Status, 1) << bad.Output;
  EXPECT_NE(bad.Output.find("QUIZ.CFG line 22: \"x\" is not a number"), std::string::npos) << bad.Output;
  EXPECT_NE(bad.Output.find("QUIZ.CFG line 38: "), std::string::npos) << bad.Output;
  EXPECT_NE(bad.Output.find("problems in"), std::string::npos) << bad.Output;
  std::filesystem::remove_all(dir);
}

// A quiz file saved as UTF-8 is read right by the door, so the check says
// so as a note and finds nothing wrong; one with characters code page 437
// lacks is shown wrongly, and stays a problem.
TEST(QuizCheckRun, AUtf8FileTheDoorConvertsIsANoteNotAProblem) {
  const struct {
    const char* Sysop;  // the word the first question begins with
    int Status;
    std::vector<std::string> Said;
  } cases[] = {
      {"S\xC3\xBCsop", 0,  // the same width as its code page 437 text
       {"QUIZ.CFG: note: the file is saved as UTF-8, which the door reads as its code page 437 text\n",
        "QUIZ.CFG: no problems in "}},
      {"S\xE2\x82\xACop", 1,  // the euro sign has no code page 437 byte
       {"QUIZ.CFG: the file is saved as UTF-8 with characters code page 437 does not have", "QUIZ.CFG: 1 problem in "}},
  };
  auto dir = std::filesystem::temp_directory_path() / ("quiz_check_utf8_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  Write(dir / "RESULT.TXT", "");
  for (const auto& c : cases) {
    std::string quiz = Sample("QUIZ.CFG");
    quiz.replace(quiz.find("Sysop is"), 5, c.Sysop);
    Write(dir / "QUIZ.CFG", quiz);
    const CommandResult checked = Check(dir);
    EXPECT_EQ(checked.Status, c.Status) << checked.Output;
    for (const std::string& said : c.Said) EXPECT_NE(checked.Output.find(said), std::string::npos) << checked.Output;
  }
  std::filesystem::remove_all(dir);
}

// A result file named without a directory is appended to beside the
// program on a drop-file host and in the starting directory on a Remote
// Access node, so the check run from elsewhere finds it beside the program,
// and names both places when it is in neither.
TEST(QuizCheckRun, AResultFileBesideTheProgramIsFoundFromAnyDirectory) {
  auto dir = std::filesystem::temp_directory_path() / ("quiz_check_away_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "door");
  std::filesystem::create_directories(dir / "elsewhere");
  Write(dir / "door/QUIZ.CFG", Sample("QUIZ.CFG"));
  std::filesystem::copy_file(BuildDir() + "/quizdoor", dir / "door/quizdoor");
  const auto checkFromElsewhere = [&] {
    return RunCommand({"sh", "-c", "cd '" + (dir / "elsewhere").string() + "' && '" + (dir / "door/quizdoor").string() + "' --check"});
  };
  Write(dir / "door/RESULT.TXT", "");
  const CommandResult beside = checkFromElsewhere();
  EXPECT_EQ(beside.Status, 0) << beside.Output;
  std::filesystem::remove(dir / "door/RESULT.TXT");
  const CommandResult nowhere = checkFromElsewhere();
  EXPECT_EQ(nowhere.Status, 1) << nowhere.Output;
  EXPECT_NE(nowhere.Output.find("QUIZ.CFG line 38: the result file \"RESULT.TXT\" does not exist in the current directory nor in " +
                                (dir / "door").string() + "/"),
            std::string::npos)
      << nowhere.Output;
  std::filesystem::remove_all(dir);
}
