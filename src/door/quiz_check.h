#pragma once
// `quizdoor --check`: the quiz file read as the door reads it, and every
// slip in it that would only show once a caller is in the quiz.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct QuizProblem {
  int Line = 0;  // 0: the file as a whole
  std::string Text;
  // Worth knowing, but the door does right by it: not counted as a problem.
  bool IsNote = false;
  bool operator==(const QuizProblem&) const = default;
};

enum class QuizCoding : uint8_t { Cp437, Utf8Converted, Utf8Unconvertible };

// Why the result file cannot be appended to, or empty when it can.
using ResultFileCheck = std::function<std::string(const std::string& path)>;

// `lines` are every line of the file as the door reads them (converted
// from UTF-8 where the door converts).
std::vector<QuizProblem> CheckQuizConfig(const std::vector<std::string>& lines, QuizCoding coding,
                                         const ResultFileCheck& resultFile);
// Reads the quiz file beside the program at argv0, appends its report to
// `out` and gives the exit code: 0 when nothing is wrong (notes
// notwithstanding), 1 otherwise.
int RunQuizCheck(const char* argv0, std::string& out);
