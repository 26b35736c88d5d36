// The checks behind `quizdoor --check`, on the lines alone, so every case
// can be tried without a file or a screen.
#include "door/quiz_check.h"

#include <algorithm>

#include "door/quiz.h"
#include <doorkit/text.h>

using namespace doorkit;

namespace {
constexpr int QuestionCount = 10, FirstAnswerLine = 11, AnswerLengthLine = 29;
constexpr int RightMarkLine = 30, WrongMarkLine = 31, ThresholdLine = 37, ResultFileLine = 38;
// The two status rows at the bottom belong to the sysop's status line.
constexpr int LastQuizRow = QuizRows;
constexpr int ScreenCols = QuizColumns;
// The score is written as two digits and the 8 characters after them.
constexpr int ScoreWidth = 10;
// The lines that go through StrToInt: 21-28 hold the column and row pairs of QuizPlaceLines, then
// come the answer length, two colours and the threshold.
constexpr int NumberLines[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 33, 36, 37};
// These three are pasted as text into a colour code by FramedLine, so they are held to 0-15. The
// plain colours below are read as numbers and cut to a byte for TextColour, hence their wider
// range.
constexpr int FramedColourLines[] = {32, 34, 35};
constexpr int PlainColourLines[] = {33, 36};

const char* ItemName(QuizItem item) {
  switch (item) {
    case QuizItem::Question: return "question";
    case QuizItem::Answer: return "answer field";
    case QuizItem::Mark: return "mark";
    case QuizItem::Score: return "score";
  }
  return "";
}

// StrToInt gives 0 for anything it cannot read, so a 0 is a number only
// when it is spelt as one.
bool IsNumber(const std::string& s) {
  // A non-zero value proves the text was readable. Otherwise one sign and then one $ are dropped
  // and only zeros may remain: "-$00" passes, while "", "$" and "0x" do not.
  if (StrToInt(s) != 0) return true;
  std::string t = TrimStr(s);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
  if (!t.empty() && t[0] == '$') t.erase(0, 1);
  return !t.empty() && t.find_first_not_of('0') == std::string::npos;
}

// The cells one item of question K takes on its row. Both columns are inclusive and count from 1,
// and Last never goes past the screen's edge.
struct Span {
  int K;
  QuizItem Item;
  int Row, First, Last;
};

// Gives the checks the lines by number and gathers what they find. It keeps a reference to the
// lines, so they must outlive it.
class Checker {
 public:
  explicit Checker(const std::vector<std::string>& lines) : lines_(lines) {}
  // A line past the end reads as empty, just as the door leaves the rest of a short file empty.
  // The static string keeps the returned reference valid. n must be at least 1, since 0 would pass
  // the size test and index out of range.
  const std::string& Line(int n) const {
    static const std::string empty;
    return static_cast<size_t>(n) <= lines_.size() ? lines_[static_cast<size_t>(n - 1)] : empty;
  }
  int32_t Number(int n) const { return StrToInt(Line(n)); }
  bool Exists(int k) const { return !Line(k).empty(); }
  void Add(int line, std::string text) { problems_.push_back({line, std::move(text)}); }
  void Note(int line, std::string text) { problems_.push_back({line, std::move(text), true}); }
  // Moves the list out, so it is called once, after the last check.
  std::vector<QuizProblem> Problems() { return std::move(problems_); }

