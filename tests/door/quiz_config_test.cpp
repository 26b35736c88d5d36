#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "door/quiz.h"
#include "door/quiz_texts.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "term/terminal.h"

namespace {
// The quiz file's lines joined with CR LF, as a sysop's editor saves them.
std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line is terminated too, so no case here ends in an open line.
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

class QuizConfig : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.open = false, .programDir = Dir().string() + "/"});
  }
  void WriteConfig(const std::string& bytes) { WriteFile(QuizText::ConfigFile.Text(), bytes); }
};
}  // namespace

TEST_F(QuizConfig, TheFileIsLookedForBesideTheProgram) {
  EXPECT_EQ(QuizConfigPath(), Dir().string() + "/QUIZ.CFG");
}

TEST_F(QuizConfig, ATenLineFileLeavesTheRestEmpty) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 10; ++k) lines.push_back("Question " + std::to_string(k));
  WriteConfig(DosLines(lines));
  ReadQuizConfig();
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(QuizLine(k), "Question " + std::to_string(k));
  // Lines the file never had must read as empty, and as the number 0, rather than fail or keep old
  // text.
  for (int n = 11; n <= 38; ++n) EXPECT_EQ(QuizLine(n), "") << "line " << n;
  EXPECT_EQ(QuizNumber(29), 0);
  EXPECT_EQ(QuizNumber(37), 0);
}

TEST_F(QuizConfig, ALongLineKeepsItsFirst255AndTheNextLineIsStillRead) {
  std::string longLine(300, 'x');
  longLine.replace(254, 2, "YZ");  // Y is the 255th character, Z the 256th
  WriteConfig(DosLines({longLine, "second"}));
  ReadQuizConfig();
  EXPECT_EQ(QuizLine(1).size(), 255u);
  EXPECT_EQ(QuizLine(1).back(), 'Y');
  EXPECT_EQ(QuizLine(2), "second");
}

TEST_F(QuizConfig, LinesAreKeptAsWrittenAndOnlyThe38FirstCount) {
  std::vector<std::string> lines(40, "");
  lines[0] = "  What is a FOSSIL?  ";
  lines[37] = "result.txt";
  lines[38] = "line 39";
  lines[39] = "line 40";
  WriteConfig(DosLines(lines));
  ReadQuizConfig();
  EXPECT_EQ(QuizLine(1), "  What is a FOSSIL?  ");
  EXPECT_EQ(QuizLine(38), "result.txt");
}

TEST_F(QuizConfig, NumbersAreReadWhereTheyAreUsed) {
  std::vector<std::string> lines(38, "");
  lines[20] = "  12  ";
  lines[21] = "$0C";
  lines[22] = "twelve";
  lines[23] = "-3";
  WriteConfig(DosLines(lines));
  ReadQuizConfig();
  EXPECT_EQ(QuizNumber(21), 12);
  EXPECT_EQ(QuizNumber(22), 12);
  EXPECT_EQ(QuizNumber(23), 0);
  EXPECT_EQ(QuizNumber(24), -3);
  EXPECT_EQ(QuizLine(21), "  12  ");  // the text itself is not changed
}

TEST_F(QuizConfig, AnUnreadableFileTellsTheSysopOnlyAndLeavesNoQuestions) {
  // A directory of that name exists but cannot be read as a text file.
  std::filesystem::create_directory(Dir() / "QUIZ.CFG");
  // With a caller connected, the empty line.Sent below shows that the message stayed on the local
  // screen.
  StartRemoteSession();
  // Stands for an earlier read, which the failed one must clear.
  Quiz.Lines[0] = "left over";
  ReadQuizConfig();
  for (int n = 1; n <= 38; ++n) EXPECT_EQ(QuizLine(n), "");
  EXPECT_EQ(line.Sent, "");
  std::string screen = ScreenText();
  EXPECT_NE(screen.find(QuizText::UnreadableLead.Text() + Session.ProgramDir), std::string::npos) << screen;
}

namespace {
// The door only reads the quiz file, so a sysop's file the door's user may
// read but not write (mode 644, another owner) is there. Root opens
// anything, so the look is then taken as nobody, from a child.
bool ExistsForTheDoorsUser(const std::string& path) {
  if (geteuid() != 0) return QuizConfigExists(path);
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    _exit(QuizConfigExists(path) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the child could not become nobody";
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}
}  // namespace

TEST_F(QuizConfig, ExistsWhenItOpensForReading) {
  std::string path = (Dir() / "QUIZ.CFG").string();
  EXPECT_FALSE(QuizConfigExists(path));
  std::filesystem::create_directory(path);
  EXPECT_FALSE(QuizConfigExists(path)) << "a directory of that name is no quiz file";
  std::filesystem::remove(path);
  WriteConfig("Question\r\n");
  EXPECT_TRUE(QuizConfigExists(path));
  // Nobody reaches the file through the test's directory.
  chmod(Dir().c_str(), 0755);
  const bool root = geteuid() == 0;
  chmod(path.c_str(), root ? 0644 : 0444);
  EXPECT_TRUE(ExistsForTheDoorsUser(path)) << "a quiz file the door may read but not write";
  chmod(path.c_str(), root ? 0600 : 0200);
  EXPECT_FALSE(ExistsForTheDoorsUser(path)) << "a quiz file the door may not read";
  chmod(Dir().c_str(), 0700);
}

TEST_F(QuizConfig, EmptyQuestionLinesRemoveOnlyTheirQuestion) {
  // Question 3 is an empty line and question 5 lies past the end; both count as absent, and 4
  // keeps its number.
  WriteConfig(DosLines({"one", "two", "", "four"}));
  ReadQuizConfig();
  EXPECT_TRUE(QuestionExists(1));
  EXPECT_TRUE(QuestionExists(2));
  EXPECT_FALSE(QuestionExists(3));
  EXPECT_TRUE(QuestionExists(4));
  EXPECT_FALSE(QuestionExists(5));
}

TEST_F(QuizConfig, AUtf8FileReadsAsItsCodePage437Text) {
  // "Grüße" as every Linux editor saves it, and as a DOS editor does.
  const std::vector<std::string> utf8 = {"Gruss?", "", "", "", "", "", "", "", "", "", "Gr\xC3\xBC\xC3\x9F" "e"};
  WriteConfig(DosLines(utf8));
  ReadQuizConfig();
  // C3h BCh became 81h and C3h 9Fh became E1h, so seven bytes shrink to five.
  EXPECT_EQ(QuizLine(11), "Gr\x81\xE1" "e");
  EXPECT_EQ(QuizLine(1), "Gruss?");
  WriteConfig(DosLines({"Gr\x81\xE1" "e"}));
  ReadQuizConfig();
  EXPECT_EQ(QuizLine(1), "Gr\x81\xE1" "e") << "code page 437 bytes stay as they are";
}

TEST_F(QuizConfig, AUtf8FileNamedInLowerCaseIsStillReadAsUtf8) {
  // Bypasses WriteConfig to choose the lower-case name. The converted umlaut proves that both the
  // lookup and the UTF-8 check reached this file.
  WriteFile("quiz.cfg", DosLines({"Gr\xC3\xBC\xC3\x9F" "e"}));
  ReadQuizConfig();
  EXPECT_EQ(QuizLine(1), "Gr\x81\xE1" "e");
}
