#include "door/quiz.h"
#include "door/quiz_texts.h"
#include "platform/pc/screen.h"
#include "platform/base/reset_registry.h"
#include "session/door_info.h"
#include "supervise/status_line.h"
#include "support/kit_fixture.h"

namespace {
// The text on the local screen at column x, row y (both from 1).
std::string ScreenAt(int x, int y, size_t n) {
  std::string row = ScreenRowText(y);
  row.resize(80, ' ');
  return row.substr(static_cast<size_t>(x - 1), n);
}

// Questions at column 3 from row 5, answers at column 30, marks at 50 and
// scores at 60 on the same rows; question 3 does not exist.
class QuizRun : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Set(1, "First?");
    Set(2, "Second?");
    Set(4, "Fourth?");
    Set(11, "ALPHA");
    Set(12, "beta");
    Set(14, "Gamma");
    Set(21, "3");
    Set(22, "5");
    Set(23, "30");
    Set(24, "5");
    Set(25, "50");
    Set(26, "5");
    Set(27, "60");
    Set(28, "5");
    Set(29, "10");
    Set(30, "RIGHT");
    Set(31, "WRONG");
    Set(32, "15");
    Set(33, "14");
    Set(36, "10");
  }
  static void Set(int n, const std::string& text) { Quiz.Lines[static_cast<size_t>(n - 1)] = text; }
};
}  // namespace

TEST(QuizPlaces, RowsComeFromTheQuestionNumber) {
  ResetKit();
  const std::vector<std::string> columnsAndRows = {"2", "4", "40", "6", "70", "8", "75", "$0A"};
  for (size_t i = 0; i < columnsAndRows.size(); ++i) Quiz.Lines[20 + i] = columnsAndRows[i];
  struct Case {
    QuizItem Item;
    int K;
    ScreenPlace Want;
  };
  const Case cases[] = {
      {QuizItem::Question, 1, {2, 4}}, {QuizItem::Question, 4, {2, 7}}, {QuizItem::Question, 10, {2, 13}},
      {QuizItem::Answer, 1, {40, 6}},  {QuizItem::Answer, 4, {40, 9}},  {QuizItem::Mark, 1, {70, 8}},
      {QuizItem::Mark, 6, {70, 13}},   {QuizItem::Score, 1, {75, 10}},  {QuizItem::Score, 4, {75, 13}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuizPlace(c.Item, c.K), c.Want) << "item " << static_cast<int>(c.Item) << " question " << c.K;
  }
  ResetKit();
}

TEST(QuizAnswerWidth, EveryFieldIsUsableAndStaysOnItsRow) {
  struct Case {
    int32_t Configured;
    int Column;
    uint8_t Want;
  };
  const Case cases[] = {
      {10, 30, 10},   // what the quiz file asks for
      {0, 30, 20},    // empty or not a number: the default width
      {-4, 30, 20},   // negative: the default width
      {300, 1, 79},   // above 255, and cut to the row
      {255, 1, 79},   // the field ends by column 79
      {40, 60, 20},   // cut to the room left on the row
      {10, 79, 1},    // one column left
      {10, 80, 1},    // none left: still one character to type into
      {10, 0, 10},    // a column off the screen counts as column 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnswerFieldWidth(c.Configured, c.Column), c.Want) << c.Configured << " at column " << c.Column;
  }
}

TEST(QuizThreshold, RecordsOnlyScoresBelowTheNumberOfLine37) {
  struct Case {
    const char* Threshold;
    int16_t Score;
    bool Recorded;
  };
  const Case cases[] = {
      {"0", 0, false},   {"1", 0, true},     {"2", 2, false},  {"3", 2, true},  {"abc", 0, false},
      {"", 0, false},    {"-1", 0, false},   {"11", 10, true}, {" 5 ", 4, true}, {"$0A", 9, true},
      {"$0A", 10, false},
  };
  for (const Case& c : cases) {
    ResetKit();
    Quiz.Lines[36] = c.Threshold;
    Quiz.Score = c.Score;
    EXPECT_EQ(CallerIsRecorded(), c.Recorded) << "threshold \"" << c.Threshold << "\" score " << c.Score;
  }
  ResetKit();
}

