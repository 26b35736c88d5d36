// The sample quiz of examples/node played to the end: its fields, marks
// and scores land inside the boxes of its quiz screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/quiz_node.h"
#include "support/caller_screen.h"

namespace {
// Plays the sample quiz shipped in the source tree and checks that its texts fit the boxes drawn
// by its own screen, then builds the sample's host files with rafile. The fixture copies the
// sample files into a fresh node and keeps the quiz lines, so the tests take questions and answers
// from the sample and not from a second copy. A sample file that cannot be read comes back as an
// empty string.
std::string SampleFile(const std::string& name) {
  std::ifstream in(SourceDir() + "/examples/node/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SampleQuizLines() {
  std::vector<std::string> lines;
  std::istringstream in(SampleFile("QUIZ.CFG"));
  for (std::string line; std::getline(in, line);) {
    // getline cuts at the LF alone. A CR left behind would lengthen the question texts and end
    // each typed answer twice.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class QuizSample : public ::testing::Test {
 protected:
  void SetUp() override {
    lines_ = SampleQuizLines();
    // This must come before the resize, which would pad a short quiz with empty lines and hide the
    // fault.
    ASSERT_GE(lines_.size(), 38u);
    lines_.resize(38);  // a legend for the sysop follows, which the door ignores
    for (const char* name : {"QUIZ.CFG", "QUIZ.ANS", "QUIZ.ASC", "RESULT.TXT"}) node_.WriteFile(name, SampleFile(name));
  }
  QuizCaller caller_;
  // Built from caller_, so it has to stay declared after it: members are initialised in the order
  // of declaration.
  QuizNode node_{caller_};
  std::vector<std::string> lines_;
};

// The answer field of the sample is 13 wide.
std::string SampleField() { return std::string(13, '.'); }
}  // namespace

TEST_F(QuizSample, AllRightFillsTheTableAndRecordsNobody) {
  std::string typed;
  // Questions are at indexes 0 to 9 and answers at 10 to 19, so k = 1 types lines_[10] and k = 10
  // types lines_[19].
  for (int k = 1; k <= 10; ++k) typed += lines_[static_cast<size_t>(9 + k)] + "\r";
  auto door = node_.Door();
  door->Start();
  ASSERT_TRUE(door->WaitFor(SampleField(), std::chrono::seconds(20))) << door->Received();
  door->Send(typed);
  DoorRun run = door->Wait(std::chrono::seconds(30));
  EXPECT_EQ(run.ExitCode, 0);
  CallerScreen screen(run.Received);
  EXPECT_NE(screen.Row(2).find("T H E   B B S"), std::string::npos) << screen.Row(2);
  for (int k = 1; k <= 10; ++k) {
    // The table runs from row 7 for question 1 to row 16 for question 10.
    int row = 6 + k;
    EXPECT_EQ(screen.At(3, row, static_cast<int>(lines_[static_cast<size_t>(k - 1)].size())), lines_[static_cast<size_t>(k - 1)]);
    EXPECT_EQ(screen.At(61, row, 5), "Right") << "row " << row;
    // The number is padded to two places, so " 9 correct" and "10 correct" both fill the ten
    // columns from 68 to 77.
    EXPECT_EQ(screen.At(68, row, 10), (k < 10 ? " " : "") + std::to_string(k) + " correct") << "row " << row;
    // The frame of the table is untouched.
    EXPECT_EQ(screen.At(1, row, 1), Glyphs("\xBA"));
    EXPECT_EQ(screen.At(43, row, 1), Glyphs("\xB3"));
    EXPECT_EQ(screen.At(59, row, 1), Glyphs("\xB3"));
    EXPECT_EQ(screen.At(67, row, 1), Glyphs("\xB3"));
    EXPECT_EQ(screen.At(79, row, 1), Glyphs("\xBA"));
  }
  EXPECT_EQ(screen.At(1, 17, 1), Glyphs("\xC7")) << "the last score's line end left the rule below alone";
  EXPECT_EQ(node_.ReadFile("RESULT.TXT"), "");
}

TEST_F(QuizSample, AllWrongPutsTheCallerOnTheStudyList) {
  auto door = node_.Door();
  door->Start();
  ASSERT_TRUE(door->WaitFor(SampleField(), std::chrono::seconds(20))) << door->Received();
  // Ten bare Enters, one for each question, leave every answer empty and the score at 0.
  door->Send("\r\r\r\r\r\r\r\r\r\r");
  DoorRun run = door->Wait(std::chrono::seconds(30));
  EXPECT_EQ(run.ExitCode, 0);
  CallerScreen screen(run.Received);
  for (int row = 7; row <= 16; ++row) {
    EXPECT_EQ(screen.At(61, row, 5), "Wrong") << "row " << row;
    // Nothing was typed, so all 13 dots of the field must still be there.
    EXPECT_EQ(screen.At(45, row, 13), SampleField()) << "row " << row;
  }
  EXPECT_EQ(node_.ReadFile("RESULT.TXT"), "Z\x9A" "NDER\r\n");
}

// What the demo does first: every host file of the sample node builds from
// its description.
TEST(QuizSampleNode, EveryHostFileBuildsWithRafile) {
  struct HostFile {
    const char *Type, *Description, *File;
    // A size of 0 means that the length is not checked, just that the file was built.
    uintmax_t Size;
  };
  const HostFile files[] = {
      {"config", "config.ra.txt", "CONFIG.RA", 6331},       {"modem", "modem.ra.txt", "MODEM.RA", 1159},
      {"exitinfo", "exitinfo.bbs.txt", "EXITINFO.BBS", 2363}, {"useron", "useron.bbs.txt", "USERON.BBS", 214},
      {"language", "language.ra.txt", "LANGUAGE.RA", 466},  {"ral", "english.ral.txt", "ENGLISH.RAL", 0},
  };
  QuizNode scratch;
  for (const HostFile& f : files) {
    std::string target = scratch.Dir() + "/" + f.File;
    std::string command = BuildDir() + "/rafile build " + f.Type + " " + target + " < " + SourceDir() +
                          "/examples/node/" + f.Description;
    // The node already holds some of these files, CONFIG.RA for one. Without the removal, the
    // check for existence could pass on the old file.
    std::filesystem::remove(target);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // This has to stop the test on failure, because file_size throws for a missing file.
    ASSERT_TRUE(std::filesystem::exists(target)) << f.File;
    if (f.Size != 0) {
      EXPECT_EQ(std::filesystem::file_size(target), f.Size) << f.File;
    }
  }
}
