#pragma once
// The quiz door: up to ten questions from the quiz file, each answer judged
// by CRC-32, marks and the running score, and the result file for callers
// who score below the threshold.
#include <array>
#include <cstdint>
#include <string>

#include <doorkit/door.h>
#include <doorkit/files.h>

constexpr size_t QuizLineCount = 38;
// The quiz's screen: 80 columns, rows 1-23 above the sysop's status rows.
constexpr int QuizColumns = 80;
constexpr int QuizRows = 23;

struct QuizState {
  std::array<std::string, QuizLineCount> Lines{};  // line n at index n - 1
  std::string Answer;
  int16_t Score = 0;
};
extern QuizState Quiz;

// Every literal of the quiz is stored scrambled and unscrambled just before
// use, so none of them stands in the program file as plain text.
std::string Unscramble(const std::string& scrambled);

// The quiz file opened for reading (0, or the DOS error); whether it opens.
int OpenQuizConfig(doorkit::TextFile& file, const std::string& path);
bool QuizConfigExists(const std::string& path);
// Reads the quiz file's lines; ReadQuizConfig opens it first and, when it
// cannot, says so on the sysop's screen and leaves the quiz without lines.
void ReadQuizConfig();
void ReadQuizConfigFrom(doorkit::TextFile& file);
void RunQuiz();
void MarkRight(int k);
void MarkWrong(int k);
void AppendResultLine();
// The quiz door's name, version and summary for the sysop's status line.
doorkit::DoorInfo QuizDoorInfo();
// The main sequence inside the opened session, to the end.
void QuizMain();

// The quiz file's path: beside the program, never in the current directory.
std::string QuizConfigPath();
// The same for a program in dir (a directory ending in its separator).
std::string QuizConfigPathIn(const std::string& dir);
// Line n (1-38) of the quiz file as text, and as a number.
const std::string& QuizLine(int n);
int32_t QuizNumber(int n);
// Question k (1-10) exists when its line is not empty.
bool QuestionExists(int k);
// The frame lead-in, line n and the frame close: a colour code.
std::string FramedLine(int n);

// Where the parts of question k go: the column and the row of question 1
// come from the quiz file, and each question number is one row further
// down, whether or not the questions before it exist.
enum class QuizItem : uint8_t { Question, Answer, Mark, Score };
struct ScreenPlace {
  uint8_t X = 0;
  uint8_t Y = 0;
  bool operator==(const ScreenPlace&) const = default;
};
ScreenPlace QuizPlace(QuizItem item, int k);
// The quiz-file lines of an item's column and row, and the place of
// question k's item from the two numbers.
struct PlaceLines {
  int Column, Row;
};
PlaceLines QuizPlaceLines(QuizItem item);
ScreenPlace PlaceOfQuestion(int32_t column, int32_t row, int k);
// The width of an answer field from line 29 and the column the field
// starts in.
uint8_t AnswerFieldWidth(int32_t configured, int column);

// The final score is below the threshold of line 37.
bool CallerIsRecorded();
// Appends the caller to the result file of line 38, or logs that line 38
// names none.
void RecordCaller();