TEST_F(QuizRun, AsksTheExistingQuestionsAtTheRowsOfTheirNumbers) {
  StartRemoteSession();
  line.Type("alpha\rbeta \rgamma\r");
  RunQuiz();
  EXPECT_EQ(ScreenAt(3, 5, 6), "First?");
  EXPECT_EQ(ScreenAt(3, 6, 7), "Second?");
  EXPECT_EQ(ScreenRowText(7), "");
  EXPECT_EQ(ScreenAt(3, 8, 7), "Fourth?");
  EXPECT_EQ(ScreenAt(30, 5, 10), "alpha.....");
  EXPECT_EQ(ScreenAt(30, 6, 10), "beta .....");
  EXPECT_EQ(ScreenAt(30, 8, 10), "gamma.....");
  // Lower case matches upper case; a trailing blank does not match.
  EXPECT_EQ(ScreenAt(50, 5, 5), "RIGHT");
  EXPECT_EQ(ScreenAt(50, 6, 5), "WRONG");
  EXPECT_EQ(ScreenAt(50, 8, 5), "RIGHT");
  // The running score beside each right answer only.
  EXPECT_EQ(ScreenAt(60, 5, 10), " 1 correct");
  EXPECT_EQ(ScreenRowText(6).size(), 54u) << "nothing after the wrong mark";
  EXPECT_EQ(ScreenAt(60, 8, 10), " 2 correct");
  EXPECT_EQ(Quiz.Score, 2);
  // The colours of the answer field and the score.
  EXPECT_EQ(ScreenCell(29, 4).Attr & 0x0F, 14);
  EXPECT_EQ(ScreenCell(60, 7).Attr & 0x0F, 10);
  EXPECT_EQ(ScreenCell(2, 4).Attr & 0x0F, 15) << "the framed line 32 colours the question";
}

TEST_F(QuizRun, AnEmptyAnswerIsRightOnlyForAnEmptyExpectedAnswer) {
  Set(12, "");
  StartRemoteSession();
  line.Type("\r\r\r");
  RunQuiz();
  EXPECT_EQ(ScreenAt(50, 5, 5), "WRONG");
  EXPECT_EQ(ScreenAt(50, 6, 5), "RIGHT");
  EXPECT_EQ(ScreenAt(50, 8, 5), "WRONG");
  EXPECT_EQ(Quiz.Score, 1);
}

TEST_F(QuizRun, CodePage437LettersMatchWhateverTheirCase) {
  Set(11, "M\x9A" "NCHEN");  // MÜNCHEN
  StartRemoteSession();
  line.Type("m\x81nchen\r\r\r");  // münchen
  RunQuiz();
  EXPECT_EQ(ScreenAt(50, 5, 5), "RIGHT");
}

TEST_F(QuizRun, WithoutQuestionsNothingIsWrittenOrAsked) {
  for (int k = 1; k <= 10; ++k) Set(k, "");
  StartRemoteSession();
  line.Type("x\r");
  line.TakeSent();
  RunQuiz();
  EXPECT_EQ(line.Sent, "");
  EXPECT_EQ(Quiz.Score, 0);
  EXPECT_EQ(line.Typed.size(), 2u) << "no key was read";
}

TEST_F(QuizRun, TheAnswerFieldIsBoundedByLine29) {
  Set(29, "5");
  StartRemoteSession();
  line.Type("alphabet\r\r\r");
  RunQuiz();
  EXPECT_EQ(ScreenAt(30, 5, 6), "alpha ");
  EXPECT_EQ(ScreenAt(50, 5, 5), "RIGHT") << "the field took only the first five characters";
}

TEST_F(QuizRun, AMissingAnswerLengthStillGivesAFieldToTypeInto) {
  Set(29, "");
  StartRemoteSession();
  line.Type("alpha\r\r\r");
  RunQuiz();
  EXPECT_EQ(ScreenAt(30, 5, 20), "alpha...............");
  EXPECT_EQ(ScreenAt(50, 5, 5), "RIGHT");
}

namespace {
// The sysop's "about" page names the quiz door; its texts are the quiz's
// literals, stored scrambled, so a wrong key would show here.
TEST(QuizDoorName, TheAboutPageNamesTheQuiz) {
  ThisDoor = QuizDoorInfo();
  const std::string line = StatusLine1(6);
  EXPECT_EQ(line.substr(line.find_first_not_of(' ')), "QuizDoor 1.0 - a quiz door for Remote Access 2.x");
  ResetKit();
}
}  // namespace
