// The quiz itself: every question at its place, then one answer field per
// question, each answer judged at once by CRC-32 and marked.
#include <algorithm>

#include "door/quiz.h"
#include "door/quiz_texts.h"
#include <doorkit/input.h>
#include <doorkit/output.h>
#include <doorkit/text.h>
#include <array>
#include <cstdint>
#include <string>

using namespace doorkit;

namespace {
constexpr int QuestionCount = 10;
constexpr int RightMarkLine = 30, WrongMarkLine = 31;
constexpr int AnswerLengthLine = 29, AnswerColourLine = 33, ScoreColourLine = 36;
constexpr int FirstAnswerLine = 11;

// The quiz-file lines that hold the column and the row of question 1's item.
constexpr std::array<PlaceLines, 4> Places = {{
    {21, 22},  // Question
    {23, 24},  // Answer
    {25, 26},  // Mark
    {27, 28},  // Score
}};

// An answer length the quiz file leaves at 0 (empty or not a number).
constexpr int32_t DefaultAnswerWidth = 20;
}  // namespace

PlaceLines QuizPlaceLines(QuizItem item) { return Places[static_cast<size_t>(item)]; }

ScreenPlace PlaceOfQuestion(int32_t column, int32_t row, int k) {
  // Positions are bytes to the cursor operations, so only the low 8 bits of
  // a configured value count.
  return {static_cast<uint8_t>(column), static_cast<uint8_t>(row + k - 1)};
}

ScreenPlace QuizPlace(QuizItem item, int k) {
  const PlaceLines lines = QuizPlaceLines(item);
  return PlaceOfQuestion(QuizNumber(lines.Column), QuizNumber(lines.Row), k);
}

// The line editor takes 1 to 255 characters, and it moves the cursor back
// along the row, so the whole field must stay on its row: a field reaching
// column 80 would wrap the cursor to the next row. So a length of 0 or below
// gives a default width, one above 255 gives 255, and the field always ends
// by column 79 (one character at least, even in column 80).
uint8_t AnswerFieldWidth(int32_t configured, int column) {
  int32_t width = configured <= 0 ? DefaultAnswerWidth : std::min<int32_t>(configured, MaxText);
  int32_t room = QuizColumns - std::clamp(column, 1, QuizColumns);
  return static_cast<uint8_t>(std::max<int32_t>(1, std::min(width, room)));
}

namespace {
void GoTo(QuizItem item, int k) {
  ScreenPlace at = QuizPlace(item, k);
  GotoXY(at.X, at.Y);
}

void WriteQuestions() {
  for (int k = 1; k <= QuestionCount; ++k) {
    if (!QuestionExists(k)) continue;
    GoTo(QuizItem::Question, k);
    WriteLn(FramedLine(32), QuizLine(k));
  }
}

void AskQuestion(int k) {
  Quiz.Answer.clear();
  GoTo(QuizItem::Answer, k);
  TextColour(static_cast<uint8_t>(QuizNumber(AnswerColourLine)));
  // The field starts wherever the cursor really is (a column outside the
  // screen leaves the cursor where it was).
  uint8_t width = AnswerFieldWidth(QuizNumber(AnswerLengthLine), WhereX());
  CharSet enter;
  enter.set(13);
  LineInput(Quiz.Answer, width, CharRange(32, 255), enter, '.');
  if (TextCrc32(Quiz.Answer) == TextCrc32(QuizLine(FirstAnswerLine + k - 1))) {
    MarkRight(k);
  } else {
    MarkWrong(k);
  }
}
}  // namespace

void RunQuiz() {
  WriteQuestions();
  for (int k = 1; k <= QuestionCount; ++k) {
    if (QuestionExists(k)) AskQuestion(k);
  }
}

void MarkRight(int k) {
  GoTo(QuizItem::Mark, k);
  WriteLn(QuizLine(RightMarkLine));
  ++Quiz.Score;
  GoTo(QuizItem::Score, k);
  TextColour(static_cast<uint8_t>(QuizNumber(ScoreColourLine)));
  WriteLn(PadLeft(IntToStr(Quiz.Score), 2), QuizText::AfterScore.Text());
}

void MarkWrong(int k) {
  GoTo(QuizItem::Mark, k);
  WriteLn(QuizLine(WrongMarkLine));
}
