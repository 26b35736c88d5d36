// The quiz-file checks on lines alone: each case breaks one thing in the
// sample layout and names the line that must be reported.
#include <gtest/gtest.h>

#include "door/quiz_check.h"
#include "door/quiz_utf8.h"

namespace {
std::vector<std::string> GoodQuiz() {
  std::vector<std::string> l(38, "");
  for (int k = 1; k <= 3; ++k) l[k - 1] = "Question " + std::to_string(k) + "?";
  for (int k = 1; k <= 3; ++k) l[10 + k - 1] = "answer";
  const char* rest[] = {"3", "7", "45", "7", "61", "7", "68", "7", "13", "Right", "Wrong", "15", "14", "10", "12", "11", "5", "RESULT.TXT"};
  for (int n = 21; n <= 38; ++n) l[n - 1] = rest[n - 21];
  return l;
}
// Takes the place of the look at the result file: an empty text means nothing to report, so these
// cases do not depend on the disk.
std::string NoProblem(const std::string&) { return ""; }

struct BrokenCase {
  const char* Name;
  int Line;          // the quiz-file line changed
  const char* Value;
  int Reported;      // the line a problem must name
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.Name; }

class QuizCheck : public ::testing::TestWithParam<BrokenCase> {};
}  // namespace

TEST(QuizCheckGood, TheSampleLayoutHasNoProblem) {
  EXPECT_EQ(CheckQuizConfig(GoodQuiz(), QuizCoding::Cp437, NoProblem), std::vector<QuizProblem>{});
}

TEST_P(QuizCheck, NamesTheBrokenLine) {
  const BrokenCase& c = GetParam();
  auto lines = GoodQuiz();
  lines[static_cast<size_t>(c.Line - 1)] = c.Value;
  auto problems = CheckQuizConfig(lines, QuizCoding::Cp437, NoProblem);
  ASSERT_FALSE(problems.empty());
  bool named = false;
  for (const auto& p : problems) named = named || p.Line == c.Reported;
  EXPECT_TRUE(named) << problems[0].Line << ": " << problems[0].Text;
}

// Several limits come from sums: a first answer on row 22 puts the third on row 24, a width of 40
// from column 45 reaches column 84, and the 26-character mark from column 61 reaches 86.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuizCheck,
    ::testing::Values(BrokenCase{"ColumnNotANumber", 21, "three", 21}, BrokenCase{"ThresholdNotANumber", 37, "5x", 37},
                      BrokenCase{"QuestionColumnOffScreen", 21, "81", 21}, BrokenCase{"RowZero", 22, "0", 22},
                      BrokenCase{"ThirdAnswerOnStatusRow", 24, "22", 24}, BrokenCase{"ScoreUnderStatusRows", 28, "30", 28},
                      BrokenCase{"MarkOnTheAnswerField", 25, "50", 26}, BrokenCase{"QuestionsOnTheAnswerRows", 21, "45", 24},
                      BrokenCase{"AnswerFieldCutAtTheEdge", 29, "40", 29}, BrokenCase{"AnswerLongerThanItsField", 12, "an answer of 14", 12},
                      BrokenCase{"QuestionColourAName", 32, "Yellow", 32}, BrokenCase{"RightColourAbove15", 34, "16", 34},
                      BrokenCase{"WrongColourEmpty", 35, "", 35}, BrokenCase{"EmptyRightMark", 30, "", 30},
                      BrokenCase{"MarkPastTheEdge", 30, "Right, and well done too!!", 30}, BrokenCase{"NoResultFileNamed", 38, " ", 38}));

TEST(QuizCheckGood, ZeroAndHexAreNumbers) {
  auto lines = GoodQuiz();
  // Blanks around a number are accepted, and $03 is hexadecimal for the sample's own column 3, so
  // the layout is unchanged.
  lines[36] = " 0 ";
  lines[20] = "$03";
  EXPECT_EQ(CheckQuizConfig(lines, QuizCoding::Cp437, NoProblem), std::vector<QuizProblem>{});
}

TEST(QuizCheckFile, ShortFileUtf8AndResultFileAreReported) {
  auto lines = GoodQuiz();
  auto problems = CheckQuizConfig(lines, QuizCoding::Utf8Converted, [](const std::string& p) { return p == "RESULT.TXT" ? "does not exist" : ""; });
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].Line, 0);
  EXPECT_EQ(problems[1].Line, 38);
  lines.resize(20);
  problems = CheckQuizConfig(lines, QuizCoding::Cp437, NoProblem);
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0].Line, 0);
  EXPECT_NE(problems[0].Text.find("20 lines"), std::string::npos) << problems[0].Text;
}

// The door converts a UTF-8 file it can, so that is worth a note only; a
// file with characters code page 437 lacks is shown wrongly.
TEST(QuizCheckFile, AUtf8FileTheDoorConvertsIsOnlyANote) {
  const struct {
    QuizCoding Coding;
    std::vector<QuizProblem> Said;
  } cases[] = {
      {QuizCoding::Cp437, {}},
      {QuizCoding::Utf8Converted, {{0, "the file is saved as UTF-8, which the door reads as its code page 437 text", true}}},
      {QuizCoding::Utf8Unconvertible,
       {{0, "the file is saved as UTF-8 with characters code page 437 does not have: the door reads its bytes as they are",
         false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckQuizConfig(GoodQuiz(), c.Coding, NoProblem), c.Said);
}

TEST(QuizCheckFile, AThresholdOf0NeverOpensTheResultFile) {
  auto lines = GoodQuiz();
  // A caller is recorded only with a score below this number, and no score is below 0, so the
  // callback's complaint must not appear.
  lines[36] = "0";
  EXPECT_EQ(CheckQuizConfig(lines, QuizCoding::Cp437, [](const std::string&) { return "does not exist"; }), std::vector<QuizProblem>{});
}

struct Utf8Case {
  const char* Bytes;
  // Separate from convertibility: plain ASCII is false here yet converts to itself, while the euro
  // sign is true and does not convert.
  bool Utf8;
  const char* Cp437;  // nullptr: not convertible
};
TEST(QuizUtf8, OnlyWholeValidConvertibleUtf8IsConverted) {
  // Literals are split before an e because the hex escape would otherwise take that letter as
  // another digit.
  const Utf8Case cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e?", true, "Gr\x81\xE1" "e?"},
      {"plain ASCII?", false, "plain ASCII?"},
      {"Gr\x81\xE1" "e", false, nullptr},          // code page 437 bytes
      {"\xE2\x82\xAC uro", true, nullptr},          // the euro sign has no byte
      {"\xE2\x98\xBA", true, nullptr},              // a smiling face is a control code
      {"cut \xC3", false, nullptr},
      {"\xC0\xAF overlong", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf8WithHighBytes(c.Bytes), c.Utf8) << c.Bytes;
    auto out = Utf8TextToCp437(c.Bytes);
    if (c.Cp437 == nullptr) {
      EXPECT_FALSE(out) << c.Bytes;
    } else {
      EXPECT_EQ(out.value_or("-"), c.Cp437) << c.Bytes;
    }
  }
}