 private:
  const std::vector<std::string>& lines_;
  std::vector<QuizProblem> problems_;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Columns(int first, int last) {
  return first == last ? "column " + std::to_string(first) : "columns " + std::to_string(first) + "-" + std::to_string(last);
}
std::string Question(int k) { return "question " + std::to_string(k) + "'s "; }

void CheckNumbers(Checker& c) {
  for (int n : NumberLines) {
    // An empty line passes here: it reads as 0, and the checks that use the value judge what that
    // leads to.
    if (!c.Line(n).empty() && !IsNumber(c.Line(n))) c.Add(n, Quoted(c.Line(n)) + " is not a number (the door reads 0)");
  }
}

void CheckColours(Checker& c) {
  for (int n : FramedColourLines) {
    const std::string& v = c.Line(n);
    // An empty line is no number either, so a missing framed colour is reported too.
    if (!IsNumber(v) || StrToInt(v) < 0 || StrToInt(v) > 15) {
      c.Add(n, Quoted(v) + " is not a colour: the colour code around it takes a number 0-15");
    }
  }
  for (int n : PlainColourLines) {
    // Text that is no number was already reported by CheckNumbers, so only the range is tested
    // here.
    if (IsNumber(c.Line(n)) && (c.Number(n) < 0 || c.Number(n) > 255)) {
      c.Add(n, Quoted(c.Line(n)) + " is not a colour 0-255 (only its low 8 bits count)");
    }
  }
  for (int n : {RightMarkLine, WrongMarkLine}) {
    if (TrimStr(c.Line(n)).empty()) c.Add(n, std::string("the ") + (n == RightMarkLine ? "right" : "wrong") + " mark is empty: nothing would show");
  }
}

// Reports items that leave the screen and returns the cells of the others for CheckOverlaps.
std::vector<Span> PlaceItems(Checker& c) {
  std::vector<Span> spans;
  // Either mark may appear at the place, so the longer one counts. The minimum of 1 keeps a span
  // from ending before it starts when both marks are empty.
  const int markLength = static_cast<int>(std::max({c.Line(RightMarkLine).size(), c.Line(WrongMarkLine).size(), size_t{1}}));
  const PlaceLines answerLines = QuizPlaceLines(QuizItem::Answer);
  // Only the column matters here, and it is the same for each question, so row 0 and question 1
  // merely fill the arguments.
  const int answerWidth = AnswerFieldWidth(c.Number(AnswerLengthLine), PlaceOfQuestion(c.Number(answerLines.Column), 0, 1).X);
  for (QuizItem item : {QuizItem::Question, QuizItem::Answer, QuizItem::Mark, QuizItem::Score}) {
    const PlaceLines lines = QuizPlaceLines(item);
    // One bad column or row setting affects several questions, so each is reported once per item,
    // at the first question it hits.
    bool columnReported = false, rowReported = false;
    for (int k = 1; k <= QuestionCount; ++k) {
      if (!c.Exists(k)) continue;
      const ScreenPlace at = PlaceOfQuestion(c.Number(lines.Column), c.Number(lines.Row), k);
      bool onScreen = true;
      // The place is already cut to a byte, as the cursor gets it: a configured 256 arrives as 0
      // and is reported, while 257 arrives as 1 and passes.
      if (at.X < 1 || at.X > ScreenCols) {
        onScreen = false;
        if (!columnReported) c.Add(lines.Column, std::string("the ") + ItemName(item) + " column " + std::to_string(at.X) + " is off the 80-column screen");
        columnReported = true;
      }
      if (at.Y < 1 || at.Y > LastQuizRow) {
        onScreen = false;
        if (!rowReported) {
          c.Add(lines.Row, Question(k) + ItemName(item) + " goes on row " + std::to_string(at.Y) +
                               (at.Y > LastQuizRow ? ", under the status rows (the quiz has rows 1-23)" : ", off the screen"));
        }
        rowReported = true;
      }
      if (!onScreen) continue;
      int length = item == QuizItem::Question ? static_cast<int>(c.Line(k).size())
                   : item == QuizItem::Answer ? answerWidth
                   : item == QuizItem::Mark   ? markLength
                                              : ScoreWidth;
      // The last column is inclusive: a score at column 71 ends at 80 and fits, one at 72 ends at
      // 81 and is reported.
      const int last = at.X + length - 1;
      if (last > ScreenCols) {
        const int line = item == QuizItem::Question ? k : item == QuizItem::Mark ? RightMarkLine : lines.Column;
        c.Add(line, Question(k) + ItemName(item) + " runs from column " + std::to_string(at.X) + " to " + std::to_string(last) +
                        ", past the screen's edge");
      }
      spans.push_back({k, item, at.Y, at.X, std::min(last, ScreenCols)});
    }
  }
  return spans;
}

// Compares each pair once. Spans on the same row clash when they share a column: 10-29 and 25-34
// do, 10-29 and 30-39 do not. The problem goes to the row line of the later span's item.
void CheckOverlaps(Checker& c, const std::vector<Span>& spans) {
  for (size_t i = 0; i < spans.size(); ++i) {
    for (size_t j = i + 1; j < spans.size(); ++j) {
      const Span &a = spans[i], &b = spans[j];
      if (a.Row != b.Row || a.Last < b.First || b.Last < a.First) continue;
      c.Add(QuizPlaceLines(b.Item).Row, Question(b.K) + ItemName(b.Item) + " (row " + std::to_string(b.Row) + ", " + Columns(b.First, b.Last) +
                                            ") overlaps " + Question(a.K) + ItemName(a.Item) + " (" + Columns(a.First, a.Last) + ")");
    }
  }
}

void CheckAnswers(Checker& c) {
  const int32_t configured = c.Number(AnswerLengthLine);
  // The width before the screen's edge cuts it: 0 or less gives the default of 20, anything above
  // MaxText gives MaxText.
  const int32_t wanted = configured <= 0 ? AnswerFieldWidth(configured, 1) : std::min<int32_t>(configured, MaxText);
  const PlaceLines lines = QuizPlaceLines(QuizItem::Answer);
  const uint8_t column = PlaceOfQuestion(c.Number(lines.Column), 0, 1).X;
  if (column < 1 || column > ScreenCols) return;  // reported with the places
  // With 20 characters wanted from column 70, only 10 remain, because the field has to end by
  // column 79.
  const int width = AnswerFieldWidth(configured, column);
  bool any = false;
  for (int k = 1; k <= QuestionCount; ++k) any = any || c.Exists(k);
  if (!any) return;
  if (width < wanted) {
    c.Add(AnswerLengthLine, "answer fields of " + std::to_string(wanted) + " characters from column " + std::to_string(column) +
                                " are cut to " + std::to_string(width) + " at the screen's edge");
  }
  for (int k = 1; k <= QuestionCount; ++k) {
    const std::string& answer = c.Line(FirstAnswerLine + k - 1);
    // Measured against the width after the cut, so an answer that fits the configured length can
    // still be too long. Answers to questions that do not exist are never asked for and are
    // skipped.
    if (c.Exists(k) && static_cast<int>(answer.size()) > width) {
      c.Add(FirstAnswerLine + k - 1, "the answer to question " + std::to_string(k) + " has " + std::to_string(answer.size()) +
                                         " characters, its field takes " + std::to_string(width) + ": it can never be typed, so it is always wrong");
    }
  }
}

void CheckResultFile(Checker& c, const ResultFileCheck& resultFile) {
  // Nobody scores below 0, so a threshold of 0 or below records nobody and
  // the result file is never opened.
  if (c.Number(ThresholdLine) <= 0) return;
  const std::string& name = c.Line(ResultFileLine);
  if (TrimStr(name).empty()) {
    c.Add(ResultFileLine, "names no result file: callers scoring below the threshold are not recorded");
    return;
  }
  // The callback gets the name untrimmed, as the quiz file spells it, and an empty reply means the
  // file can be appended to.
  if (std::string why = resultFile(name); !why.empty()) c.Add(ResultFileLine, "the result file " + Quoted(name) + " " + why);
}
}  // namespace

std::vector<QuizProblem> CheckQuizConfig(const std::vector<std::string>& lines, QuizCoding coding,
                                         const ResultFileCheck& resultFile) {
  Checker c(lines);
  if (lines.size() < QuizLineCount) {
    c.Add(0, "the file has " + std::to_string(lines.size()) + " lines, the door reads 38 (the missing ones are empty)");
  }
  if (coding == QuizCoding::Utf8Converted) {
    c.Note(0, "the file is saved as UTF-8, which the door reads as its code page 437 text");
  } else if (coding == QuizCoding::Utf8Unconvertible) {
    c.Add(0, "the file is saved as UTF-8 with characters code page 437 does not have: the door reads its bytes as they are");
  }
  CheckNumbers(c);
  CheckColours(c);
  // PlaceItems runs first as the argument, so its problems are added before the overlaps.
  CheckOverlaps(c, PlaceItems(c));
  CheckAnswers(c);
  CheckResultFile(c, resultFile);
  auto problems = c.Problems();
  std::stable_sort(problems.begin(), problems.end(), [](const QuizProblem& a, const QuizProblem& b) { return a.Line < b.Line; });
  return problems;
}
