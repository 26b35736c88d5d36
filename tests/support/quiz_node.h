#pragma once
// The node of the quiz door: a Remote Access node (support/ra_node.h) with
// build/quizdoor linked in beside its quiz file.
#include <functional>
#include <string>
#include <vector>

#include "support/ra_node.h"

using QuizCaller = NodeCaller;

class QuizNode : public RaNode {
 public:
  explicit QuizNode(const QuizCaller& caller = {});

  // QUIZ.CFG from its lines.
  void WriteQuiz(const std::vector<std::string>& lines) const;
};

// The quiz most tests play: questions 1, 2 and 4 (3 is empty) at column 3
// from row 5, answer fields of 20 at column 40, marks at 62 and scores at
// 68, "RIGHT" and "WRONG" as the marks, and RESULT.TXT as the result file.
std::vector<std::string> StandardQuiz(const std::string& threshold);
// What the caller types for it: right, wrong (a trailing blank), right.
extern const char* const RightWrongRight;

// The bytes that show the empty answer field of width 20 to this caller.
std::string EmptyAnswerField(const QuizCaller& caller);
// Whether the needles occur in text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& needles);
// Row y (1-25) of the door's final local screen, from its standard error.
std::string LocalRow(const DoorRun& run, int y);
// n characters of row y from column x (both from 1) of the final local
// screen; the quiz rows of these tests are plain ASCII.
std::string LocalAt(const DoorRun& run, int x, int y, size_t n);

// One call: the door started, the first answer field awaited, what the
// caller types sent, and the end awaited. `whileWaiting` runs while the
// door waits in the first answer field.
struct QuizCall {
  DoorRun Run;
  bool FieldShown = false;
};
QuizCall PlayQuiz(const QuizNode& node, const QuizCaller& caller, const std::string& typed,
                  const std::function<void()>& whileWaiting = {});
