#pragma once
// The quiz door: up to ten questions from the quiz file, each answer judged
// by CRC-32, marks and the running score, and the result file for callers
// who score below the threshold.
#include <array>
#include <cstdint>
#include <string>

constexpr size_t QuizLineCount = 38;

struct QuizState {
  std::array<std::string, QuizLineCount> Lines{};  // line n at index n - 1
  std::string Answer;
  int16_t Score = 0;
};
extern QuizState Quiz;

// Every literal of the quiz is stored scrambled and unscrambled just before
// use, so none of them stands in the program file as plain text.
std::string Unscramble(const std::string& scrambled);

bool QuizConfigExists(const std::string& path);
void ReadQuizConfig();
void RunQuiz();
void MarkRight(int k);
void MarkWrong(int k);
void AppendResultLine();
// The main sequence, from the door start-up to the end.
void QuizMain();
